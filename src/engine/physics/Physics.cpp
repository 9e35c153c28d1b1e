#include "engine/physics/Physics.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
// Bit b of g_ignore[a] set: layers a and b do not collide. Kept symmetric.
uint32_t g_ignore[32] = {};
uint32_t g_revision = 1;

PhysicsWorld* Current() {
    Scene* s = Scene::Current();
    return s ? &s->System<PhysicsWorld>() : nullptr;
}

bool ValidLayer(int l) { return l >= 0 && l < 32; }
}  // namespace

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Errorf("Physics.IgnoreLayerCollision: layers {0} and {1} must be 0..31", a, b);
        return;
    }
    const uint32_t before = g_ignore[a];
    if (ignore) {
        g_ignore[a] |= 1u << b;
        g_ignore[b] |= 1u << a;
    } else {
        g_ignore[a] &= ~(1u << b);
        g_ignore[b] &= ~(1u << a);
    }
    if (g_ignore[a] != before) ++g_revision;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (g_ignore[a] >> b) & 1u;
}

void Physics::ResetLayerCollisions() {
    for (uint32_t& m : g_ignore) m = 0;
    ++g_revision;
}

uint32_t Physics::LayerMatrixRevision() { return g_revision; }

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    a.GetScene().System<PhysicsWorld>().IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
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
    return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask, qti);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction qti) {
    PhysicsWorld* w = Current();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, qti) : std::vector<RaycastHit>{};
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction qti) {
    const Vector3 d = end - start;
    const float len = Vec3::Magnitude(d);
    if (len <= 0.0f) return false;
    return Raycast(start, d, hit, len, layerMask, qti);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction qti) {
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
    return !OverlapSphere(position, radius, layerMask, qti).empty();
}

}  // namespace engine
