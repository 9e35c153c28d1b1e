#pragma once
/// Plays a weapon or hand sound when a first-person animation state is entered:
/// the equipped weapon's clip of the state's kind (a random variation of the shot,
/// a little higher or lower each time, so automatic fire never sounds like a loop),
/// or a random clip of the character's grenade-throw or melee list. Written on a
/// state of the controller as {"name": "PlaySoundCharacterBehaviour",
/// "soundType": "Fire", "delay": 0.1}.
#include <memory>

#include "engine/anim/Animation.h"
#include "engine/core/Core.h"
#include "game/player/ServiceLocator.h"

namespace engine {
class AudioClip;
}

namespace game {

class Character;
class Inventory;

class PlaySoundCharacterBehaviour final : public engine::StateMachineBehaviour {
public:
    enum class SoundType {
        GrenadeThrow = 0, Melee = 1, Holster = 2, Unholster = 3, Reload = 4, ReloadEmpty = 5, ReloadOpen = 6,
        ReloadInsert = 7, ReloadClose = 8, Fire = 9, FireEmpty = 10, BoltAction = 11
    };

    /// Seconds between entering the state and the sound.
    float delay = 0.0f;
    SoundType soundType = SoundType::Fire;
    /// Volume 1, a 2D sound (set on construction).
    AudioSettings audioSettings{1.0f, 0.0f, 1.0f};
    /// How far the pitch of a shot may stray either side of 1.
    static constexpr float kFirePitchSpread = 0.07f;

    /// Registers the behaviour under its name (idempotent).
    static void Register();
    void Configure(const nlohmann::json& arguments) override;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

    /// The clip the state would play for `character` now (null for none), and its pitch.
    static std::shared_ptr<const engine::AudioClip> ClipFor(SoundType type, const Character& character, float& pitch);

private:
    engine::Ref<Character> playerCharacter;
    engine::Ref<Inventory> playerInventory;
};

}  // namespace game
