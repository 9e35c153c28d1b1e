#pragma once
/// The view from behind a steered rocket. It sits in the rocket's template;
/// on its first frame it leaves the rocket (following it from outside), hides
/// the HUD, the joystick and the hands and stops the player's own looking, so
/// the look area steers the rocket. Once the rocket is gone it removes itself
/// and gives everything back on that same frame.
#include "engine/core/Core.h"

namespace engine {
class Rigidbody;
}

namespace game {

class ControlledRocketCamera final : public engine::Component {
public:
    float moveSpeed = 5.0f;
    float rotationSpeed = 5.0f;
    /// The rocket followed (its parent when created).
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Rigidbody> rigidbody;

    /// The view is taken (the HUD and the player's controls are off).
    bool Active() const { return _active; }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void TakeView();
    void GiveViewBack();
    bool _active = false;
    engine::Ref<engine::GameObject> _joystick;
};

}  // namespace game
