/*
 * Turns the state of an animator's layer 0 into a shift and tilt of this object's own transform.
 * Start stores the rest pose, and LateUpdate builds each pose from it afresh, so nothing drifts
 * and leaving a state needs no undo.
 */
#include "game/player/rig/TitanBodyPose.h"

#include "engine/anim/Animation.h"

namespace game {

using namespace engine;

void TitanBodyPose::Start() {
    _restPosition = GetTransform()->LocalPosition();
    _restRotation = GetTransform()->LocalRotation();
}

void TitanBodyPose::LateUpdate() {
    Animator* a = animator.Get();
    if (!a || !a->Controller()) return;
    const AnimatorStateInfo s = a->IsInTransition(0) ? a->GetNextAnimatorStateInfo(0) : a->GetCurrentAnimatorStateInfo(0);
    const float t = s.normalizedTime - std::floor(s.normalizedTime);
    const float phase = t * 2.0f * Mathf::PI;
    Vector3 offset(0), euler(0);
    if (s.IsName("Walk")) {
        // Two heavy steps per cycle: the body dips on each and rolls from side to side.
        offset.y = -0.25f * std::fabs(std::sin(phase));
        euler.z = 4.0f * std::sin(phase);
        euler.x = 3.0f;
    } else if (s.IsName("Jump")) {
        offset.y = 0.3f;
        euler.x = -6.0f;
    } else if (s.IsName("Land")) {
        // Unwrapped time, clamped at 1, gives a single squash: 0 on entry, 0.6 down halfway, back
        // to 0 at the end and held there.
        const float k = std::sin(Mathf::PI * Mathf::Clamp01(s.normalizedTime));
        offset.y = -0.6f * k;
        euler.x = 8.0f * k;
    } else {
        offset.y = 0.05f * std::sin(phase);  // breathing
    }
    GetTransform()->SetLocalPositionAndRotation(_restPosition + offset, _restRotation * Quat::Euler(euler));
}

}  // namespace game
