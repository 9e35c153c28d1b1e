#pragma once
/// Joints between the Rigidbody on this object and `connectedBody` (or the
/// world when it is empty). Anchor and axis are in this object's local space;
/// the connected side is taken from the bodies' placement when the joint is
/// made. Enough for blocky ragdolls.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace physics_detail {
struct JointRecord;
class WorldImpl;
}  // namespace physics_detail

class Joint : public Component {
public:
    Rigidbody* ConnectedBody() const { return _connected.Get(); }
    void SetConnectedBody(Rigidbody* body);
    const Vector3& Anchor() const { return _anchor; }
    void SetAnchor(const Vector3& local);
    /// Main axis (hinge axis, twist axis), local, normalised on use.
    const Vector3& Axis() const { return _axis; }
    void SetAxis(const Vector3& local);
    /// Whether the two joined bodies collide with each other (default no).
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);

protected:
    Joint() = default;
    void OnEnable() override;
    void OnDisable() override;
    /// Rebuilds the constraint after a setting changed.
    void Changed();

private:
    friend class physics_detail::WorldImpl;
    Ref<Rigidbody> _connected;
    Vector3 _anchor{0};
    Vector3 _axis{1, 0, 0};
    bool _enableCollision = false;
    physics_detail::JointRecord* _record = nullptr;
};

/// Limits of a hinge, degrees.
struct JointLimits {
    float min = 0;
    float max = 0;
};

/// Rotation about one axis, optionally limited.
class HingeJoint final : public Joint {
public:
    bool UseLimits() const { return _useLimits; }
    void SetUseLimits(bool use);
    const JointLimits& Limits() const { return _limits; }
    /// min <= max, each in -180..180 degrees.
    void SetLimits(const JointLimits& limits);

private:
    bool _useLimits = false;
    JointLimits _limits;
};

/// Ball-and-socket with a swing cone and a twist range (a shoulder, a hip).
class CharacterJoint final : public Joint {
public:
    /// Second axis of the cone (local), perpendicular to Axis().
    const Vector3& SwingAxis() const { return _swingAxis; }
    void SetSwingAxis(const Vector3& local);
    /// Twist range about Axis(), degrees (low <= 0 <= high, 0..180 in size).
    float LowTwistLimit() const { return _lowTwist; }
    float HighTwistLimit() const { return _highTwist; }
    void SetTwistLimits(float low, float high);
    /// Cone half-angles about the swing axis and the third axis, degrees 0..180.
    float Swing1Limit() const { return _swing1; }
    float Swing2Limit() const { return _swing2; }
    void SetSwingLimits(float swing1, float swing2);

private:
    Vector3 _swingAxis{0, 1, 0};
    float _lowTwist = -20.0f;
    float _highTwist = 70.0f;
    float _swing1 = 40.0f;
    float _swing2 = 40.0f;
};

}  // namespace engine
