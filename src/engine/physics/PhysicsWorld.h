#pragma once
/// The scene's physics world (a SceneSystem, created on first use by
/// `scene.System<PhysicsWorld>()` or by any physics component). Each fixed
/// step: moved static and kinematic colliders are pushed to Bullet, one
/// Bullet step of exactly dt runs (no substeps), dynamic poses are written
/// back to their transforms, then trigger and collision messages go out.
/// Same inputs in the same order give the same results.
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace physics_detail {
class WorldImpl;
}

class PhysicsWorld final : public SceneSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    int Order() const override { return SystemOrder::Physics; }
    void FixedStep(float dt) override;

    /// World gravity, m/s² (default (0, -9.81, 0)). Non-finite values are refused.
    Vector3 Gravity() const;
    void SetGravity(const Vector3& g);
    /// Pushes transforms that moved since the last step to Bullet (queries and
    /// controller moves do this themselves).
    void SyncTransforms();
    /// Fixed steps taken so far.
    int64_t StepCount() const;

    // ---- Queries (see Physics for the meaning of each argument) -----------------------------
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 int layerMask, QueryTriggerInteraction qti);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int layerMask, QueryTriggerInteraction qti);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                    float maxDistance, int layerMask, QueryTriggerInteraction qti);
    std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                          float maxDistance, int layerMask, QueryTriggerInteraction qti);
    std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask,
                                         QueryTriggerInteraction qti);

    /// This world's layer collision matrix (symmetric; every pair collides in a new
    /// world). Out-of-range layers log and change nothing. Bodies that already
    /// exist follow a change from the next step or query on.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    /// Whether queries with QueryTriggerInteraction::UseGlobal see triggers (true in a new world).
    bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);

    /// Colliders a and b never touch each other (or again do, with ignore false).
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    physics_detail::WorldImpl& Impl() { return *_impl; }

private:
    std::unique_ptr<physics_detail::WorldImpl> _impl;
};

}  // namespace engine
