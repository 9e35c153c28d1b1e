/*
 * Advances the damped springs that smooth the first-person offsets, and builds the default feel
 * that supplies their curves, multipliers and spring settings. One builder fills a stance from an
 * offset and two scales, and the preset calls it for four stances each of the weapon and the
 * camera. The preset is built once and then shared read-only, so a change to the builder reaches
 * every stance.
 */
#include "game/player/rig/MotionData.h"

namespace game {

// `speed` stretches the time simulated, not the forces: a frame of 1/60 s at speed 1 takes about
// four sub-steps of 1/240 s, and at speed 2 about eight. The last sub-step takes whatever is left,
// so the whole frame is used. A zero or negative time leaves the value and velocity as they were.
engine::Vector3 DampedSpring::Evaluate(const SpringSettings& s, float dt) {
    // Semi-implicit Euler in short sub-steps stays stable for stiff settings.
    float remaining = std::max(0.0f, dt * s.speed);
    // Keeps a zero or negative mass from dividing by zero or turning the force around.
    const float mass = std::max(s.mass, 1e-3f);
    while (remaining > 0.0f) {
        const float h = std::min(remaining, 1.0f / 240.0f);
        const engine::Vector3 force = (_target - _value) * s.stiffness - _velocity * s.damping;
        // The velocity has to change before the value that uses it; the other order would be
        // explicit Euler, which gains energy and can blow up with stiff springs.
        _velocity += force / mass * h;
        _value += _velocity * h;
        remaining -= h;
    }
    return _value;
}

namespace {

using engine::AnimationCurve;
CurveTriple Triple(AnimationCurve x, AnimationCurve y, AnimationCurve z) { return {std::move(x), std::move(y), std::move(z)}; }

// `swayScale` scales only the look sway, while `bobScale` scales the movement sway and the jump,
// fall and landing curves. The offset is taken unscaled.
FeelState State(engine::Vector3 loc, engine::Vector3 rot, float swayScale, float bobScale) {
    FeelState s;
    s.offset.offsetLocation = loc;
    s.offset.offsetRotation = rot;
    s.offset.springSettingsLocation = {18, 160, 1, 1};
    s.offset.springSettingsRotation = {18, 160, 1, 1};
    // Look sway: the item lags behind turning.
    s.swayData.look.horizontal.locationMultiplier = 0.02f * swayScale;
    s.swayData.look.horizontal.locationCurves = Triple(AnimationCurve::Linear(-1, 1, 1, -1), {}, {});
    s.swayData.look.horizontal.rotationMultiplier = 4.0f * swayScale;
    s.swayData.look.horizontal.rotationCurves = Triple({}, AnimationCurve::Linear(-1, 1, 1, -1), AnimationCurve::Linear(-1, 1, 1, -1));
    s.swayData.look.vertical.locationMultiplier = 0.02f * swayScale;
    s.swayData.look.vertical.locationCurves = Triple({}, AnimationCurve::Linear(-1, 1, 1, -1), {});
    s.swayData.look.vertical.rotationMultiplier = 3.0f * swayScale;
    s.swayData.look.vertical.rotationCurves = Triple(AnimationCurve::Linear(-1, 1, 1, -1), {}, {});
    s.swayData.movement.horizontal.locationMultiplier = 0.015f * bobScale;
    s.swayData.movement.horizontal.locationCurves = Triple(AnimationCurve::Linear(-1, 1, 1, -1), {}, {});
    s.swayData.movement.horizontal.rotationMultiplier = 3.0f * bobScale;
    s.swayData.movement.horizontal.rotationCurves = Triple({}, {}, AnimationCurve::Linear(-1, 1, 1, -1));
    s.swayData.movement.vertical.locationMultiplier = 0.01f * bobScale;
    s.swayData.movement.vertical.locationCurves = Triple({}, {}, AnimationCurve::Linear(-1, 1, 1, -1));
    s.swayData.springSettings = {12, 90, 1, 1};
    // Jumps lift the item and land with a dip.
    s.jumpingCurves.valid = true;
    s.jumpingCurves.locationMultiplier = 0.04f * bobScale;
    s.jumpingCurves.locationCurves = Triple({}, AnimationCurve::EaseInOut(0, 0, 0.3f, -1), {});
    s.jumpingCurves.rotationMultiplier = 4.0f * bobScale;
    s.jumpingCurves.rotationCurves = Triple(AnimationCurve::EaseInOut(0, 0, 0.3f, -1), {}, {});
    s.jumpingCurves.locationSpring = s.jumpingCurves.rotationSpring = {14, 120, 1, 1};
    // Copies the multipliers, springs and valid flag too, so the jump curves must be complete by
    // here; only the two curve sets are then replaced.
    s.fallingCurves = s.jumpingCurves;
    s.fallingCurves.locationCurves = Triple({}, AnimationCurve::EaseInOut(0, -1, 0.5f, 0.5f), {});
    s.fallingCurves.rotationCurves = Triple(AnimationCurve::EaseInOut(0, -1, 0.5f, 0.5f), {}, {});
    s.landingCurves.valid = true;
    s.landingCurves.locationMultiplier = 0.05f * bobScale;
    // The dip is deepest 0.08 s after touchdown and over at 0.4 s. With a `bobScale` of 0.3 its
    // lowest target is -1 * 0.05 * 0.3 = -0.015.
    s.landingCurves.locationCurves = Triple({}, AnimationCurve(std::vector<engine::Keyframe>{{0, 0, 0, 0}, {0.08f, -1, 0, 0}, {0.4f, 0, 0, 0}}), {});
    s.landingCurves.rotationMultiplier = 3.0f * bobScale;
    s.landingCurves.rotationCurves = Triple(AnimationCurve(std::vector<engine::Keyframe>{{0, 0, 0, 0}, {0.08f, 1, 0, 0}, {0.4f, 0, 0, 0}}), {}, {});
    s.landingCurves.locationSpring = s.landingCurves.rotationSpring = {14, 140, 1, 1};
    return s;
}

}  // namespace

// The static lives until the program ends, so motions may hold pointers into it and compare them
// by address.
const FeelPreset& FeelPreset::Default() {
    static const FeelPreset preset = [] {
        FeelPreset p;
        p.itemFeel.standing = State({0, 0, 0}, {0, 0, 0}, 1.0f, 1.0f);
        p.itemFeel.crouching = State({0.02f, -0.03f, 0}, {0, 0, -4}, 1.0f, 0.8f);
        p.itemFeel.aiming = State({0, 0, 0}, {0, 0, 0}, 0.25f, 0.3f);
        p.itemFeel.running = State({-0.04f, -0.05f, -0.03f}, {10, -25, 12}, 1.2f, 2.0f);
        // A sway scale of zero gives the camera no look sway; it reacts only to movement, jumps,
        // falls and landings.
        p.cameraFeel.standing = State({0, 0, 0}, {0, 0, 0}, 0.0f, 0.3f);
        p.cameraFeel.crouching = State({0, 0, 0}, {0, 0, 0}, 0.0f, 0.3f);
        p.cameraFeel.aiming = State({0, 0, 0}, {0, 0, 0}, 0.0f, 0.1f);
        p.cameraFeel.running = State({0, 0, 0}, {0, 0, 0}, 0.0f, 0.6f);
        return p;
    }();
    return preset;
}

}  // namespace game
