#pragma once
/// The physics module: rigid bodies, colliders and triggers, queries, the
/// capsule character controller, joints and wheeled vehicles, on Bullet. Include this header.
///
/// `Physics` reaches the current scene's world: its settings (layer collision
/// matrix, whether queries hit triggers, gravity) and its queries. The settings
/// belong to the world, so a new scene starts with every layer colliding and
/// queries hitting triggers.
/// Layer masks are bit masks over the 32 object layers. Directions need not be
/// unit length but must not be zero; bad input (non-finite values, zero
/// directions, negative radii) logs one line and returns an empty result.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Vehicle.h"

namespace engine {

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 2;
    /// Every layer but "Ignore Raycast".
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr int AllLayers = ~0;
    /// Queries with an infinite (or larger) distance are cut to this many metres.
    static constexpr float MaxQueryDistance = 10000.0f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// Whether queries with QueryTriggerInteraction::UseGlobal see triggers (current world).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    /// The current world's layer collision matrix (symmetric). Out-of-range layers
    /// log and change nothing; existing bodies follow a change.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    /// Per-pair ignore, in the colliders' world.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);

    /// Gravity of the current scene's world.
    static Vector3 Gravity();
    static void SetGravity(const Vector3& g);
    static void SyncTransforms();

    /// Nearest hit along the ray (origin + direction × t, 0 <= t <= maxDistance).
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    /// Every collider along the ray, nearest first (one hit per collider).
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    /// A ray from start to end.
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    /// A sphere of `radius` swept along the ray; colliders the sphere already
    /// overlaps at the origin are not reported. `hit.point` is on the surface hit.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = Infinity,
                                                 int layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    /// Every collider touching or inside the sphere (each once).
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& position, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
