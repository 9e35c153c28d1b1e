/*
 * Forwards the public physics world calls to the WorldImpl that PhysicsWorld owns, adding argument
 * checks where a bad value has to stop early. A step or setting that fails its check returns
 * before the implementation is touched. Ray and sphere queries all go through a hit vector, and
 * the flag passed last decides whether it holds just the nearest hit or one hit per collider.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {
using physics_detail::FiniteAll;

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<physics_detail::WorldImpl>()) {}
// Defaulted here rather than in the header because unique_ptr needs the complete WorldImpl type to
// delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
    // The negated comparison also catches NaN, which compares false with everything; isfinite then
    // stops infinity.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    _impl->Step(dt);
}

Vector3 PhysicsWorld::Gravity() const { return _impl->Gravity(); }

void PhysicsWorld::SetGravity(const Vector3& g) {
    if (!FiniteAll(g)) return Log::Failed("Physics: refused a non-finite gravity");
    _impl->SetGravity(g);
}

void PhysicsWorld::SyncTransforms() { _impl->Sync(); }
int64_t PhysicsWorld::StepCount() const { return _impl->StepCount(); }

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction qti) {
    std::vector<RaycastHit> hits;
    if (!_impl->Raycast(origin, direction, maxDistance, layerMask, qti, hits, false)) return false;
    // The implementation returns true only with a non-empty vector, so index 0 exists. On a miss
    // the caller's hit is left as it was.
    if (hit) *hit = hits[0];
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction qti) {
    std::vector<RaycastHit> hits;
    // The return value can be dropped: a refused query leaves the vector empty, just like a miss.
    _impl->Raycast(origin, direction, maxDistance, layerMask, qti, hits, true);
    return hits;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction qti) {
    std::vector<RaycastHit> hits;
    if (!_impl->SphereCast(origin, radius, direction, maxDistance, layerMask, qti, hits, false)) return false;
    if (hit) *hit = hits[0];
    return true;
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                    float maxDistance, int layerMask, QueryTriggerInteraction qti) {
    std::vector<RaycastHit> hits;
    _impl->SphereCast(origin, radius, direction, maxDistance, layerMask, qti, hits, true);
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                                   QueryTriggerInteraction qti) {
    return _impl->OverlapSphere(position, radius, layerMask, qti);
}

namespace {
// Layers index the bits of a 32-bit mask, so 31 is the last valid one.
bool ValidLayer(int l) { return l >= 0 && l < 32; }
}  // namespace

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b))
        return Log::Failed("Physics.IgnoreLayerCollision: layers {0} and {1} must be 0..31", a, b);
    _impl->SetLayersIgnored(a, b, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // An out-of-range layer reads as not ignored, without a log line.
    return ValidLayer(a) && ValidLayer(b) && _impl->LayersIgnored(a, b);
}

bool PhysicsWorld::QueriesHitTriggers() const { return _impl->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { _impl->queriesHitTriggers = hit; }

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) { _impl->SetIgnore(a, b, ignore); }
bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const { return _impl->Ignored(a, b); }

}  // namespace engine
