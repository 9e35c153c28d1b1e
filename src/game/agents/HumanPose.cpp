/*
 * Builds a procedural pose for a six-part body each LateUpdate, in layers: idle blended into walk,
 * then the weapon hold, then an override for the animator's current layer-0 state. The result is a
 * set of joint angles that is turned into local transforms only at the end. SetPart must have
 * supplied at least the torso and Awake must have found the Animator, or nothing is written. Apart
 * from these references and pivots, only the stride phase carries over between frames.
 */
#include "game/agents/HumanPose.h"

#include <cmath>
#include <map>

#include "engine/resources/Resources.h"

namespace game {

using namespace engine;

namespace {

/// Joint angles of one frame, degrees about the part's own axes (x: swing forward/back, z: out to the side).
struct Angles {
    Vector3 torso{0}, head{0}, armL{0}, armR{0}, legL{0}, legR{0};
    float bob = 0.0f;  // metres the body rises
};

// Does not clamp t, so callers must keep it within 0 to 1. The result is filled by position and
// must follow the field order of Angles.
Angles Mix(const Angles& a, const Angles& b, float t) {
    auto m = [t](const Vector3& x, const Vector3& y) { return x + (y - x) * t; };
    return {m(a.torso, b.torso), m(a.head, b.head), m(a.armL, b.armL), m(a.armR, b.armR),
            m(a.legL, b.legL),   m(a.legR, b.legR), a.bob + (b.bob - a.bob) * t};
}

// Eases in and out with zero slope at both ends: 0.25 gives about 0.16, and 0.5 gives 0.5.
float Smooth01(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

MeshPtr HumanPartMesh(const std::string& model, HumanPose::PartId part) {
    return Resources::LoadGpuMeshPart(model, HumanPose::PartNames[size_t(part)]);
}

void HumanPose::SetPart(PartId id, Transform* part, const Vector3& pivot) {
    _parts[id] = part;
    _pivots[id] = pivot;
}

void HumanPose::Awake() { _animator = GetComponent<Animator>(); }

void HumanPose::ResetPose() {
    Transform* torso = _parts[Torso].Get();
    if (!torso) return;
    torso->SetLocalPositionAndRotation(_pivots[Torso], Quaternion(1, 0, 0, 0));
    // The parts are siblings, not children of the torso, so its pivot has to be added to theirs.
    for (int i = Head; i < PartCount; ++i)
        if (Transform* p = _parts[i].Get()) p->SetLocalPositionAndRotation(_pivots[Torso] + _pivots[i], Quaternion(1, 0, 0, 0));
}

void HumanPose::LateUpdate() {
    Animator* animator = _animator.Get();
    Transform* torso = _parts[Torso].Get();
    if (!animator || !animator->Enabled() || !torso) return;

    const float move = animator->HasParameter(Animator::StringToHash("MoveSpeed")) ? animator->GetFloat("MoveSpeed") : 0.0f;
    const int weaponType = animator->HasParameter(Animator::StringToHash("WeaponType")) ? animator->GetInteger("WeaponType") : -1;
    const int idleVariant = animator->HasParameter(Animator::StringToHash("IdleVariant")) ? animator->GetInteger("IdleVariant") : 0;
    const float armed = animator->LayerCount() > 1 ? animator->GetLayerWeight(1) : 0.0f;
    const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    // Drops the completed loops and keeps the progress within the current one: 2.25 becomes 0.25.
    const float t = state.normalizedTime - std::floor(state.normalizedTime);
    const float clock = float(Time::time);

    // Stride: about 1.7 steps a second walking, 2.6 running; the swing grows with speed.
    _phase += Time::deltaTime * (2.0f * Mathf::PI) * (0.8f + 1.8f * move);
    // The phase is accumulated, not computed as clock times rate, so a change of speed alters the
    // pace without making the limbs jump.
    const float s = std::sin(_phase), c = std::cos(_phase);
    Angles walk;
    const float legSwing = 15.0f + 30.0f * move, armSwing = 10.0f + 30.0f * move;
    walk.legL = {legSwing * s, 0, 0};
    walk.legR = {-legSwing * s, 0, 0};
    walk.armL = {-armSwing * s, 0, -4};
    walk.armR = {armSwing * s, 0, 4};
    walk.torso = {4.0f + 10.0f * move, 4.0f * s * move, 0};
    // The absolute cosine peaks twice per cycle, as the legs pass each other, and is zero at full
    // stride. At move 1 the rise is 0.06 m.
    walk.bob = 0.04f * std::fabs(c) * (0.5f + move);

    Angles idle;
    idle.armL = {0, 0, -4};
    idle.armR = {0, 0, 4};
    idle.bob = 0.01f * std::sin(clock * 2.0f);
    switch (idleVariant) {
        case 1: idle.head = {0, 35.0f * std::sin(clock * 1.3f), 0}; break;                    // looks around
        case 2: idle.torso = {0, 0, 3.0f * std::sin(clock * 0.9f)}; idle.legL = {-4, 0, -3}; break;  // shifts weight
        case 3: idle.armR = {-150.0f, 0, -25.0f}; idle.head = {10, 0, 8}; break;              // scratches the head
        default: break;
    }
    // The walk takes over fully from move 0.25; at 0.125 the two are mixed half and half.
    Angles base = move > 0.02f ? Mix(idle, walk, Smooth01(move * 4.0f)) : idle;

    // Holding a weapon (layer 1): pistols one-handed low, long guns across the chest.
    Angles hold = base;
    const bool pistol = weaponType == 0;
    hold.armR = {pistol ? -35.0f : -60.0f, pistol ? 0.0f : -20.0f, 0};
    hold.armL = pistol ? base.armL : Vector3(-55.0f, 35.0f, 0);
    // Hold differs from base only in the arms, so legs, torso and bob keep their motion whatever
    // the layer weight.
    base = Mix(base, hold, Mathf::Clamp01(armed));

    // Layer-0 actions on top.
    Angles pose = base;
    if (state.IsName("Aim") || state.IsName("Fire")) {
        Angles aim = base;
        // Recoil is strongest as the shot starts and fades linearly: at t 0.5 the kick is 9,
        // putting the right arm at -99 degrees.
        const float kick = state.IsName("Fire") ? 18.0f * (1.0f - t) : 0.0f;
        aim.armR = {-90.0f - kick, 0, 0};
        aim.armL = pistol || armed < 0.5f ? Vector3(-80.0f - kick, 30.0f, 0) : Vector3(-85.0f - kick, 40.0f, 0);
        aim.torso = {2.0f, 0, 0};
        aim.head = {4.0f, 0, 0};
        aim.legL = {-6, 0, 0};
        aim.legR = {8, 0, 0};
        pose = Mix(base, aim, state.IsName("Aim") ? Smooth01(t * 4.0f) : 1.0f);
    } else if (state.IsName("Fly")) {
        // Starts from zero angles instead of base, so no stride or bob leaks into the flight.
        Angles fly;
        fly.legL = {18.0f + 5.0f * std::sin(clock * 6.0f), 0, -6};
        fly.legR = {24.0f + 5.0f * std::sin(clock * 6.0f + 1.0f), 0, 6};
        fly.armL = {-20, 0, -35};
        fly.armR = armed > 0.5f ? hold.armR : Vector3(-20, 0, 35);
        fly.torso = {-6, 0, 0};
        fly.head = {-10, 0, 0};
        pose = fly;
    } else if (state.IsName("Land")) {
        Angles land = base;
        // Zero at both ends and 1 halfway, where the body is 0.12 m down and the torso leans 20
        // degrees.
        const float dip = std::sin(t * Mathf::PI);
        land.legL = {-30.0f * dip, 0, 0};
        land.legR = {-30.0f * dip, 0, 0};
        land.torso = {20.0f * dip, 0, 0};
        land.bob = -0.12f * dip;
        pose = land;
    }

    const Quaternion torsoRot = Quat::Euler(pose.torso);
    const Vector3 torsoPos = _pivots[Torso] + Vector3(0, pose.bob, 0);
    torso->SetLocalPositionAndRotation(torsoPos, torsoRot);
    // With no parenting to do it, the torso's rotation is applied by hand, both to the part's
    // rotation and to its pivot offset, so that head and arms stay attached when the body leans.
    auto place = [&](PartId id, const Vector3& angles, bool followsTorso) {
        Transform* p = _parts[id].Get();
        if (!p) return;
        const Quaternion rot = followsTorso ? torsoRot * Quat::Euler(angles) : Quat::Euler(angles);
        const Vector3 at = followsTorso ? torsoPos + torsoRot * _pivots[id] : torsoPos + _pivots[id];
        p->SetLocalPositionAndRotation(at, rot);
    };
    place(Head, pose.head, true);
    place(ArmLeft, pose.armL, true);
    place(ArmRight, pose.armR, true);
    // Legs hang from the hips: they follow the body's height, not its lean.
    place(LegLeft, pose.legL, false);
    place(LegRight, pose.legR, false);
}

}  // namespace game
