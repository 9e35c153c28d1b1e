// Ray casts, sphere casts and sphere overlaps against the Bullet world, with
// layer masks and the trigger choice applied per collider.
#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics_detail {
namespace {

// Queries resolve UseGlobal with their world's choice before they get here.
bool HitsTriggers(QueryTriggerInteraction qti) { return qti == QueryTriggerInteraction::Collide; }

/// Cheap reject of whole Bullet objects before any shape test.
bool WantObject(const btCollisionObject* o, int mask, bool triggers) {
    // An object with no record, or a hollow one, has no collider to report and is skipped.
    const BodyRecord* r = WorldImpl::RecordOf(o);
    if (!r || r->Hollow()) return false;
    if (r->kind == BodyKind::Trigger && !triggers) return false;
    // A rigid body can carry colliders on different layers, so its layer test waits for
    // PassesQuery on the collider that was hit. Other kinds are tested here by their owner's
    // layer: with DefaultRaycastLayers, bit 2 is clear, so layer 2 is rejected while layer 3
    // passes. The unsigned cast keeps the shift free of sign extension.
    if (r->kind != BodyKind::Rigid && !((uint32_t(mask) >> uint32_t(r->owner->Layer())) & 1u)) return false;
    return true;
}

RaycastHit MakeHit(Collider* c, const Vector3& point, const Vector3& normal, float distance) {
    RaycastHit h;
    h.collider = c;
    h.point = point;
    h.normal = Vec3::Normalized(normal);
    h.distance = distance;
    h.rigidbody = c->AttachedRigidbody();
    h.transform = h.rigidbody ? h.rigidbody->GetTransform() : c->GetTransform();
    return h;
}

/// Keeps the nearest hit, or the nearest hit per collider when collecting all.
struct HitSink {
    bool all = false;
    std::vector<RaycastHit>* out = nullptr;
    void Add(const RaycastHit& h) {
        // Bullet reports hits in no distance order, so each mode compares distances itself.
        // Collecting A at 5 m, B at 3 m, then A at 2 m leaves A at 2 and B at 3, still in order of
        // discovery; the caller sorts afterwards.
        if (!all) {
            if (out->empty()) out->push_back(h);
            else if (h.distance < (*out)[0].distance) (*out)[0] = h;
            return;
        }
        for (RaycastHit& e : *out)
            if (e.collider == h.collider) {
                if (h.distance < e.distance) e = h;
                return;
            }
        out->push_back(h);
    }
};

struct RayCallback final : btCollisionWorld::RayResultCallback {
    btVector3 from, to;
    float length = 0;
    int mask = 0;
    QueryTriggerInteraction qti{};
    HitSink sink;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return WantObject(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, HitsTriggers(qti));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& rr, bool normalInWorldSpace) override {
        // For a compound, Bullet gives the child's index in m_triangleIndex. With no local shape
        // info, -1 tells Resolve that there is no child.
        const int child = rr.m_localShapeInfo ? rr.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = WorldImpl::Resolve(rr.m_collisionObject, child);
        // Returning the fraction unchanged skips this collider without shortening the ray, so one
        // that the filter refuses cannot hide a wanted one behind it.
        if (!c || !PassesQuery(*c, mask, qti)) return m_closestHitFraction;
        // A normal is a direction, so only the object's rotation applies to it, not its position.
        const btVector3 n = normalInWorldSpace ? rr.m_hitNormalLocal
                                               : rr.m_collisionObject->getWorldTransform().getBasis() * rr.m_hitNormalLocal;
        const float f = rr.m_hitFraction;
        // The fraction runs from 0 to 1 along the ray: 0.25 of a 40 m ray is a hit at 10 m.
        sink.Add(MakeHit(c, FromBt(from.lerp(to, f)), FromBt(n), f * length));
        // When collecting all, the ray keeps its full length so that farther colliders are still
        // reported. In nearest mode the fraction shrinks below and Bullet can skip what lies
        // beyond it.
        if (sink.all) return m_closestHitFraction;
        m_closestHitFraction = f;
        m_collisionObject = rr.m_collisionObject;
        return f;
    }
};

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    float length = 0;
    int mask = 0;
    QueryTriggerInteraction qti{};
    HitSink sink;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return WantObject(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, HitsTriggers(qti));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& cr, bool normalInWorldSpace) override {
        // What the sphere already overlaps at its start is not a hit.
        if (cr.m_hitFraction <= 0.0f) return m_closestHitFraction;
        const int child = cr.m_localShapeInfo ? cr.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = WorldImpl::Resolve(cr.m_hitCollisionObject, child);
        if (!c || !PassesQuery(*c, mask, qti)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? cr.m_hitNormalLocal
                                : cr.m_hitCollisionObject->getWorldTransform().getBasis() * cr.m_hitNormalLocal;
        // Despite its name, m_hitPointLocal is in world space for a convex sweep, so it needs no
        // transform. The distance is how far the sphere's centre travelled, not how far the hit
        // point is from the origin: fraction 0.5 of a 10 m sweep gives 5 m.
        sink.Add(MakeHit(c, FromBt(cr.m_hitPointLocal), FromBt(n), cr.m_hitFraction * length));
        if (sink.all) return m_closestHitFraction;
        m_closestHitFraction = cr.m_hitFraction;
        return cr.m_hitFraction;
    }
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    int mask = 0;
    QueryTriggerInteraction qti{};
    std::vector<Collider*> found;
    std::set<Collider*> seen;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return WantObject(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, HitsTriggers(qti));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet can also report points that are near but still apart. A positive distance is such
        // a gap; zero, just touching, counts as overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // Bullet may pass the probe as either side, so the other object and its child index must
        // be taken from the same side.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = WorldImpl::Resolve(other, probeFirst ? index1 : index0);
        // One collider can yield several contact points. The set lets the first through, and the
        // vector keeps the order of discovery, which a set of pointers would not.
        if (c && PassesQuery(*c, mask, qti) && seen.insert(c).second) found.push_back(c);
        return 0;
    }
};

/// Checks a query's ray; fills the unit direction and the usable length.
bool CheckRay(const char* what, const Vector3& origin, const Vector3& dir, float maxDistance, Vector3& unit,
              float& length) {
    if (!FiniteAll(origin) || !FiniteAll(dir) || std::isnan(maxDistance))
        return Log::Fail(false, "Physics.{0}: refused a non-finite origin, direction or distance", what);
    unit = Vec3::Normalized(dir);
    // A normalized vector has a squared length near 1, so a result below 0.5 means there was no
    // direction to normalize.
    if (Vec3::SqrMagnitude(unit) < 0.5f) return Log::Fail(false, "Physics.{0}: refused a zero-length direction", what);
    // Infinity becomes 10000 m, while 25 m stays 25 m. A zero or negative distance then fails
    // quietly as a miss, without a log line.
    length = std::min(maxDistance, Physics::MaxQueryDistance);
    return length > 0.0f;
}

void SortByDistance(std::vector<RaycastHit>& hits) {
    // The stable sort keeps hits at equal distance in the order they were reported, so ties do not
    // reorder between equal runs.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

}  // namespace

// Expects `out` to be empty on entry: entries already there would compete with new hits and make a
// miss return true.
bool WorldImpl::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, int mask,
                        QueryTriggerInteraction qti, std::vector<RaycastHit>& out, bool all) {
    Vector3 unit;
    float length;
    if (!CheckRay("Raycast", origin, dir, maxDistance, unit, length)) return false;
    // Moved transforms must reach Bullet first, or the ray would test old poses. Refused rays
    // return before this cost.
    Sync();
    RayCallback cb;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + unit * length);
    cb.length = length;
    cb.mask = mask;
    // UseGlobal has to be resolved here, because HitsTriggers accepts nothing but Collide and
    // would treat it as Ignore.
    cb.qti = ResolveTriggers(qti);
    cb.sink = {all, &out};
    _world->rayTest(cb.from, cb.to, cb);
    if (all) SortByDistance(out);
    return !out.empty();
}

bool WorldImpl::SphereCast(const Vector3& origin, float radius, const Vector3& dir, float maxDistance, int mask,
                           QueryTriggerInteraction qti, std::vector<RaycastHit>& out, bool all) {
    Vector3 unit;
    float length;
    if (!std::isfinite(radius) || radius < 0.0f)
        return Log::Fail(false, "Physics.SphereCast: refused a negative or non-finite radius");
    if (!CheckRay("SphereCast", origin, dir, maxDistance, unit, length)) return false;
    Sync();
    // A radius of 0 is allowed and swept as a 0.1 mm sphere, so the shape never degenerates to a
    // point.
    btSphereShape sphere(std::max(radius, 1e-4f));
    SweepCallback cb;
    cb.length = length;
    cb.mask = mask;
    cb.qti = ResolveTriggers(qti);
    cb.sink = {all, &out};
    // Both ends have the same rotation, so the sweep is a pure translation.
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
    _world->convexSweepTest(&sphere, from, to, cb, 0.0f);
    if (all) SortByDistance(out);
    return !out.empty();
}

std::vector<Collider*> WorldImpl::OverlapSphere(const Vector3& p, float radius, int mask, QueryTriggerInteraction qti) {
    if (!FiniteAll(p) || !std::isfinite(radius) || radius < 0.0f) {
        Log::Error("Physics.OverlapSphere: refused a non-finite position or a negative radius");
        return {};
    }
    Sync();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is a temporary object that is never added to the world. It and its shape live on
    // the stack, which is enough because contactTest finishes before they go.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(p)));
    OverlapCallback cb;
    cb.probe = &probe;
    cb.mask = mask;
    cb.qti = ResolveTriggers(qti);
    _world->contactTest(&probe, cb);
    return cb.found;
}

}  // namespace engine::physics_detail
