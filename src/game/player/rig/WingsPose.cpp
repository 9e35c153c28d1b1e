/*
 * Scales and tilts this object around the rest pose stored in Start while layer 0 of the animator
 * is in, or moving into, "Flap", and restores that pose otherwise.
 */
#include "game/player/rig/WingsPose.h"

#include "engine/anim/Animation.h"

namespace game {

using namespace engine;

void WingsPose::Start() {
    _restScale = GetTransform()->LocalScale();
    _restRotation = GetTransform()->LocalRotation();
}

void WingsPose::LateUpdate() {
    Animator* a = animator.Get();
    if (!a || !a->Controller()) return;
    const AnimatorStateInfo s = a->IsInTransition(0) ? a->GetNextAnimatorStateInfo(0) : a->GetCurrentAnimatorStateInfo(0);
    _flapping = s.IsName("Flap");
    if (!_flapping) {
        GetTransform()->SetLocalScale(_restScale);
        GetTransform()->SetLocalRotation(_restRotation);
        return;
    }
    const float beat = std::sin((s.normalizedTime - std::floor(s.normalizedTime)) * 2.0f * Mathf::PI);
    // At beat 1 the wings are 1.3 times as wide and 0.85 times as high; at -1, 0.7 and 1.15.
    GetTransform()->SetLocalScale(_restScale * Vector3(1.0f + 0.3f * beat, 1.0f - 0.15f * beat, 1.0f));
    GetTransform()->SetLocalRotation(_restRotation * Quat::Euler(12.0f * beat, 0, 0));
}

}  // namespace game
