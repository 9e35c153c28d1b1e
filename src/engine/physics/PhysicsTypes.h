#pragma once
/// Plain value types of the physics module: force modes, query options, hit
/// and contact records, materials. Pointers inside hit and contact records are
/// valid only during the call that hands them out.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;
class CharacterController;

/// How AddForce and friends interpret their vector.
enum class ForceMode : uint8_t {
    Force,           ///< newtons, applied over the next step (mass matters)
    Acceleration,    ///< m/s², over the next step (mass ignored)
    Impulse,         ///< N·s, at once (mass matters)
    VelocityChange,  ///< m/s, at once (mass ignored)
};

/// Collision detection of a fast body.
enum class CollisionDetectionMode : uint8_t {
    Discrete,
    Continuous,             ///< swept-sphere CCD against everything
    ContinuousDynamic,      ///< same as Continuous here
    ContinuousSpeculative,  ///< same as Continuous here (Bullet has no speculative contacts)
};

/// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction : uint8_t {
    UseGlobal,  ///< follow the world's choice (Physics::SetQueriesHitTriggers)
    Ignore,
    Collide,
};

/// Bits returned by CharacterController::Move.
enum CollisionFlags : uint32_t {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4,
};

/// Frozen degrees of freedom of a rigid body (bits; world axes).
enum RigidbodyConstraints : uint32_t {
    ConstraintsNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

/// Surface response. Friction and bounciness of two touching colliders are averaged.
struct PhysicMaterial {
    float dynamicFriction = 0.6f;  ///< 0..1+
    float staticFriction = 0.6f;   ///< kept for completeness; the solver uses dynamicFriction
    float bounciness = 0.0f;       ///< 0..1
};

/// The result of a ray or sphere cast.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0};
    Vector3 normal{0};   ///< surface normal at the hit, unit length
    float distance = 0;  ///< metres from the origin along the direction
    Rigidbody* rigidbody = nullptr;  ///< the collider's attached body, or nullptr
    Transform* transform = nullptr;  ///< the rigid body's transform, else the collider's
};

/// One contact of a collision, seen from the receiver ("this").
struct ContactPoint {
    Vector3 point{0};
    Vector3 normal{0};     ///< points away from the other collider, toward this one
    float separation = 0;  ///< negative when penetrating, metres
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What OnCollisionEnter/Stay/Exit receive: the other side of the contact.
struct Collision {
    Collider* collider = nullptr;    ///< the other collider
    Rigidbody* rigidbody = nullptr;  ///< the other collider's body, or nullptr
    GameObject* gameObject = nullptr;  ///< the other collider's object
    Transform* transform = nullptr;    ///< the other rigid body's transform, else the collider's
    /// Velocity of the other body minus ours at the moment of contact (m/s).
    Vector3 relativeVelocity{0};
    std::vector<ContactPoint> contacts;  ///< empty on exit
    int ContactCount() const { return int(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[size_t(i)]; }
};

/// What OnControllerColliderHit receives during CharacterController::Move.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector3 point{0};
    Vector3 normal{0};
    Vector3 moveDirection{0};  ///< unit direction of the motion that hit
    float moveLength = 0;      ///< how far the controller went along it before the hit
};

}  // namespace engine
