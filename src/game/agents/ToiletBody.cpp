#include "game/agents/ToiletBody.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/render/Render.h"

namespace game {

using namespace engine;

void ToiletBody::LateUpdate() {
    Animator* animator = GetComponent<Animator>();
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!animator || !renderer) return;
    const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    const bool attacking = state.IsName("Attack");
    const MeshPtr& want = attacking && attackMesh ? attackMesh : idleMesh;
    if (want && renderer->mesh != want) renderer->mesh = want;
    Vector3 position{0};
    Vector3 euler{0};
    if (state.IsName("Death")) {
        euler.x = -90.0f * Mathf::Clamp01(state.normalizedTime * 2.0f);
    } else if (state.IsName("Hit")) {
        euler.x = -12.0f * std::sin(Mathf::Clamp01(state.normalizedTime) * Mathf::PI);
    } else if (attacking) {
        euler.x = 15.0f * std::sin(Mathf::Clamp01(state.normalizedTime) * Mathf::PI);
    } else {
        const float move = animator->GetFloat("Move");
        _walkClock += Time::deltaTime * 12.0f;
        position.y = 0.12f * move * std::abs(std::sin(_walkClock));
        euler.z = 6.0f * move * std::sin(_walkClock);
    }
    // The attack model's head sits 0.33 m higher and further forward (the picture stays in front of the neck).
    // (in the toilet's own axes: the face card itself keeps turning to the camera)
    Transform* f = face.Get();
    Transform* body = GetTransform()->Parent();
    if (f && f->Parent() && body) {
        const Vector3 lunge = attacking ? body->TransformDirection(Vector3(0, 0.33f, 0.45f)) : Vector3(0);
        f->SetPosition(f->Parent()->Position() + lunge);
    }
    GetTransform()->SetLocalPosition(position);
    GetTransform()->SetLocalEulerAngles(euler);
}

}  // namespace game
