#pragma once
/// The capsule character controller: an upright capsule that moves only by
/// Move / SimpleMove, sliding along what it meets, stepping up ledges no
/// higher than `stepOffset` and refusing slopes steeper than `slopeLimit`. It
/// is a collider itself (queries and triggers see it); dynamic bodies bump
/// into it but never push it. Disabling it takes its capsule out of the world,
/// so a teleport is: disable, set the position, enable.
#include "engine/physics/Collider.h"

namespace engine {

class CharacterController final : public Collider {
public:
    CharacterController() : Collider(ShapeType::Controller) {}

    /// Full height including the caps, metres (>= 2 × radius is kept).
    float Height() const { return _height; }
    void SetHeight(float h);
    float Radius() const { return _radius; }
    void SetRadius(float r);
    /// Capsule centre in local space.
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& c);
    /// Gap kept between the capsule and what it touches, metres.
    float SkinWidth() const { return _skinWidth; }
    void SetSkinWidth(float w);
    /// Highest ledge climbed without jumping, metres.
    float StepOffset() const { return _stepOffset; }
    void SetStepOffset(float s);
    /// Steepest walkable slope, degrees from horizontal.
    float SlopeLimit() const { return _slopeLimit; }
    void SetSlopeLimit(float degrees);
    /// Moves shorter than this are ignored, metres.
    float MinMoveDistance() const { return _minMoveDistance; }
    void SetMinMoveDistance(float d);

    /// Moves by `motion` (world metres) with collide-and-slide; delivers
    /// OnControllerColliderHit to this object's components for what it touched.
    /// Returns CollisionFlags bits. Refused (logs, returns 0) for non-finite motion
    /// or when the controller is disabled.
    uint32_t Move(const Vector3& motion);
    /// Moves horizontally at `speed` (m/s, y ignored) for this frame, with gravity.
    /// Returns whether the controller is grounded.
    bool SimpleMove(const Vector3& speed);

    /// Whether the last Move touched ground below.
    bool IsGrounded() const { return _grounded; }
    /// Flags of the last Move.
    uint32_t LastCollisionFlags() const { return _flags; }
    /// Actual displacement of the last Move divided by the frame time, m/s.
    const Vector3& Velocity() const { return _velocity; }

    /// World centre of the capsule, and its scaled radius and height.
    Vector3 WorldCenter() const;
    float ScaledRadius() const;
    float ScaledHeight() const;

protected:
    void OnEnable() override;

private:
    float _height = 2.0f;
    float _radius = 0.5f;
    Vector3 _center{0};
    float _skinWidth = 0.08f;
    float _stepOffset = 0.3f;
    float _slopeLimit = 45.0f;
    float _minMoveDistance = 0.001f;
    bool _grounded = false;
    uint32_t _flags = 0;
    Vector3 _velocity{0};
    float _fallSpeed = 0.0f;
};

}  // namespace engine
