#pragma once
/// A rigid body: makes its object (and the colliders on it and its children,
/// up to the next Rigidbody) move under forces and gravity. Poses are written
/// back to the transform after each fixed step. Moving the transform by hand
/// teleports the body. All inputs are checked: non-finite values are refused
/// with one log line.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace physics_detail {
struct BodyRecord;
class WorldImpl;
}  // namespace physics_detail

class Rigidbody final : public Component {
public:
    /// Kilograms, > 0.
    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    /// A kinematic body is moved only by its transform and MovePosition/MoveRotation;
    /// it pushes dynamic bodies and is not pushed. May be toggled at any time;
    /// the body stays where it is.
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);

    /// Linear velocity of the centre of mass, m/s (world).
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    /// Angular velocity, radians/s (world).
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    /// Linear damping per second (velocity *= 1 - drag × dt each step), >= 0.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Force at a world point (adds torque about the centre of mass).
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// A blast at `position`: outside `radius` nothing; inside, `force` × (1 − d / radius)
    /// with d the distance from `position` to the centre of mass (radius 0: no falloff).
    /// The push points from `position` moved down by `upwardsModifier` to the centre of mass.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    /// Moves to a world position / rotation at the next fixed step (kinematic
    /// bodies get the velocity that reaches it).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    /// RigidbodyConstraints bits.
    uint32_t Constraints() const { return _constraints; }
    void SetConstraints(uint32_t constraints);
    bool FreezeRotation() const { return (_constraints & engine::FreezeRotation) == engine::FreezeRotation; }
    void SetFreezeRotation(bool freeze);

    /// Centre of mass in the object's local space (rotation only, unscaled).
    /// Computed from the colliders until set.
    Vector3 CenterOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 WorldCenterOfMass() const;

    CollisionDetectionMode GetCollisionDetectionMode() const { return _detection; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::WorldImpl;
    void Refresh();
    float _mass = 1.0f;
    bool _useGravity = true;
    bool _isKinematic = false;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    uint32_t _constraints = 0;
    bool _customCenterOfMass = false;
    Vector3 _centerOfMass{0};
    CollisionDetectionMode _detection = CollisionDetectionMode::Discrete;
    physics_detail::BodyRecord* _body = nullptr;
};

}  // namespace engine
