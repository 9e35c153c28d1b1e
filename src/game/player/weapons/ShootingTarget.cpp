/*
 * Plays a target's knock-down as a routine spread over frames. Hit raises _hit and starts Fall,
 * which tilts the target, waits, raises it over one second and only then clears _hit, so hits in
 * between are ignored.
 */
#include "game/player/weapons/ShootingTarget.h"

#include "engine/physics/Physics.h"

namespace game {

using namespace engine;

void ShootingTarget::Awake() { _upright = GetTransform()->Rotation(); }

void ShootingTarget::Hit() {
    if (_hit) return;
    _hit = true;
    StartRoutine(Fall());
}

Routine ShootingTarget::Fall() {
    _upright = GetTransform()->Rotation();
    Rigidbody* rb = GetComponent<Rigidbody>();
    auto turnTo = [&](float degrees) {
        const Quaternion q = _upright * Quat::Euler(-degrees, 0, 0);  // backwards, about the foot
        if (rb) rb->MoveRotation(q);
        GetTransform()->SetRotation(q);
    };
    for (float t = 0; t < fallSeconds; t += Time::deltaTime) {
        // Halfway through the fall k is 0.5, giving 88 * 0.25 = 22 degrees.
        const float k = t / fallSeconds;
        turnTo(88.0f * k * k);  // falls faster as it goes
        co_await NextFrame();
    }
    // The loop can end short of the full angle, so it is set exactly.
    turnTo(88.0f);
    if (standUpAfter <= 0.0f) co_return;
    co_await Seconds(standUpAfter);
    for (float t = 0; t < 1.0f; t += Time::deltaTime) {
        turnTo(88.0f * (1.0f - t));
        co_await NextFrame();
    }
    turnTo(0.0f);
    _hit = false;
}

}  // namespace game
