#pragma once
/// The data the first-person motions play: damped-spring settings, curve
/// triples, the feel of each stance (standing, crouching, aiming, running) for
/// the camera and the weapon, and the per-weapon item animation data.
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Core.h"

namespace game {

/// How a damped spring follows its target.
struct SpringSettings {
    float damping = 15.0f;
    float stiffness = 150.0f;
    float mass = 1.0f;
    /// Time factor: 2 runs the spring twice as fast.
    float speed = 1.0f;
};

/// A 3D value that follows a target ("end value") like a mass on a damped spring.
class DampedSpring {
public:
    /// Advances one frame of `dt` seconds toward the target and returns the value.
    engine::Vector3 Evaluate(const SpringSettings& s, float dt);
    void SetTarget(const engine::Vector3& target) { _target = target; }
    const engine::Vector3& Target() const { return _target; }
    const engine::Vector3& Value() const { return _value; }

private:
    engine::Vector3 _value{0}, _velocity{0}, _target{0};
};

/// Three curves (x, y, z) evaluated at one time.
struct CurveTriple {
    engine::AnimationCurve x, y, z;
    engine::Vector3 Evaluate(float t) const { return {x.Evaluate(t), y.Evaluate(t), z.Evaluate(t)}; }
    bool Empty() const { return x.Empty() && y.Empty() && z.Empty(); }
    /// Largest number of keys among the three.
    int MaxKeys() const { return std::max({x.Length(), y.Length(), z.Length()}); }
};

/// Location and rotation curves with their multipliers and springs.
struct ACurves {
    float locationMultiplier = 1.0f;
    SpringSettings locationSpring;
    CurveTriple locationCurves;
    float rotationMultiplier = 1.0f;
    SpringSettings rotationSpring;
    CurveTriple rotationCurves;
    bool valid = false;
};

struct FeelStateOffset {
    engine::Vector3 offsetLocation{0};
    SpringSettings springSettingsLocation;
    engine::Vector3 offsetRotation{0};
    SpringSettings springSettingsRotation;
};

struct SwayDirection {
    float locationMultiplier = 1.0f;
    CurveTriple locationCurves;
    float rotationMultiplier = 1.0f;
    CurveTriple rotationCurves;
};
struct SwayType {
    SwayDirection horizontal, vertical;
};
struct SwayData {
    SwayType look, movement;
    SpringSettings springSettings;
};

struct FeelState {
    FeelStateOffset offset;
    SwayData swayData;
    ACurves jumpingCurves, fallingCurves, landingCurves;
};

enum class MotionType { Camera = 0, Item = 1 };

struct Feel {
    FeelState standing, crouching, aiming, running;
};

struct FeelPreset {
    Feel cameraFeel, itemFeel;
    const Feel& GetFeel(MotionType type) const { return type == MotionType::Camera ? cameraFeel : itemFeel; }
    /// The designers' default feel of the first-person rig.
    static const FeelPreset& Default();
};

/// Per-weapon motion data.
struct ItemOffsets {
    engine::Vector3 standingLocation{0}, standingRotation{0}, aimingLocation{0}, aimingRotation{0},
        runningLocation{0}, runningRotation{0}, crouchingLocation{0}, crouchingRotation{0}, actionLocation{0},
        actionRotation{0};
};
struct LowerData {
    SpringSettings interpolation;
    engine::Vector3 locationOffset{0}, rotationOffset{0};
};
struct LeaningData {
    ACurves itemAiming, itemStanding, cameraAiming, cameraStanding;
};
struct RecoilData {
    float standingStateMultiplier = 1.0f;
    ACurves standingState;
    float aimingStateMultiplier = 0.5f;
    ACurves aimingState;
};

/// Sits on a weapon model: its offsets, lowering, leaning and recoil.
class ItemAnimationData final : public engine::Component {
public:
    /// The eye-side point of the sight line (the rear sight's notch or the red dot's frame) in
    /// the weapon's space; aiming brings it onto the view's centre line.
    bool hasSight = false;
    engine::Vector3 sightLocation{0};
    ItemOffsets itemOffsets;
    bool hasLowerData = true;
    LowerData lowerData;
    LeaningData leaningData;
    RecoilData cameraRecoilData, weaponRecoilData;
    const RecoilData& GetRecoil(MotionType t) const { return t == MotionType::Camera ? cameraRecoilData : weaponRecoilData; }
};

}  // namespace game
