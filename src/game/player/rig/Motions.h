#pragma once
/// The first-person motions: small components that each turn the player's
/// state into a location and a rotation offset through designer curves and
/// damped springs, and the motion applier that adds them up on the weapon
/// holder or the camera every late update.
#include <vector>

#include "engine/core/Core.h"
#include "game/player/rig/MotionData.h"

namespace engine {
class Animator;
}

namespace game {

class Character;
class Movement;
class MotionApplier;

enum class ApplyMode { Override = 0, Add = 1 };

class Motion : public engine::Component {
public:
    /// Weight of this motion in its applier's sum.
    float alpha = 1.0f;
    MotionType motionType = MotionType::Item;
    /// The applier it subscribes to when it awakes.
    engine::Ref<MotionApplier> motionApplier;
    /// Where the motion reads the player from (found in the parents when empty).
    engine::Ref<Character> character;

    /// Sets the springs' targets for this frame.
    virtual void Tick() = 0;
    virtual engine::Vector3 GetLocation() = 0;
    virtual engine::Vector3 GetEulerAngles() = 0;

    void Awake() override;
    void OnDestroy() override;
    /// This frame's targets of the springs (what the motion is heading for).
    const engine::Vector3& LocationTarget() const { return _location.Target(); }
    const engine::Vector3& RotationTarget() const { return _rotation.Target(); }

protected:
    /// The character, its animator and its mover; logs a reference error once and returns false when missing.
    bool References(Character*& c, engine::Animator*& a, Movement*& m);
    const FeelState* CurrentFeelState(engine::Animator* a) const;
    /// The equipped weapon's item animation data, or nullptr.
    const ItemAnimationData* ItemData(Character* c) const;
    DampedSpring _location, _rotation;
    SpringSettings _locationSettings, _rotationSettings;
    /// Spring values at the end of the motion's frame.
    engine::Vector3 EvalLocation() { return _location.Evaluate(_locationSettings, engine::Time::deltaTime); }
    engine::Vector3 EvalRotation() { return _rotation.Evaluate(_rotationSettings, engine::Time::deltaTime); }

private:
    engine::LogOnce _missingParts;
};

class MotionApplier final : public engine::Component {
public:
    ApplyMode applyMode = ApplyMode::Override;
    /// In override mode the motions play around this local pose (rest: zero and identity).
    /// Whatever else poses the target (the camera's fall on death) sets it here instead of
    /// on the transform, which the applier rewrites every late update.
    engine::Vector3 baseLocation{0};
    engine::Quaternion baseRotation{1, 0, 0, 0};
    std::vector<engine::Ref<Motion>> motions;
    /// The object moved (this object when empty).
    engine::Ref<engine::Transform> target;

    void Subscribe(Motion* m);
    void Unsubscribe(Motion* m);
    void LateUpdate() override;
};

/// Shared motion code: most motions just set targets and evaluate their springs.
class SimpleMotion : public Motion {
public:
    engine::Vector3 GetLocation() override { return EvalLocation(); }
    engine::Vector3 GetEulerAngles() override { return EvalRotation(); }
};

class SwayMotion final : public SimpleMotion {
public:
    void Tick() override;
};
class OffsetMotion final : public SimpleMotion {
public:
    void Tick() override;
};
class LoweredMotion final : public SimpleMotion {
public:
    void Tick() override;
};
class LeaningMotion final : public SimpleMotion {
public:
    void Tick() override;
};
class RecoilMotion final : public SimpleMotion {
public:
    void Tick() override;
};
class JumpMotion final : public SimpleMotion {
public:
    void Tick() override;
};
class LandMotion final : public SimpleMotion {
public:
    void Tick() override;

private:
    float _landingTime = -1000.0f;
    bool _wasGrounded = true;
};

}  // namespace game
