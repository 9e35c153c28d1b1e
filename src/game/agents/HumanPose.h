#pragma once
/// The blocky human's pose, written every frame from its animator: the body is
/// six flat sibling parts (torso, head, two arms, two legs) whose bind placement
/// is known, and this component turns them about their joints as the animator's
/// states and parameters say — idle variants, the walk and run cycle on
/// "MoveSpeed", aiming and the recoil of a shot, the jetpack flight and its
/// landing, and the weapon layer (layer 1) that brings the arms up to hold a gun.
/// It writes nothing while the animator is off (the ragdoll moves the parts then).
#include <array>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Core.h"
#include "engine/render/Render.h"

namespace game {

class HumanPose final : public engine::Component {
public:
    enum PartId { Torso = 0, Head, ArmLeft, ArmRight, LegLeft, LegRight, PartCount };
    /// The parts' names in the body model.
    static constexpr std::array<const char*, PartCount> PartNames = {"torso", "head", "armLeft", "armRight",
                                                                     "legLeft", "legRight"};

    /// Sets a part and its joint: the torso's pivot is in the body's space, the others' are
    /// relative to the torso's pivot.
    void SetPart(PartId id, engine::Transform* part, const engine::Vector3& pivot);
    engine::Transform* Part(PartId id) const { return _parts[id].Get(); }
    const engine::Vector3& Pivot(PartId id) const { return _pivots[id]; }
    /// Puts every part back at its bind placement.
    void ResetPose();

    void Awake() override;
    void LateUpdate() override;

private:
    std::array<engine::Ref<engine::Transform>, PartCount> _parts;
    std::array<engine::Vector3, PartCount> _pivots{};
    engine::Ref<engine::Animator> _animator;
    float _phase = 0.0f;
};

/// The mesh of one part of a body model ("Models/Humans/Human_3"), shared and cached; nullptr
/// when the model or the part is missing.
engine::MeshPtr HumanPartMesh(const std::string& model, HumanPose::PartId part);

}  // namespace game
