#pragma once
/// The audio part of the frame (a SceneSystem, created on first use): advances
/// every source's playhead and its one-shots by the frame's real time, then
/// (after LateUpdate moved the cameras) hands gains, pitches and positions to
/// the device's voices. Voices are a fixed pool of device sources reached
/// through generational handles. Without a device it runs the same bookkeeping
/// and outputs nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {

class AudioListener;

/// A device voice: slot index and the life of the slot. Reads as gone once released.
struct VoiceHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const VoiceHandle&) const = default;
};

/// Whether a system may open the audio device.
enum class AudioOutput {
    /// Open it when possible. Headless runs open it only when ALSOFT_DRIVERS
    /// names a driver (tests use the null driver), so a headless run stays quiet.
    Auto,
    /// Never open it: silent mode.
    Silent,
};

class AudioSystem final : public SceneSystem {
public:
    /// Most voices in use at once; one-shots beyond it are kept silent.
    static constexpr int MaxVoices = 64;

    AudioSystem();
    ~AudioSystem() override;
    int Order() const override { return SystemOrder::Audio; }

    /// Output mode for systems created from now on (tests force Silent).
    static void SetOutputMode(AudioOutput mode);
    /// A device is open and this system sends sound to it.
    bool HasDevice() const { return _device; }
    /// Distance fade (0..1) of a 3D sound; see AudioRolloffMode (`fadeDecibels`: Steady only).
    static float Rolloff(AudioRolloffMode mode, float minDistance, float maxDistance, float distance,
                         float fadeDecibels = 30.0f);
    /// Gain of `source` at its place right now (see AudioSource::EffectiveGain).
    float GainOf(const AudioSource& source, float volumeScale = 1.0f) const;

    /// Voices of the device in use (0 in silent mode).
    int VoicesInUse() const;
    /// One-shots still sounding (or waiting for a voice), all sources together.
    int OneShotCount() const { return int(_oneShots.size()); }
    /// The listener in use, or nullptr.
    AudioListener* ActiveListener() const;
    /// Master volume, 0..1 (clamped when used), and pause of every sound (AudioListener's
    /// statics reach these).
    float masterVolume = 1.0f;
    bool paused = false;

    // ---- The mix's limiter --------------------------------------------------------------
    /// Ceiling of the summed output, 0..1 of full scale (0.88: -1.1 dBFS). Every frame the
    /// system adds up what its voices can reach at most (gain x clip peak, each channel of
    /// the device getting at most that much of a voice) and, when the sum would pass the
    /// ceiling, scales every voice down together so it cannot: peaks stay below it
    /// however many sounds play. The scale drops at once and recovers over `limiterRelease`.
    float mixCeiling = 0.88f;
    /// Seconds for the limiter to recover from full reduction to none (> 0).
    float limiterRelease = 0.4f;
    /// The limiter's current scale (1: no reduction).
    float LimiterGain() const { return _limiterGain; }
    /// What the voices sent last frame could reach at most, before the limiter (0..).
    float MixBound() const { return _mixBound; }

    // ---- Frame --------------------------------------------------------------------------------
    void Animate(float dt, float unscaledDt) override;
    void Render() override;

    // ---- For the audio components ---------------------------------------------------------
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void AddOneShot(AudioSource* owner, std::shared_ptr<const AudioClip> clip, float volumeScale);
    void StopOneShots(const AudioSource* owner);
    void SetListener(AudioListener* listener, bool active);

private:
    struct Voice {
        uint32_t source = 0;  // device source name
        uint32_t generation = 1;
        bool used = false;
        bool paused = false;
        std::shared_ptr<const AudioClip> clip;  // keeps the buffer alive while it plays
    };
    struct SourceEntry {
        Ref<AudioSource> source;
        VoiceHandle voice;
        uint32_t serial = 0;  // play serial the voice was started for
        bool culled = false;  // over its group's voice limit this frame
    };
    struct OneShot {
        Ref<AudioSource> owner;
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1.0f;
        float time = 0.0f;
        VoiceHandle voice;
        bool started = false;
        float mixedGain = 0.0f;
    };
    VoiceHandle AcquireVoice(const std::shared_ptr<const AudioClip>& clip, float offset, bool loop);
    void ReleaseVoice(VoiceHandle& handle);
    Voice* Find(VoiceHandle handle);
    void Finish(AudioSource& source);
    void ApplyVoice(VoiceHandle handle, const AudioSource& source, float gain, bool loop, bool paused);
    /// Gains of this frame: voice limits per group, then the limiter (fills _mixedGain
    /// of every source and each one-shot's gain).
    void Mix(float dt);

    bool _device = false;
    bool _holdsDevice = false;
    std::vector<Voice> _voices;
    std::vector<SourceEntry> _sources;
    std::vector<OneShot> _oneShots;
    std::vector<Ref<AudioListener>> _listeners;  // enabled ones, latest last
    LogOnce _voiceShortage;
    float _limiterGain = 1.0f;
    float _mixBound = 0.0f;
    float _mixDt = 0.0f;  // real seconds since the last mix
};

}  // namespace engine
