#pragma once
/// The toilet nextbot's body pose, driven by its animator's state: the closed
/// model while idle or walking (a bounce that grows with the "Move" blend), the
/// open-lid model during "Attack", a flinch on "Hit" and a fall on "Death".
/// Sits on the model object beside the Animator (its controller: assets/agents/MeleeBody.json).
#include "engine/core/Core.h"
#include "engine/render/Render.h"

namespace engine {
class Animator;
class MeshRenderer;
}  // namespace engine

namespace game {

class ToiletBody : public engine::Component {
public:
    engine::MeshPtr idleMesh;
    engine::MeshPtr attackMesh;
    /// The face picture: it lunges with the head in the attack pose.
    engine::Ref<engine::Transform> face;

    void LateUpdate() override;

private:
    float _walkClock = 0.0f;
};

}  // namespace game
