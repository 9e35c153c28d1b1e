#pragma once
/// A wheeled vehicle on the Rigidbody of its object: each wheel is a ray cast
/// down from its mount point with a spring and damper, tyre friction and an
/// engine and brake force (Bullet's raycast vehicle). The body's own colliders
/// are the chassis; the wheels are not colliders. Wheel mounts and directions
/// are in the object's local space; the body's centre of mass is taken into
/// account. Rays skip triggers, character capsules, the chassis itself and the
/// layers the chassis does not collide with.
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace physics_detail {
class WorldImpl;
struct VehicleState;
}  // namespace physics_detail

/// One wheel's build settings.
struct WheelSettings {
    /// Where the suspension is mounted, object space.
    Vector3 mount{0};
    float radius = 0.4f;
    /// Spring length at rest, metres.
    float suspensionRestLength = 0.35f;
    /// The steering turns this wheel.
    bool steered = false;
    /// The engine drives this wheel.
    bool driven = false;
};

/// Suspension and tyre settings shared by every wheel.
struct SuspensionSettings {
    float stiffness = 30.0f;
    float compressionDamping = 2.4f;
    float relaxationDamping = 3.0f;
    float maxTravelCm = 40.0f;
    /// Tyre grip (higher is stickier).
    float frictionSlip = 3.0f;
    /// Less than 1 keeps side forces low on the chassis (fewer roll-overs).
    float rollInfluence = 0.1f;
};

class Vehicle final : public Component {
public:
    Vehicle();
    ~Vehicle() override;

    /// Adds a wheel (rebuilds the vehicle at the next physics step).
    void AddWheel(const WheelSettings& wheel);
    int WheelCount() const { return int(_wheels.size()); }
    void SetSuspension(const SuspensionSettings& settings);
    const SuspensionSettings& Suspension() const { return _suspension; }

    /// Engine force at full throttle (newtons per driven wheel), brake force at a full
    /// brake (per wheel) and the steering lock (degrees).
    float maxEngineForce = 2400.0f;
    float maxBrakeForce = 120.0f;
    float maxSteerDegrees = 30.0f;
    /// Forward speed (m/s) above which full steering is reduced to half (arcade feel).
    float steerFadeSpeed = 18.0f;

    /// Driver input: throttle -1 (reverse) .. 1, steering -1 (left) .. 1 (right),
    /// brake 0..1. Clamped; non-finite values read as 0. Wakes the body when nonzero.
    void SetInput(float throttle, float steer, float brake);
    float Throttle() const { return _throttle; }
    float Steer() const { return _steer; }
    float Brake() const { return _brake; }

    /// Speed along the vehicle's forward axis, m/s (negative backwards); 0 while not built.
    float ForwardSpeed() const;
    /// The wheel's ray touches the ground (false for a bad index or while not built).
    bool WheelOnGround(int index) const;
    /// Centre of the wheel, world space (the mount point while not built).
    Vector3 WheelPosition(int index) const;
    /// The vehicle is in the physics world (its body is there and it has wheels).
    bool Built() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::WorldImpl;
    std::vector<WheelSettings> _wheels;
    SuspensionSettings _suspension;
    float _throttle = 0, _steer = 0, _brake = 0;
    bool _dirty = true;
    physics_detail::VehicleState* _state = nullptr;  // owned; live while registered
};

}  // namespace engine
