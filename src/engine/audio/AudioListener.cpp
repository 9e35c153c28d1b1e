/*
 * Static calls reach the audio system of the current scene, which holds the master volume, the
 * pause flag and the listener in use. Reading without a scene or system gives defaults; writing
 * without a scene does nothing. Enabling and disabling a listener reports it to the system of its
 * own scene, which need not be the current one.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"

namespace engine {

AudioListener* AudioListener::Active() {
    Scene* scene = Scene::Current();
    auto* system = scene ? scene->FindSystem<AudioSystem>() : nullptr;
    return system ? system->ActiveListener() : nullptr;
}

float AudioListener::Volume() {
    Scene* scene = Scene::Current();
    auto* system = scene ? scene->FindSystem<AudioSystem>() : nullptr;
    return system ? system->masterVolume : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    if (Scene* scene = Scene::Current()) scene->System<AudioSystem>().masterVolume = volume;
}

bool AudioListener::Paused() {
    Scene* scene = Scene::Current();
    auto* system = scene ? scene->FindSystem<AudioSystem>() : nullptr;
    return system && system->paused;
}

void AudioListener::SetPause(bool pause) {
    if (Scene* scene = Scene::Current()) scene->System<AudioSystem>().paused = pause;
}

void AudioListener::OnEnable() { GetScene().System<AudioSystem>().SetListener(this, true); }

void AudioListener::OnDisable() {
    if (auto* system = GetScene().FindSystem<AudioSystem>()) system->SetListener(this, false);
}

}  // namespace engine
