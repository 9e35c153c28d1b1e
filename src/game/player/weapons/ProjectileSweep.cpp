/*
 * Looks ahead of a shot with one ray and reports the first collider that may stop it; the two
 * parent walks answer whose object was met.
 */
#include "game/player/weapons/ProjectileSweep.h"

#include "engine/physics/Physics.h"

namespace game {

bool HasTagInParents(const engine::GameObject* object, std::string_view tag) {
    for (const engine::GameObject* o = object; o; o = o->Parent())
        if (o->CompareTag(tag)) return true;
    return false;
}

bool IsPartOf(const engine::GameObject* object, const engine::GameObject* owner) {
    if (!owner) return false;
    for (const engine::GameObject* o = object; o; o = o->Parent())
        if (o == owner) return true;
    return false;
}

bool SweepAhead(const engine::Vector3& from, const engine::Vector3& velocity, float dt, float radius,
                const engine::Collider* own, const engine::GameObject* shooter, ProjectileContact& out) {
    const float speed = engine::Vec3::Magnitude(velocity);
    // Written as negated comparisons so that a NaN speed or step also returns false, before the
    // division.
    if (!(speed > 1e-4f) || !(dt > 0.0f)) return false;
    const engine::Vector3 dir = velocity / speed;
    // At 22 m/s, a 0.02 s step and radius 0.1 the ray reaches 0.54 m.
    const auto hits = engine::Physics::RaycastAll(from, dir, speed * dt + radius, engine::Physics::DefaultRaycastLayers,
                                                  engine::QueryTriggerInteraction::Ignore);
    for (const engine::RaycastHit& h : hits) {  // nearest first
        engine::Collider* c = h.collider;
        if (!c || c == own || c->IsTrigger()) continue;
        // Honours pairs set through IgnoreCollision, which a ray by itself knows nothing about.
        if (own && engine::Physics::GetIgnoreCollision(*own, *c)) continue;
        if (IsPartOf(c->GetGameObject(), shooter)) continue;
        out.collider = c;
        out.gameObject = c->GetGameObject();
        out.point = h.point;
        out.normal = h.normal;
        return true;
    }
    // `out` is left untouched when nothing blocks the way.
    return false;
}

}  // namespace game
