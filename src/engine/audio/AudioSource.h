#pragma once
/// A sound emitter on a GameObject: one main clip played with Play / Pause /
/// Stop, plus any number of one-shots layered over it (PlayOneShot). Settings
/// are plain fields read every frame. Gain is computed here, never by the
/// device, so the same numbers hold with or without an audio device; with no
/// device (silent mode) every call works and keeps its state, driven by the
/// frame clock (real seconds: timeScale does not slow sound).
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// How a 3D sound fades with distance (from minDistance to maxDistance).
enum class AudioRolloffMode {
    /// minDistance / distance; beyond maxDistance it stays at minDistance / maxDistance.
    Logarithmic,
    /// 1 at minDistance falling in a straight line to 0 at maxDistance (silent beyond).
    Linear,
    /// A steady fall in decibels: 0 dB at minDistance down to -fadeDecibels at
    /// maxDistance, silent beyond. Equal steps of distance are equal steps of loudness,
    /// so an approaching sound rises evenly all the way in (a linear fade does most of
    /// its rising in the far half and then barely changes to the ear).
    Steady,
};

class AudioSource : public Component {
public:
    // ---- Settings (read every frame) -----------------------------------------------------
    /// The main clip (shared; may be null: Play then does nothing).
    std::shared_ptr<const AudioClip> clip;
    /// 0..1 (values outside are clamped when used).
    float volume = 1.0f;
    /// Playback rate, 0..3 (values outside are clamped); also scales how fast `time` runs.
    float pitch = 1.0f;
    /// The main clip starts again from 0 when it ends.
    bool loop = false;
    /// Play the main clip each time the component becomes enabled and active.
    bool playOnAwake = true;
    /// Silences output without stopping playback (time still runs).
    bool mute = false;
    /// 0: plain 2D sound (no distance fade, centred); 1: fully 3D; between: gain blends.
    float spatialBlend = 0.0f;
    /// Metres within which a 3D sound is at full volume (>= 0).
    float minDistance = 1.0f;
    /// Metres at which a 3D sound stops fading (linear: is silent). Read as at least minDistance.
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    /// Steady rolloff: decibels below full at maxDistance (> 0).
    float fadeDecibels = 30.0f;
    /// Sources sharing a group (> 0) compete for voices: at most voiceGroupLimit of them
    /// (the largest limit among the group's members; 0: no limit) sound at once, the
    /// loudest at the listener; the rest keep their time but are not heard.
    int voiceGroup = 0;
    int voiceGroupLimit = 0;
    /// When the main clip ends by itself (not looping) or is stopped, destroy this object.
    /// Used for temporary emitters (PlayClipAtPoint, delayed one-shots).
    bool destroyWhenFinished = false;

    // ---- Playback --------------------------------------------------------------------------
    /// Plays the main clip from the start (restarting it if it already plays).
    void Play();
    /// Plays the main clip from the start after `delay` seconds.
    void PlayDelayed(float delay);
    /// Holds the main clip and the one-shots where they are; isPlaying() turns false.
    void Pause();
    /// Resumes after Pause (nothing if not paused).
    void UnPause();
    /// Stops the main clip (time back to 0) and every one-shot of this source.
    void Stop();
    /// The main clip is playing: not paused, not stopped (also true while a PlayDelayed delay runs).
    bool isPlaying() const { return _playing && !_paused; }
    /// Seconds into the main clip (0 when stopped).
    float time() const { return _time; }
    /// Moves the playhead of the main clip (clamped to the clip).
    void SetTime(float seconds);
    /// Plays `oneShotClip` once at volume × volumeScale on top of whatever plays,
    /// from this source's place. Stop and disabling the source end it.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale = 1.0f);
    /// Creates a temporary fully-3D emitter at `position` that plays `clip` once
    /// and destroys itself when it ends. Returns it (nullptr without a clip or scene).
    static AudioSource* PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, const Vector3& position,
                                        float volume = 1.0f);

    /// The gain this source's main clip gets right now: volume × mute × distance
    /// fade (by spatialBlend) × the master volume (× 0 while paused; see AudioListener).
    /// Distances are measured to the active listener (the world origin when there is none).
    float EffectiveGain() const;
    /// Distance fade (0..1) at `distance` metres with this source's settings.
    float RolloffAt(float distance) const;
    /// The gain the main clip was last sent out with: EffectiveGain after the voice
    /// limit of its group and the mix's limiter (0 when culled or not playing).
    float MixedGain() const { return _mixedGain; }

    // ---- Hooks -------------------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    bool _playing = false;
    bool _paused = false;
    float _time = 0.0f;
    float _delay = 0.0f;
    uint32_t _playSerial = 0;  // bumps on every (re)start; the device follows it
    float _mixedGain = 0.0f;   // written by the audio system's mix
    bool _registered = false;
};

}  // namespace engine
