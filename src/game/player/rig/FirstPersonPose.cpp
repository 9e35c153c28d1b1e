/*
 * Poses the weapon and both hands in code from the state each animator layer is in, without
 * animation clips for the movement. LateUpdate starts from the hip or aimed position, adds the
 * offsets of walking, firing, reloading, holstering and the left arm in turn, then writes the
 * holder and places the hands from the same result. The pose is rebuilt from constants on each
 * call, so nothing accumulates and a state that ends leaves no trace.
 */
#include "game/player/rig/FirstPersonPose.h"

#include "engine/anim/Animation.h"
#include "game/player/Character.h"
#include "game/player/rig/MotionData.h"

namespace game {
namespace {

using engine::Vector3;

// The default hash of 0 stands for a layer with nothing to pose, so the comparisons with state
// hashes fall through.
struct LayerPose {
    int hash = 0;
    float t = 0.0f;  // 0..1 in the current pass
};

LayerPose Read(engine::Animator& a, int layer) {
    if (layer < 0) return {};
    // During a transition the incoming state is read, so its pose starts at once and the outgoing
    // one is dropped without a blend.
    engine::AnimatorStateInfo s = a.IsInTransition(layer) ? a.GetNextAnimatorStateInfo(layer) : a.GetCurrentAnimatorStateInfo(layer);
    if (!s.Valid()) return {};
    // A looping state keeps only the fraction, so 2.25 gives 0.25, while a one-shot state holds
    // its end, so 1.3 gives 1.
    const float t = s.loop ? s.normalizedTime - std::floor(s.normalizedTime) : engine::Mathf::Clamp01(s.normalizedTime);
    return {s.shortNameHash, t};
}

int H(const char* n) { return engine::Animator::StringToHash(n); }

float Bump(float t) { return std::sin(engine::Mathf::PI * engine::Mathf::Clamp01(t)); }

}  // namespace

void FirstPersonPose::LateUpdate() {
    engine::Animator* a = animator.Get();
    engine::Transform* holder = weaponHolder.Get();
    if (!a || !holder || !a->Controller() || a->Controller()->Empty()) return;
    static const int fire = H("Fire"), fireEmpty = H("Fire Empty"), reload = H("Reload"), reloadEmpty = H("Reload Empty"),
                     reloadOpen = H("Reload Open"), reloadInsert = H("Reload Insert"), reloadClose = H("Reload Close"),
                     inspect = H("Inspect"), bolt = H("Bolt"), holster = H("Holster"), holsteredS = H("Holstered"),
                     unholster = H("Unholster"), grenade = H("Grenade Throw"), knife = H("Knife Attack"), walk = H("Walk"),
                     run = H("Run"), aimingF = H("Aiming"), actionAlpha = H("Alpha Action Offset");

    // Layer indices are looked up by name only when the controller changes.
    if (a->Controller() != _layersOf) {
        _layersOf = a->Controller();
        _overlay = a->GetLayerIndex("Layer Overlay");
        _actions = a->GetLayerIndex("Layer Actions");
        _holster = a->GetLayerIndex("Layer Holster");
        _armLeft = a->GetLayerIndex("Layer Actions Arm Left");
    }
    const float aimT = a->HasParameter(aimingF) ? engine::Mathf::Clamp01(a->GetFloat(aimingF)) : 0.0f;
    // A weapon with a sight replaces the fixed aim position by the negated sight offset: a rear
    // sight at (0, 0.05, 0.1) puts the holder at y -0.05, so the sight lands on the view's centre
    // line at sightDistance.
    Vector3 aimed = aimLocation;
    if (const Character* c = character.Get())
        if (const Weapon* w = c->GetEquippedWeapon())
            if (const auto* item = w->GetComponent<ItemAnimationData>(); item && item->hasSight)
                aimed = Vector3(-item->sightLocation.x, -item->sightLocation.y, sightDistance - item->sightLocation.z);
    Vector3 pos = engine::Vec3::Lerp(hipLocation, aimed, aimT);
    Vector3 rot(0);
    Vector3 left(0), right(0);

    const LayerPose base = Read(*a, 0);
    if (base.hash == walk || base.hash == run) {
        const float amp = base.hash == run ? 0.022f : 0.01f;
        const float phase = base.t * 2.0f * engine::Mathf::PI;
        // One sideways swing per loop against two dips, because of the absolute cosine. Full aim
        // leaves a fifth of it: the run's 0.022 shrinks to about 0.0044.
        pos += Vector3(std::sin(phase) * amp, -std::fabs(std::cos(phase)) * amp, 0) * (1.0f - aimT * 0.8f);
    }

    const LayerPose overlay = Read(*a, _overlay);
    if (overlay.hash == fire) {
        // The kick is strongest on the first frame and fades with the square: halfway through, a
        // quarter is left, about 1.75 of the 7 degrees.
        const float k = (1.0f - overlay.t) * (1.0f - overlay.t);
        pos.z -= 0.045f * k;
        rot.x -= 7.0f * k;
    } else if (overlay.hash == fireEmpty) {
        rot.x -= 1.5f * Bump(overlay.t);
    }

    float action = 0.0f;
    const LayerPose act = Read(*a, _actions);
    if (act.hash == reload || act.hash == reloadEmpty || act.hash == reloadOpen || act.hash == reloadInsert ||
        act.hash == reloadClose) {
        // A round-by-round reload joins up without a jump: opening raises the tilt from 0 to 1,
        // each insert holds it at 1 and closing brings it back to 0. A magazine reload rises and
        // falls within one state.
        action = act.hash == reloadInsert ? 1.0f : act.hash == reloadOpen ? act.t : act.hash == reloadClose ? 1.0f - act.t
                                                                                                           : Bump(act.t);
        rot += Vector3(12.0f, -10.0f, 38.0f) * action;
        pos += Vector3(-0.04f, 0.02f, -0.03f) * action;
        // The free hand goes down to the magazine well and back.
        const float swap = act.hash == reloadInsert ? Bump(act.t) : Bump((act.t - 0.2f) / 0.5f);
        left += Vector3(0.0f, -0.14f, -0.06f) * swap;
    } else if (act.hash == inspect) {
        action = Bump(act.t);
        // The yaw makes two swings, with peaks near a quarter and three quarters and a return to 0
        // at the middle, all under the single swell of `action`.
        rot += Vector3(-10.0f, 55.0f * Bump(act.t * 2.0f - (act.t > 0.5f ? 1.0f : 0.0f)), 25.0f) * action;
    } else if (act.hash == bolt) {
        action = Bump(act.t) * 0.6f;
        right += Vector3(0.03f, 0.02f, -0.09f) * Bump(act.t);
        rot.z += 10.0f * Bump(act.t);
    }
    // Written on each pass, also as 0, so the parameter falls back when the action ends.
    if (a->HasParameter(actionAlpha)) a->SetFloat(actionAlpha, action);

    const LayerPose hol = Read(*a, _holster);
    float down = 0.0f;
    if (hol.hash == holster) down = hol.t;
    else if (hol.hash == holsteredS) down = 1.0f;
    else if (hol.hash == unholster) down = 1.0f - hol.t;
    // The three holster states meet at their ends, 0 to 1, 1, then 1 to 0. Halfway the weapon is
    // 0.175 lower and tipped by 22.5 degrees.
    pos.y -= 0.35f * down;
    rot.x += 45.0f * down;

    const LayerPose armL = Read(*a, _armLeft);
    if (armL.hash == grenade) {
        const float k = Bump(armL.t);
        // Up to 0.4 the hand draws back by up to half the throw's reach, then it switches to the
        // forward throw.
        left += Vector3(-0.05f, 0.18f * k, 0.25f * (armL.t > 0.4f ? k : -k * 0.5f));
        rot += Vector3(20.0f, 0, -15.0f) * k;
        pos.y -= 0.08f * k;
    } else if (armL.hash == knife) {
        const float k = Bump(armL.t);
        left += Vector3(0.12f, 0.05f, 0.3f) * k;
        pos.y -= 0.06f * k;
    }

    holder->SetLocalPosition(pos);
    holder->SetLocalEulerAngles(rot);
    // Hands follow the weapon: the right on the grip, the left on the fore-end.
    const engine::Quaternion q = engine::Quat::Euler(rot);
    if (engine::Transform* r = handRight.Get()) {
        // The grip offset is turned with the weapon, but `right` is added unturned, in the space
        // of Pose. This works because the holder and the hands are siblings under Pose and share
        // its coordinates.
        r->SetLocalPosition(pos + q * Vector3(0.0f, -0.08f, 0.02f) + right);
        r->SetLocalRotation(q);
    }
    if (engine::Transform* l = handLeft.Get()) {
        l->SetLocalPosition(pos + q * Vector3(-0.02f, -0.06f, 0.3f) + left);
        l->SetLocalRotation(q * engine::Quat::Euler(0.0f, 20.0f, 0.0f));
    }
}

}  // namespace game
