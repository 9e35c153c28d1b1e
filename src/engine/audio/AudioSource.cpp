/*
 * Keeps the play state of one emitter as plain values. For the main clip, Play, Pause and SetTime
 * only change flags, a clock and a serial number; AudioSystem reads these each frame, advances the
 * clock in Animate and drives the device voice in Render. One-shots are handed to the system's own
 * list with this source as owner. Awake must have registered the source before its main clip can
 * advance or sound, and OnDestroy takes it out again.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

void AudioSource::Awake() {
    GetScene().System<AudioSystem>().Register(this);
    _registered = true;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // A disabled source falls silent, as if stopped; playOnAwake replays it on enable.
    _playing = false;
    _paused = false;
    _time = 0.0f;
    _delay = 0.0f;
    if (auto* system = GetScene().FindSystem<AudioSystem>()) system->StopOneShots(this);
}

void AudioSource::OnDestroy() {
    if (!_registered) return;
    if (auto* system = GetScene().FindSystem<AudioSystem>()) system->Unregister(this);
    _registered = false;
}

void AudioSource::Play() { PlayDelayed(0.0f); }

void AudioSource::PlayDelayed(float delay) {
    if (!clip || !IsActiveAndEnabled()) return;
    _playing = true;
    _paused = false;
    _time = 0.0f;
    _delay = std::max(0.0f, delay);
    // Render compares this number with the one it last started; without the bump, replaying a
    // sounding clip would reset the clock but leave the old voice running on.
    ++_playSerial;
}

void AudioSource::Pause() {
    if (_playing) _paused = true;
}

void AudioSource::UnPause() { _paused = false; }

void AudioSource::Stop() {
    _playing = false;
    _paused = false;
    _time = 0.0f;
    _delay = 0.0f;
    if (auto* system = GetScene().FindSystem<AudioSystem>()) system->StopOneShots(this);
    if (destroyWhenFinished) Destroy(GetGameObject());
}

void AudioSource::SetTime(float seconds) {
    // Without a clip the range shrinks to 0..0, so the playhead goes to 0.
    const float length = clip ? clip->Length() : 0.0f;
    _time = std::clamp(seconds, 0.0f, length);
    if (_playing) ++_playSerial;  // the device restarts from the new place
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale) {
    if (!oneShotClip || !IsActiveAndEnabled()) return;
    GetScene().System<AudioSystem>().AddOneShot(this, std::move(oneShotClip), std::max(0.0f, volumeScale));
}

AudioSource* AudioSource::PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, const Vector3& position,
                                          float volume) {
    if (!clip || !Scene::Current()) return nullptr;
    GameObject* object = GameObject::Create("One shot audio");
    object->GetTransform()->SetPosition(position);
    // The clip is still null while the component is added, so playOnAwake has nothing to start;
    // Play follows once every setting is in place.
    auto* source = object->AddComponent<AudioSource>();
    source->clip = std::move(clip);
    source->volume = volume;
    source->spatialBlend = 1.0f;
    source->destroyWhenFinished = true;
    source->Play();
    return source;
}

float AudioSource::RolloffAt(float distance) const {
    return AudioSystem::Rolloff(rolloffMode, minDistance, maxDistance, distance, fadeDecibels);
}

float AudioSource::EffectiveGain() const {
    if (auto* system = GetScene().FindSystem<AudioSystem>()) return system->GainOf(*this);
    return 0.0f;
}

}  // namespace engine
