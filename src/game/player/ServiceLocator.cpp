/*
 * Holds a reference to the current character and plays each sound on its own temporary source,
 * both reached through one process-wide object.
 */
#include "game/player/ServiceLocator.h"

#include "engine/audio/Audio.h"
#include "game/player/Character.h"

namespace game {

void GameModeService::ForceSet(Character* character) { _character.Reset(character); }

// The cast holds because ForceSet, the only writer, takes a Character.
Character* GameModeService::GetPlayerCharacter() const { return static_cast<Character*>(_character.Get()); }

void AudioManagerService::PlayOneShotDelayed(std::shared_ptr<const engine::AudioClip> clip,
                                             const AudioSettings& settings, float delay) {
    if (!clip || !engine::Scene::Current()) return;
    // The listener runs before the clip is moved into the source, while its name can still be
    // read.
    if (played) played(clip->Name(), settings, delay);
    engine::GameObject* go = engine::GameObject::Create("OneShot " + clip->Name());
    auto* source = go->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->clip = std::move(clip);
    source->volume = settings.volume;
    source->spatialBlend = settings.spatialBlend;
    source->pitch = settings.pitch;
    source->destroyWhenFinished = true;
    // A negative delay such as -0.5 becomes 0.
    source->PlayDelayed(std::max(0.0f, delay));
}

ServiceLocator& ServiceLocator::Current() {
    static ServiceLocator locator;
    return locator;
}

}  // namespace game
