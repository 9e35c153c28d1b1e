#pragma once
/// Poses the first-person weapon holder and the two hands by code from the
/// first-person animator's states and times: the recoil kick of "Fire", the
/// tilt and magazine swap of the reloads, the inspect turn, the bolt pull,
/// holstering, the grenade throw and the knife stab, and the walking bob.
#include <memory>

#include "engine/core/Core.h"

namespace engine {
class Animator;
class AnimatorController;
}

namespace game {

class Character;

class FirstPersonPose final : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<Character> character;
    /// The weapon holder (the inventory) and the two hand parts.
    engine::Ref<engine::Transform> weaponHolder, handLeft, handRight;
    /// Hip and aimed places of the weapon holder, metres. A weapon with sights is aimed with
    /// its sight line on the view's centre line, `sightDistance` in front of the eye.
    engine::Vector3 hipLocation{0.15f, -0.2f, 0.42f};
    engine::Vector3 aimLocation{0.0f, -0.1f, 0.52f};
    float sightDistance = 0.28f;

    void LateUpdate() override;

private:
    std::shared_ptr<const engine::AnimatorController> _layersOf;
    int _overlay = -1, _actions = -1, _holster = -1, _armLeft = -1;
};

}  // namespace game
