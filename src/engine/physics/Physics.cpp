/*
 * Forwards static calls to the physics world of the current scene, so callers need not hold a
 * world themselves. Each call looks the world up afresh and therefore follows a scene change.
 * Without a current scene, setters do nothing, queries come back empty or false, and the two
 * readable settings fall back to fixed defaults. The per-pair ignore calls differ: they go through
 * the first collider's own scene.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
// Null only when there is no current scene, since System returns a reference. The result is not
// kept between calls.
PhysicsWorld* Current() {
    Scene* s = Scene::Current();
    return s ? &s->System<PhysicsWorld>() : nullptr;
}

}  // namespace

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = Current()) w->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = Current();
    return w && w->GetIgnoreLayerCollision(a, b);
}

bool Physics::QueriesHitTriggers() {
    PhysicsWorld* w = Current();
    // Without a world the answer is true.
    return !w || w->QueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* w = Current()) w->SetQueriesHitTriggers(hit);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    // Uses the scene of `a` alone, so both colliders should belong to the same one, which need not
    // be the current scene.
    a.GetScene().System<PhysicsWorld>().IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    // Reading goes through FindSystem, whose result may be null; with no physics world, no pair
    // counts as ignored.
    auto* w = a.GetScene().FindSystem<PhysicsWorld>();
    return w && w->GetIgnoreCollision(a, b);
}

Vector3 Physics::Gravity() {
    PhysicsWorld* w = Current();
    return w ? w->Gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vector3& g) {
    if (PhysicsWorld* w = Current()) w->SetGravity(g);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = Current()) w->SyncTransforms();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction qti) {
    PhysicsWorld* w = Current();
    return w && w->Raycast(origin, direction, &hit, maxDistance, layerMask, qti);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction qti) {
    PhysicsWorld* w = Current();
    // The null hit pointer tells the world that only the yes or no is wanted.
    return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask, qti);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction qti) {
    PhysicsWorld* w = Current();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, qti) : std::vector<RaycastHit>{};
}

// The unnormalised difference serves as direction and its length as the maximum distance: from (0,
// 0, 0) to (0, 3, 4) the ray goes along (0, 3, 4) for 5 metres. Equal end points return false
// here, before a zero direction could reach Raycast.
bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction qti) {
    const Vector3 d = end - start;
    const float len = Vec3::Magnitude(d);
    if (len <= 0.0f) return false;
    return Raycast(start, d, hit, len, layerMask, qti);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction qti) {
    // The hit is needed only to call the other overload and is thrown away.
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, qti);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction qti) {
    PhysicsWorld* w = Current();
    return w && w->SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, qti);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction qti) {
    PhysicsWorld* w = Current();
    return w ? w->SphereCastAll(origin, radius, direction, maxDistance, layerMask, qti) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction qti) {
    PhysicsWorld* w = Current();
    return w ? w->OverlapSphere(position, radius, layerMask, qti) : std::vector<Collider*>{};
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction qti) {
    // Gathers the full overlap list just to see whether it is empty, so it costs as much as
    // OverlapSphere. Without a world the list is empty and the answer is false.
    return !OverlapSphere(position, radius, layerMask, qti).empty();
}

}  // namespace engine
