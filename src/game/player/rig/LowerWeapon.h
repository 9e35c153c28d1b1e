#pragma once
/// The lowered weapon: lowers the first-person weapon when a wall is right in
/// front (or the lower input is held), unless aiming, running, inspecting or
/// holstered; and the wall probe it reads.
#include "engine/core/Core.h"

namespace engine {
class Animator;
}

namespace game {

class Character;
class Inventory;

/// Probes for a wall in front of the camera every frame.
class WallAvoidance final : public engine::Component {
public:
    engine::Ref<engine::Transform> playerCamera;
    float distance = 0.6f;
    float radius = 0.1f;
    int layerMask = ~(1 << 2);
    bool hasWall = false;
    void Update() override;
};

class LowerWeapon final : public engine::Component {
public:
    engine::Ref<engine::Animator> characterAnimator;
    engine::Ref<WallAvoidance> wallAvoidance;
    engine::Ref<Inventory> inventoryBehaviour;
    engine::Ref<Character> characterBehaviour;
    bool stopWhileFiring = true;
    bool lowered = false;
    /// The bindable lower input is held.
    bool loweredPressed = false;

    bool IsLowered() const { return lowered; }
    void Update() override;
};

}  // namespace game
