/*
 * Runs every sound of a scene in two steps. Animate advances the clocks of main clips and
 * one-shots and retires what has ended; Render then calls Mix to turn settings into final gains
 * and matches device voices to that state. The clocks, not the device, decide when a sound ends,
 * so playback behaves the same in silent mode. Sources and one-shots refer to pooled voices
 * through handles with a generation number, so a handle to a released voice finds nothing.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Read only when a system is constructed, so a change leaves existing systems as they are.
AudioOutput g_outputMode = AudioOutput::Auto;
// std::clamp would pass NaN through, so a non-finite pitch becomes normal speed here; in Clamp01 a
// non-finite value becomes 0, which is silence for a volume.
float ClampPitch(float pitch) { return std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 3.0f) : 1.0f; }
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

AudioSystem::AudioSystem() {
    if (g_outputMode == AudioOutput::Silent) return;
    const bool headless = Engine::Current() ? Engine::Current()->Headless() : true;
    // Set whatever Acquire returns, because Acquire counts a holder even when no device opens; the
    // destructor must give back exactly that one hold.
    _holdsDevice = true;
    _device = AudioDevice::Acquire(headless);
}

AudioSystem::~AudioSystem() {
    for (auto& entry : _sources) ReleaseVoice(entry.voice);
    for (auto& shot : _oneShots) ReleaseVoice(shot.voice);
    // Device sources go before the device is released: the last Release deletes the shared buffers
    // and closes the context these sources live in.
    for (auto& voice : _voices) AudioDevice::DeleteSource(voice.source);
    _voices.clear();
    if (_holdsDevice) AudioDevice::Release();
}

void AudioSystem::SetOutputMode(AudioOutput mode) { g_outputMode = mode; }

float AudioSystem::Rolloff(AudioRolloffMode mode, float minDistance, float maxDistance, float distance,
                          float fadeDecibels) {
    const float lo = std::max(0.0f, minDistance);
    const float hi = std::max(lo, maxDistance);
    // Written as a negated test so that a NaN distance also gives full volume.
    if (!(distance > lo)) return 1.0f;
    if (mode == AudioRolloffMode::Steady) {
        if (distance > hi || hi <= lo) return 0.0f;
        const float db = std::isfinite(fadeDecibels) ? std::max(0.0f, fadeDecibels) : 30.0f;
        // Decibels become a gain through 10^(dB/20). With minDistance 1, maxDistance 11 and
        // fadeDecibels 30, distance 6 is halfway: -15 dB, a gain of about 0.178.
        return std::pow(10.0f, -db * (distance - lo) / (hi - lo) / 20.0f);
    }
    if (mode == AudioRolloffMode::Linear) {
        if (hi <= lo) return 0.0f;
        // With minDistance 2 and maxDistance 10, distance 4 gives 1 - 2/8 = 0.75.
        return Clamp01(1.0f - (distance - lo) / (hi - lo));
    }
    // Logarithmic stops fading at maxDistance and holds the value it had there.
    return lo / std::min(distance, hi);
}

float AudioSystem::GainOf(const AudioSource& source, float volumeScale) const {
    if (source.mute || paused) return 0.0f;
    // volumeScale has no upper limit, so a one-shot may exceed a gain of 1; the limiter in Mix
    // takes that into account.
    float gain = Clamp01(source.volume) * std::max(0.0f, volumeScale) * Clamp01(masterVolume);
    const float blend = Clamp01(source.spatialBlend);
    if (blend > 0.0f && gain > 0.0f) {
        const AudioListener* listener = ActiveListener();
        const Vector3 ear = listener ? listener->GetTransform()->Position() : Vec3::Zero;
        const float distance = Vec3::Distance(source.GetTransform()->Position(), ear);
        const float fade =
            Rolloff(source.rolloffMode, source.minDistance, source.maxDistance, distance, source.fadeDecibels);
        // Blends between no fade and the full fade: a fade of 0.25 at blend 0.5 gives 1 - 0.75 ×
        // 0.5 = 0.625.
        gain *= 1.0f + (fade - 1.0f) * blend;
    }
    return gain;
}

int AudioSystem::VoicesInUse() const {
    return int(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.used; }));
}

AudioListener* AudioSystem::ActiveListener() const {
    // Searches from the newest entry back, so when the latest listener is disabled or gone the one
    // enabled before it takes over.
    for (auto it = _listeners.rbegin(); it != _listeners.rend(); ++it)
        if (AudioListener* l = it->Get(); l && l->IsActiveAndEnabled()) return l;
    return nullptr;
}

void AudioSystem::SetListener(AudioListener* listener, bool active) {
    // Removing the listener before adding it again keeps it listed once and moves it to the end,
    // where ActiveListener looks first. Dead references are dropped on the way.
    std::erase_if(_listeners, [&](const Ref<AudioListener>& r) { return !r || r.Get() == listener; });
    if (active) _listeners.emplace_back(listener);
}

// ---- Sources and one-shots ------------------------------------------------------------------

void AudioSystem::Register(AudioSource* source) {
    for (auto& entry : _sources)
        if (entry.source.Get() == source) return;
    _sources.push_back({Ref<AudioSource>(source), {}, 0});
}

void AudioSystem::Unregister(AudioSource* source) {
    StopOneShots(source);
    // The voice must be released before the entry is erased; otherwise its slot would stay marked
    // as used with no handle left to free it.
    for (auto& entry : _sources)
        if (entry.source.Get() == source) ReleaseVoice(entry.voice);
    std::erase_if(_sources, [&](const SourceEntry& e) { return !e.source || e.source.Get() == source; });
}

void AudioSystem::AddOneShot(AudioSource* owner, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    OneShot shot;
    shot.owner = owner;
    shot.clip = std::move(clip);
    shot.volumeScale = volumeScale;
    _oneShots.push_back(std::move(shot));
}

void AudioSystem::StopOneShots(const AudioSource* owner) {
    // Two passes: ReleaseVoice clears the handle, and the erase below only removes shots whose
    // handle is empty. Shots whose owner no longer exists go too.
    for (auto& shot : _oneShots)
        if (!shot.owner || shot.owner.Get() == owner) ReleaseVoice(shot.voice);
    std::erase_if(_oneShots, [&](const OneShot& s) { return !s.voice && (!s.owner || s.owner.Get() == owner); });
}

// Ends the main clip only; one-shots of the source play on unless its object is destroyed. The
// next Render sees _playing false and frees the voice.
void AudioSystem::Finish(AudioSource& source) {
    source._playing = false;
    source._paused = false;
    source._time = 0.0f;
    if (source.destroyWhenFinished) Destroy(source.GetGameObject());
}

// ---- Frame ----------------------------------------------------------------------------------

void AudioSystem::Animate(float /*dt*/, float unscaledDt) {
    if (paused) return;
    // Sound runs on real time: a paused game (timeScale 0) still hears its menu.
    const float dt = std::max(0.0f, unscaledDt);
    // Gathers the time of every Animate until the next Render, which hands it to the limiter.
    // Nothing is added while the system is paused, so the limiter's recovery stands still too.
    _mixDt += dt;
    for (size_t i = 0; i < _sources.size(); ++i) {
        AudioSource* s = _sources[i].source.Get();
        if (!s || !s->_playing || s->_paused) continue;
        if (!s->clip) {
            s->_playing = false;
            continue;
        }
        float step = dt * ClampPitch(s->pitch);
        if (s->_delay > 0.0f) {
            // The delay counts real seconds, untouched by pitch. The part of the frame left after
            // it runs out goes to the clip: delay 0.10, dt 0.25 and pitch 2 leave -0.15, so the
            // clip advances 0.30 seconds.
            s->_delay -= dt;
            if (s->_delay > 0.0f) continue;
            step = -s->_delay * ClampPitch(s->pitch);
            s->_delay = 0.0f;
        }
        s->_time += step;
        const float length = s->clip->Length();
        if (s->_time >= length) {
            // fmod keeps the overshoot, even over several loops: time 5.3 in a 2-second clip
            // becomes 1.3. The length test keeps an empty clip from dividing by zero; it finishes
            // instead.
            if (s->loop && length > 0.0f) s->_time = std::fmod(s->_time, length);
            else Finish(*s);
        }
    }
    for (auto& shot : _oneShots) {
        AudioSource* owner = shot.owner.Get();
        if (!owner || owner->_paused) continue;
        // One-shots follow the owner's current pitch and pause state, but advance whether or not
        // its main clip is playing.
        shot.time += dt * ClampPitch(owner->pitch);
    }
    for (auto& shot : _oneShots)
        if (!shot.owner || shot.time >= shot.clip->Length()) ReleaseVoice(shot.voice);
    std::erase_if(_oneShots, [](const OneShot& s) { return !s.owner || s.time >= s.clip->Length(); });
    // An entry whose source is gone but which still holds a voice stays until Render has released
    // that voice.
    std::erase_if(_sources, [](const SourceEntry& e) { return !e.source && !e.voice; });
}

// Works out the final gains in three passes: raw gain per sound, culling by voice group, then one
// limiter factor for everything. It runs without a device as well, so MixedGain stays meaningful
// in silent mode.
void AudioSystem::Mix(float dt) {
    struct Ranked {
        float gain;
        size_t index;
    };
    std::vector<float> raw(_sources.size(), 0.0f);
    std::vector<bool> culled(_sources.size(), false);
    std::vector<std::pair<int, Ranked>> grouped;  // (group, source)
    for (size_t i = 0; i < _sources.size(); ++i) {
        const AudioSource* s = _sources[i].source.Get();
        if (!s || !s->_playing || s->_paused || s->_delay > 0.0f || !s->clip) continue;
        raw[i] = GainOf(*s);
        if (s->voiceGroup > 0) grouped.push_back({s->voiceGroup, {raw[i], i}});
    }
    // Voice limits: within a group the loudest at the listener keep their voices.
    std::sort(grouped.begin(), grouped.end(), [](const auto& a, const auto& b) {
        // Puts each group in one run, loudest first. Equal gains fall back to the list index, so a
        // tie gives the same winner every frame instead of flickering between sources.
        if (a.first != b.first) return a.first < b.first;
        if (a.second.gain != b.second.gain) return a.second.gain > b.second.gain;
        return a.second.index < b.second.index;
    });
    for (size_t begin = 0; begin < grouped.size();) {
        size_t end = begin;
        int limit = 0;
        while (end < grouped.size() && grouped[end].first == grouped[begin].first) {
            // The group's limit is the largest any playing member asks for; sources that are
            // stopped, paused or still in their delay have no say.
            limit = std::max(limit, _sources[grouped[end].second.index].source->voiceGroupLimit);
            ++end;
        }
        // With limit 2 and gains 0.8, 0.5 and 0.3, only the third is culled. Its clock runs on, so
        // it can come back at the right place.
        if (limit > 0)
            for (size_t k = begin + size_t(limit); k < end; ++k) culled[grouped[k].second.index] = true;
        begin = end;
    }
    // What the mix can reach at most: each voice adds at most its gain times its clip's peak.
    float bound = 0.0f;
    for (size_t i = 0; i < _sources.size(); ++i)
        if (!culled[i] && raw[i] > 0.0f) bound += raw[i] * _sources[i].source->clip->Peak();
    std::vector<float> shotRaw(_oneShots.size(), 0.0f);
    for (size_t i = 0; i < _oneShots.size(); ++i) {
        const OneShot& shot = _oneShots[i];
        const AudioSource* owner = shot.owner.Get();
        if (!owner || owner->_paused) continue;
        shotRaw[i] = GainOf(*owner, shot.volumeScale);
        bound += shotRaw[i] * shot.clip->Peak();
    }
    _mixBound = bound;
    const float ceiling = Clamp01(mixCeiling);
    // Scales the worst case down to the ceiling: a bound of 1.6 under a ceiling of 0.8 gives 0.5.
    // The test also avoids dividing by a bound of 0.
    const float target = bound > ceiling ? ceiling / bound : 1.0f;
    const float release = limiterRelease > 0.0f ? limiterRelease : 0.4f;
    // Drops at once so that no peak gets through, but recovers in a straight line, taking
    // limiterRelease seconds from 0 to 1. From 0.5, with dt 0.1 and release 0.4, it rises to 0.75.
    _limiterGain = target < _limiterGain ? target : std::min(target, _limiterGain + std::max(0.0f, dt) / release);
    for (size_t i = 0; i < _sources.size(); ++i) {
        AudioSource* s = _sources[i].source.Get();
        if (!s) continue;
        s->_mixedGain = culled[i] ? 0.0f : raw[i] * _limiterGain;
        _sources[i].culled = culled[i];
    }
    for (size_t i = 0; i < _oneShots.size(); ++i) _oneShots[i].mixedGain = shotRaw[i] * _limiterGain;
}

void AudioSystem::Render() {
    // Comes before the device check, since gains and limiter state are kept up in silent mode too.
    Mix(_mixDt);
    _mixDt = 0.0f;
    if (!_device) return;
    for (auto& entry : _sources) {
        AudioSource* s = entry.source.Get();
        // A paused source still counts as wanted: it keeps its voice, which ApplyVoice pauses, and
        // so can resume in place.
        const bool wanted = s && s->_playing && s->_delay <= 0.0f && s->clip && !entry.culled;
        if (!wanted) {
            ReleaseVoice(entry.voice);
            continue;
        }
        Voice* voice = Find(entry.voice);
        // Starts a new voice when there is none, when Play or SetTime bumped the serial, or when
        // the clip field was swapped. Starting at _time lets a sound that was culled or found no
        // free voice join in mid-clip.
        if (!voice || entry.serial != s->_playSerial || voice->clip != s->clip) {
            ReleaseVoice(entry.voice);
            entry.voice = AcquireVoice(s->clip, s->_time, s->loop);
            entry.serial = s->_playSerial;
        }
        ApplyVoice(entry.voice, *s, s->_mixedGain, s->loop, s->_paused || paused);
    }
    for (auto& shot : _oneShots) {
        AudioSource* owner = shot.owner.Get();
        if (!owner) continue;
        if (!shot.voice) shot.voice = AcquireVoice(shot.clip, shot.time, false);
        ApplyVoice(shot.voice, *owner, shot.mixedGain, false, owner->_paused || paused);
    }
}

// ---- Voices ---------------------------------------------------------------------------------

AudioSystem::Voice* AudioSystem::Find(VoiceHandle handle) {
    if (!handle || handle.index >= _voices.size()) return nullptr;
    Voice& v = _voices[handle.index];
    // The generation check rejects a handle whose slot has since been released, even if another
    // sound now uses it.
    return v.used && v.generation == handle.generation ? &v : nullptr;
}

VoiceHandle AudioSystem::AcquireVoice(const std::shared_ptr<const AudioClip>& clip, float offset, bool loop) {
    if (!_device || !clip) return {};
    const uint32_t buffer = clip->DeviceBuffer();
    if (buffer == 0) return {};
    size_t index = _voices.size();
    // Reuses the first idle slot; a new device source is made only when all are taken and the pool
    // is below MaxVoices. Failure returns an empty handle, so Render tries again next frame.
    for (size_t i = 0; i < _voices.size(); ++i)
        if (!_voices[i].used) {
            index = i;
            break;
        }
    if (index == _voices.size()) {
        const uint32_t source = _voices.size() < size_t(MaxVoices) ? AudioDevice::NewSource() : 0;
        if (source == 0) {
            _voiceShortage.Info("Audio: every voice is busy; extra sounds stay silent");
            return {};
        }
        _voices.push_back({source, 1, false, false, nullptr});
    }
    Voice& v = _voices[index];
    v.used = true;
    v.paused = false;
    v.clip = clip;
    AudioDevice::Start(v.source, buffer, offset, loop);
    return {uint32_t(index), v.generation};
}

void AudioSystem::ReleaseVoice(VoiceHandle& handle) {
    if (Voice* v = Find(handle)) {
        // Stop detaches the buffer before the clip reference is dropped, because OpenAL refuses to
        // delete a buffer still attached to a source.
        AudioDevice::Stop(v->source);
        v->used = false;
        v->paused = false;
        v->clip.reset();
        // Makes every remaining copy of the old handle stale.
        ++v->generation;
    }
    handle = {};
}

void AudioSystem::ApplyVoice(VoiceHandle handle, const AudioSource& source, float gain, bool loop, bool paused) {
    Voice* v = Find(handle);
    if (!v) return;
    Vector3 relative = Vec3::Zero;
    // Direction is all or nothing: below a blend of 0.5 the sound stays centred, though GainOf
    // still fades it by distance.
    if (source.spatialBlend >= 0.5f) {
        const AudioListener* listener = ActiveListener();
        const Vector3 ear = listener ? listener->GetTransform()->Position() : Vec3::Zero;
        const Quaternion facing = listener ? listener->GetTransform()->Rotation() : Quat::Identity;
        // Undoing the listener's rotation turns the world offset into the listener's own axes,
        // which is what AudioDevice::Set expects.
        relative = Quat::Inverse(facing) * (source.GetTransform()->Position() - ear);
        // Closer than 0.1 mm (1e-4 squared is 1e-8) the direction is meaningless, so the sound is
        // centred.
        if (Vec3::SqrMagnitude(relative) < 1e-8f) relative = Vec3::Zero;
    }
    // OpenAL only accepts a pitch above zero, hence the floor of 0.01.
    AudioDevice::Set(v->source, gain, std::max(0.01f, ClampPitch(source.pitch)), loop, relative);
    // The device is called only when the state changes. A fresh voice begins unpaused, so one
    // acquired during a pause is halted here straight after its start.
    if (paused && !v->paused) AudioDevice::Pause(v->source);
    if (!paused && v->paused) AudioDevice::Resume(v->source);
    v->paused = paused;
}

}  // namespace engine
