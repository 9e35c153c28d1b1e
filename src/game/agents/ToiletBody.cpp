#include "game/agents/ToiletBody.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/render/Render.h"

namespace game {

using namespace engine;

const char* ToiletBody::ControllerJson() {
    // Attack: the lid opens and the strike lands at 45 % of the 0.8 s pass; its 0.8 m
    // sphere around the attack point (1 m up) stays clear of the floor, which would
    // otherwise be the first collider found.
    return R"({
  "parameters": [{"name": "Move", "type": "Float"}, {"name": "Attack", "type": "Trigger"},
                 {"name": "Hit", "type": "Trigger"}, {"name": "Death", "type": "Trigger"}],
  "layers": [{"name": "Base", "defaultState": "Idle",
    "states": [{"name": "Idle", "duration": 1, "loop": true},
               {"name": "Walk", "duration": 0.5, "loop": true},
               {"name": "Attack", "duration": 0.8,
                "behaviours": [{"name": "AttackTrigger", "attackTime": 0.45, "range": 0.8, "damageLayers": -524293}]},
               {"name": "Hit", "duration": 0.3},
               {"name": "Death", "duration": 1.5}],
    "transitions": [{"from": "Any", "to": "Death", "conditions": [{"parameter": "Death"}]},
                    {"from": "Any", "to": "Attack", "conditions": [{"parameter": "Attack"}]},
                    {"from": "Any", "to": "Hit", "conditions": [{"parameter": "Hit"}]},
                    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Move", "mode": "Greater", "threshold": 0.1}]},
                    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Move", "mode": "Less", "threshold": 0.1}]},
                    {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1},
                    {"from": "Hit", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}]
})";
}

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
