/*
 * Turns the player's state into small spring-driven offsets and writes their sum to one transform.
 * In the late update the applier goes through its subscribed motions: each active one first sets
 * its spring targets and settings from the character, the animator and the equipped weapon's data,
 * then its springs advance as the applier reads them. The results, weighted by alpha, are added
 * and applied around a base pose or on top of the current one. Motions join the applier on waking
 * and leave it on destruction.
 */
#include "game/player/rig/Motions.h"

#include "engine/anim/Animation.h"
#include "game/player/Character.h"
#include "game/player/Movement.h"

namespace game {
namespace {

// Caps the length at 1 and leaves shorter input alone: (3, 4) becomes (0.6, 0.8), (0.3, 0.4)
// stays. Zero is not normalized, which would divide by zero.
engine::Vector2 Unit(engine::Vector2 v) { return glm::length(v) > 1.0f ? glm::normalize(v) : v; }

// Parameter names, hashed once.
const int kRunning = engine::Animator::StringToHash("Running");
const int kAim = engine::Animator::StringToHash("Aim");
const int kCrouching = engine::Animator::StringToHash("Crouching");
const int kAlphaActionOffset = engine::Animator::StringToHash("Alpha Action Offset");
const int kLeaningInput = engine::Animator::StringToHash("Leaning Input");

// A missing animator or parameter reads as false, so a controller without these parameters ends up
// in the standing feel.
bool Bool(engine::Animator* a, int h) { return a && a->HasParameter(h) && a->GetBool(h); }
float Float(engine::Animator* a, int h) { return a && a->HasParameter(h) ? a->GetFloat(h) : 0.0f; }

}  // namespace

// ---- Motion and applier ------------------------------------------------------------------------------------

void Motion::Awake() {
    if (!character.Get()) character.Reset(GetComponentInParent<Character>(true));
    if (MotionApplier* a = motionApplier.Get()) a->Subscribe(this);
}

void Motion::OnDestroy() {
    if (MotionApplier* a = motionApplier.Get()) a->Unsubscribe(this);
}

// On false the out pointers may be null, so callers return at once. Their springs then keep the
// targets and settings of the last complete tick.
bool Motion::References(Character*& c, engine::Animator*& a, Movement*& m) {
    c = character.Get();
    a = c ? c->characterAnimator.Get() : nullptr;
    m = c ? c->GetMovement() : nullptr;
    if (c && a && m) return true;
    _missingParts.Error("{0}: a motion is missing its character, animator or mover", Name());
    return false;
}

// The order is the priority: with running and aiming both set, running wins. The result points
// into the shared preset, and OffsetMotion relies on that address to recognise the stance.
const FeelState* Motion::CurrentFeelState(engine::Animator* a) const {
    const Feel& feel = FeelPreset::Default().GetFeel(motionType);
    if (Bool(a, kRunning)) return &feel.running;
    if (Bool(a, kAim)) return &feel.aiming;
    if (Bool(a, kCrouching)) return &feel.crouching;
    return &feel.standing;
}

const ItemAnimationData* Motion::ItemData(Character* c) const {
    const Weapon* w = c ? c->GetEquippedWeapon() : nullptr;
    return w ? w->GetComponent<ItemAnimationData>() : nullptr;
}

void MotionApplier::Subscribe(Motion* m) {
    // A motion listed twice would be added twice and have its springs advanced twice per frame.
    for (auto& r : motions)
        if (r.Get() == m) return;
    motions.emplace_back(m);
}

void MotionApplier::Unsubscribe(Motion* m) {
    // Entries whose motion no longer exists are swept out along the way.
    std::erase_if(motions, [m](const engine::Ref<Motion>& r) { return r.Get() == m || !r.Get(); });
}

void MotionApplier::LateUpdate() {
    engine::Vector3 location(0), euler(0);
    for (auto& ref : motions) {
        Motion* m = ref.Get();
        // A disabled motion adds nothing and its springs stand still, so it resumes from the value
        // it had.
        if (!m || !m->IsActiveAndEnabled()) continue;
        // Targets must be set before the getters run, because in SimpleMotion the getters
        // themselves advance the springs by one frame. A second read in the same frame would move
        // them again.
        m->Tick();
        location += m->GetLocation() * m->alpha;
        euler += m->GetEulerAngles() * m->alpha;
    }
    engine::Transform* t = target.Get() ? target.Get() : GetTransform();
    // Override rebuilds the pose from the base each time, so nothing accumulates, and the offset
    // is turned into the base's axes.
    if (applyMode == ApplyMode::Override) {
        t->SetLocalPositionAndRotation(baseLocation + baseRotation * location, baseRotation * engine::Quat::Euler(euler));
    } else {
        // Add starts from the pose already there, so something else has to reset that pose each
        // frame. Otherwise a steady offset of 0.01 would drift to 0.6 after 60 frames.
        t->SetLocalPosition(t->LocalPosition() + location);
        t->SetLocalRotation(t->LocalRotation() * engine::Quat::Euler(euler));
    }
}

// ---- The seven motions ---------------------------------------------------------------------------------------

void SwayMotion::Tick() {
    Character* c;
    engine::Animator* a;
    Movement* m;
    if (!References(c, a, m)) return;
    const FeelState* s = CurrentFeelState(a);
    const engine::Vector2 look = Unit(c->GetInputLook()), move = Unit(c->GetInputMovement());
    const SwayData& d = s->swayData;
    const Weapon* w = c->GetEquippedWeapon();
    const Scope* scope = w ? w->scopeBehaviour.Get() : nullptr;
    // Without a weapon or a scope the sway keeps its full strength.
    const float k = scope ? scope->GetSwayMultiplier() : 1.0f;
    // Each input axis is the time at which its curves are read, from -1 to 1 thanks to Unit. A
    // look of (3, 4) reads the horizontal curves at 0.6 and the vertical ones at 0.8; the movement
    // parts are added before the scope's factor scales the total.
    auto sum = [&](bool rotation) {
        auto part = [&](const SwayDirection& dir, float t) {
            return rotation ? dir.rotationCurves.Evaluate(t) * dir.rotationMultiplier
                            : dir.locationCurves.Evaluate(t) * dir.locationMultiplier;
        };
        return (part(d.look.horizontal, look.x) + part(d.movement.horizontal, move.x) + part(d.look.vertical, look.y) +
                part(d.movement.vertical, move.y)) * k;
    };
    _location.SetTarget(sum(false));
    _rotation.SetTarget(sum(true));
    _locationSettings = _rotationSettings = d.springSettings;
}

void OffsetMotion::Tick() {
    Character* c;
    engine::Animator* a;
    Movement* m;
    if (!References(c, a, m)) return;
    const Feel& feel = FeelPreset::Default().GetFeel(motionType);
    const FeelState* s = CurrentFeelState(a);
    const float act = Float(a, kAlphaActionOffset);
    engine::Vector3 loc = s->offset.offsetLocation, rot = s->offset.offsetRotation;
    if (const ItemAnimationData* item = ItemData(c)) {
        const ItemOffsets& o = item->itemOffsets;
        // Comparing addresses tells which stance was picked, which works as long as Default()
        // hands out the same preset object here and in CurrentFeelState.
        if (s == &feel.running) { loc += o.runningLocation; rot += o.runningRotation; }
        else if (s == &feel.aiming) { loc += o.aimingLocation; rot += o.aimingRotation; }
        else if (s == &feel.crouching) { loc += o.crouchingLocation; rot += o.crouchingRotation; }
        else { loc += o.standingLocation; rot += o.standingRotation; }
        // The action offset fades in on top of the stance: an alpha of 0.5 adds half of it, and a
        // missing parameter adds none.
        loc += o.actionLocation * act;
        rot += o.actionRotation * act;
    }
    // Scope offsets follow the chosen stance, so they are left out while running outranks aiming.
    // They do not depend on the weapon having item data.
    if (s == &feel.aiming) {
        const Weapon* w = c->GetEquippedWeapon();
        if (const Scope* scope = w ? w->scopeBehaviour.Get() : nullptr) {
            loc += scope->GetOffsetAimingLocation();
            rot += scope->GetOffsetAimingRotation();
        }
    }
    _location.SetTarget(loc);
    _rotation.SetTarget(rot);
    _locationSettings = s->offset.springSettingsLocation;
    _rotationSettings = s->offset.springSettingsRotation;
}

void LoweredMotion::Tick() {
    Character* c;
    engine::Animator* a;
    Movement* m;
    if (!References(c, a, m)) return;
    const ItemAnimationData* item = ItemData(c);
    if (!item || !item->hasLowerData) {
        // Zero targets let the offset spring back instead of snapping, using the settings left
        // from the last weapon that had lowering data.
        _location.SetTarget(engine::Vector3(0));
        _rotation.SetTarget(engine::Vector3(0));
        return;
    }
    const bool lowered = c->IsLowered();
    _location.SetTarget(lowered ? item->lowerData.locationOffset : engine::Vector3(0));
    _rotation.SetTarget(lowered ? item->lowerData.rotationOffset : engine::Vector3(0));
    _locationSettings = _rotationSettings = item->lowerData.interpolation;
}

void LeaningMotion::Tick() {
    Character* c;
    engine::Animator* a;
    Movement* m;
    if (!References(c, a, m)) return;
    const ItemAnimationData* item = ItemData(c);
    const ACurves* curves = nullptr;
    if (item) {
        // Aiming is asked of the character here, not of the animator's parameter, and running is
        // not considered.
        const bool aim = c->IsAiming();
        const LeaningData& d = item->leaningData;
        curves = motionType == MotionType::Item ? (aim ? &d.itemAiming : &d.itemStanding)
                                                : (aim ? &d.cameraAiming : &d.cameraStanding);
    }
    if (!curves || !curves->valid) {
        _location.SetTarget(engine::Vector3(0));
        _rotation.SetTarget(engine::Vector3(0));
        return;
    }
    // The leaning input serves as curve time; a missing parameter reads the curves at 0.
    const float t = Float(a, kLeaningInput);
    _location.SetTarget(curves->locationCurves.Evaluate(t) * curves->locationMultiplier);
    _rotation.SetTarget(curves->rotationCurves.Evaluate(t) * curves->rotationMultiplier);
    _locationSettings = curves->locationSpring;
    _rotationSettings = curves->rotationSpring;
}

void RecoilMotion::Tick() {
    Character* c;
    engine::Animator* a;
    Movement* m;
    if (!References(c, a, m)) return;
    const ItemAnimationData* item = ItemData(c);
    if (!item) {
        _location.SetTarget(engine::Vector3(0));
        _rotation.SetTarget(engine::Vector3(0));
        return;
    }
    const RecoilData& r = item->GetRecoil(motionType);
    const bool aim = c->IsAiming();
    const ACurves& curves = aim ? r.aimingState : r.standingState;
    const float mult = aim ? r.aimingStateMultiplier : r.standingStateMultiplier;
    // The shot count is the curve time, so the third shot reads the curves at 3 and the target
    // holds there until the count changes. With a curve value of 2, an aiming multiplier of 0.5
    // and a location multiplier of 1, the target is 1.
    const float n = float(c->GetShotsFired());
    _location.SetTarget(curves.valid ? curves.locationCurves.Evaluate(n) * mult * curves.locationMultiplier : engine::Vector3(0));
    _rotation.SetTarget(curves.valid ? curves.rotationCurves.Evaluate(n) * mult * curves.rotationMultiplier : engine::Vector3(0));
    _locationSettings = curves.locationSpring;
    _rotationSettings = curves.rotationSpring;
}

void JumpMotion::Tick() {
    Character* c;
    engine::Animator* a;
    Movement* m;
    if (!References(c, a, m)) return;
    const FeelState* s = CurrentFeelState(a);
    const ACurves* played = nullptr;
    float t = float(engine::Time::time) - m->GetLastJumpTime();
    if (!m->IsGrounded()) {
        if (m->IsJumping()) {
            // The largest key count among the location curves serves as the jump's length in
            // seconds. With 3 keys, 3.5 s after the jump the falling curves are read at 0.5, so
            // they begin from their start.
            const float length = float(s->jumpingCurves.locationCurves.MaxKeys());
            if (t < length) played = &s->jumpingCurves;
            else { played = &s->fallingCurves; t -= length; }
        } else {
            played = &s->fallingCurves;
        }
    }
    // On the ground nothing is played, so the springs return to zero with the settings they last
    // used.
    if (!played || !played->valid) {
        _location.SetTarget(engine::Vector3(0));
        _rotation.SetTarget(engine::Vector3(0));
        return;
    }
    _location.SetTarget(played->locationCurves.Evaluate(t) * played->locationMultiplier);
    _rotation.SetTarget(played->rotationCurves.Evaluate(t) * played->rotationMultiplier);
    _locationSettings = played->locationSpring;
    _rotationSettings = played->rotationSpring;
}

void LandMotion::Tick() {
    Character* c;
    engine::Animator* a;
    Movement* m;
    if (!References(c, a, m)) return;
    const FeelState* s = CurrentFeelState(a);
    // The mover has already rolled its was-grounded flag this frame: keep our own.
    if (m->IsGrounded() && !_wasGrounded) _landingTime = float(engine::Time::time);
    // Stored after the comparison above, or a landing would go unnoticed. It starts true, so a
    // character that begins on the ground does not play a landing.
    _wasGrounded = m->IsGrounded();
    // Before the first landing the start value of -1000 puts this far along the curves: at time 5
    // it is 1005.
    const float t = float(engine::Time::time) - _landingTime;
    const ACurves& l = s->landingCurves;
    _location.SetTarget(l.valid ? l.locationCurves.Evaluate(t) * l.locationMultiplier : engine::Vector3(0));
    _rotation.SetTarget(l.valid ? l.rotationCurves.Evaluate(t) * l.rotationMultiplier : engine::Vector3(0));
    _locationSettings = l.locationSpring;
    _rotationSettings = l.rotationSpring;
}

}  // namespace game
