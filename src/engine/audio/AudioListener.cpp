#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"

namespace engine {

AudioListener* AudioListener::Active() {
    Scene* scene = Scene::Current();
    auto* system = scene ? scene->FindSystem<AudioSystem>() : nullptr;
    return system ? system->ActiveListener() : nullptr;
}

void AudioListener::OnEnable() { GetScene().System<AudioSystem>().SetListener(this, true); }

void AudioListener::OnDisable() {
    if (auto* system = GetScene().FindSystem<AudioSystem>()) system->SetListener(this, false);
}

}  // namespace engine
