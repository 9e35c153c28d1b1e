/*
 * Runs the held, resting and broken states of a loose object. Grab sets holded, and Update then
 * keeps the agent off or the rotation frozen. After release, OnCollisionStay looks for a
 * floor-like contact and settles the object, at once when it has an agent, otherwise through
 * WaitKinematic once the spin has died down. TakeDamage lowers Health and at zero frees the broken
 * parts, raises Broken and removes the body and this component, while the object itself stays.
 */
#include "game/props/InteractableGravyObject.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/nav/Navigation.h"
#include "engine/render/Render.h"

namespace game {

using namespace engine;

void InteractableGravyObject::Awake() {
    agent.Reset(GetComponent<NavMeshAgent>());
    if (!rb) rb.Reset(GetComponent<Rigidbody>());
    if (!meshCollider) meshCollider.Reset(GetComponentInChildren<MeshCollider>(true));
    rigidbody.Reset(GetComponent<Rigidbody>());
    if (!animator) animator.Reset(GetComponentInChildren<Animator>(true));
    // The marker is a world position, so it is brought into this object's local space first.
    if (Rigidbody* body = rb.Get(); body && cm) body->SetCenterOfMass(GetTransform()->InverseTransformPoint(cm->Position()));
    if (Transform* bone = rootBone.Get()) defaultRootParent.Reset(bone->Parent());
    Health = 100.0f;
    // Agents walk round every box of the object once it stands still.
    for (BoxCollider* box : GetComponentsInChildren<BoxCollider>(false)) {  // (not the inactive broken parts)
        if (box->IsTrigger()) continue;
        GameObject* owner = box->GetGameObject();
        // A box that already has an obstacle, on itself or on a direct child, is skipped so that
        // it is not carved twice.
        if (owner->GetComponent<NavMeshObstacle>()) continue;
        bool has = false;
        for (GameObject* child : owner->Children())
            if (child->GetComponent<NavMeshObstacle>()) has = true;
        if (has) continue;
        GameObject* holder = GameObject::Create("DynamicObstacle", owner->GetTransform());
        // With an identity local transform the holder shares the box owner's space, so the centre
        // and size can be copied unchanged.
        holder->GetTransform()->SetLocalPosition(Vec3::Zero);
        holder->GetTransform()->SetLocalRotation(Quat::Identity);
        holder->GetTransform()->SetLocalScale(Vec3::One);
        auto* obstacle = holder->AddComponent<NavMeshObstacle>();
        obstacle->center = box->Center();
        obstacle->size = box->Size();
        obstacle->carving = true;
    }
}

void InteractableGravyObject::Update() {
    Rigidbody* body = rb.Get();
    if (!agent) {
        if (body && !holded) body->SetFreezeRotation(false);
        if (body && holded && setRbKinematicOnContact) {
            body->SetFreezeRotation(true);
            // Being picked up cancels a pending settle, which would otherwise turn the body
            // kinematic in the player's hold. The stopped routine never reaches its own reset of
            // waitKinematic, so the flag is cleared here; left set, it would keep OnCollisionStay
            // from starting another settle.
            if (waitKinematic) StopRoutine(_settleRoutine);
            waitKinematic = false;
        }
    } else if (holded) {
        agent->SetEnabled(false);
    }
}

Rigidbody* InteractableGravyObject::Grab() {
    if (block) return nullptr;
    if (!characterController) characterController.Reset(GetComponent<CharacterController>());
    if (CharacterController* cc = characterController.Get()) cc->SetEnabled(false);
    holded = true;
    if (NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
    // Settle turns convex off again, so the two calls must stay paired.
    if (MeshCollider* mc = meshCollider.Get()) mc->SetConvex(true);
    return rb.Get();
}

void InteractableGravyObject::Rotating(const Vector3& dir) {
    const Camera* camera = Camera::Main();
    const Vector3 axis = camera ? camera->GetTransform()->TransformDirection(dir) : dir;
    // A zero direction gives no axis to turn about.
    if (Vec3::SqrMagnitude(axis) < 1e-12f) return;
    GetTransform()->Rotate(axis, RotateSpeed * Time::unscaledDeltaTime, Transform::Space::World);
}

void InteractableGravyObject::OnCollisionStay(const Collision& collision) {
    Rigidbody* body = rb.Get();
    if (holded || !body || body->IsKinematic() || !collision.gameObject) return;
    const int layer = collision.gameObject->Layer();
    if (layer == IgnoredContactLayerA || layer == IgnoredContactLayerB) return;
    // Only the first contact is looked at. A normal with y of at least 0.6 leans no more than
    // about 53 degrees from upright, so walls and steep slopes do not settle the object.
    if (collision.contacts.empty() || collision.contacts[0].normal.y < 0.6f) return;
    if (setVelocityZero) body->SetVelocity(Vec3::Zero);
    if (NavMeshAgent* a = agent.Get()) {
        a->SetEnabled(true);
        Settle();
        return;
    }
    // This callback repeats while the contact lasts; the flag keeps one wait running instead of
    // starting another each time.
    if (!waitKinematic) _settleRoutine = StartRoutine(WaitKinematic());
}

Routine InteractableGravyObject::WaitKinematic() {
    waitKinematic = true;
    while (true) {
        Rigidbody* body = rb.Get();
        // Waits for the spin to stop, not for the linear speed. A body that has gone also ends the
        // wait, and Settle then skips the freeze.
        if (!body || Vec3::Magnitude(body->AngularVelocity()) <= 0.01f) break;
        co_await NextFrame();
    }
    Settle();
    waitKinematic = false;
}

void InteractableGravyObject::Settle() {
    if (Rigidbody* body = rb.Get(); body && setRbKinematicOnContact) body->SetIsKinematic(true);
    if (MeshCollider* mc = meshCollider.Get()) mc->SetConvex(false);
    fixKinematic = false;
}

void InteractableGravyObject::TakeDamage(float damageSize, const Vector3& point) {
    if (!breakable) return;
    Health -= damageSize;
    if (Rigidbody* body = rigidbody.Get())
        body->AddExplosionForce(6000.0f * damageEffectMult, point, 500.0f * damageEffectMult, 10.0f);
    // The push above is applied on every hit, including the last one. With 100 health and hits of
    // 40 the values run 60, 20, -20, so the third hit breaks the object.
    if (Health > 0.0f) return;
    for (const Ref<GameObject>& ref : brokenParts) {
        GameObject* part = ref.Get();
        if (!part) continue;
        // Parts move to this object's parent and keep their world pose. That takes them out of the
        // child collider pass below, which is why each part gets its own layer and tag reset.
        part->GetTransform()->SetParent(GetTransform()->Parent(), true);
        part->SetActive(true);
        Rigidbody* pb = part->GetComponent<Rigidbody>();
        if (!pb) pb = part->AddComponent<Rigidbody>();
        pb->SetUseGravity(true);
        pb->SetMass(100.0f);
        pb->AddExplosionForce(1000.0f * brokenEffectMult, GetTransform()->Position(), 500.0f * brokenEffectMult, 0.1f);
        part->SetLayer(0);
        part->SetTag("Untagged");
    }
    for (Collider* c : GetComponentsInChildren<Collider>(true)) {
        c->GetGameObject()->SetLayer(0);
        c->GetGameObject()->SetTag("Untagged");
    }
    Broken.Raise();
    if (Rigidbody* body = rigidbody.Get()) Destroy(body);
    Destroy(this);
}

}  // namespace game
