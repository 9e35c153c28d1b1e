#include "game/player/Movement.h"

#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"

namespace game {

using namespace engine;

void Movement::ShortJump() {
    auto* controller = GetComponent<CharacterController>();
    if (controller && controller->IsGrounded()) _verticalSpeed = shortJumpSpeed;
}

void Movement::LongJump(bool active) { _longJump = active; }

void Movement::Update() {
    auto* controller = GetComponent<CharacterController>();
    if (!controller || !controller->IsActiveAndEnabled()) return;
    Vector2 axes{Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
    if (glm::length(axes) > 1.0f) axes = glm::normalize(axes);
    const Transform* t = GetTransform();
    Vector3 forward = t->Forward();
    forward.y = 0;
    forward = glm::length(forward) > 1e-5f ? glm::normalize(forward) : Vector3(0, 0, 1);
    const Vector3 right{forward.z, 0, -forward.x};
    const float s = speed * (bonusSpeed ? bonusSpeedFactor : 1.0f);
    Vector3 motion = (right * axes.x + forward * axes.y) * s;
    if (_longJump) _verticalSpeed = longJumpSpeed;
    else if (controller->IsGrounded() && _verticalSpeed < 0) _verticalSpeed = -1.0f;
    else _verticalSpeed -= gravity * Time::deltaTime;
    motion.y = _verticalSpeed;
    controller->Move(motion * Time::deltaTime);
}

}  // namespace game
