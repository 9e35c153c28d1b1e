#pragma once
/// Moves the super titan's body model by its animator's state: a heavy
/// rolling stride while "Walk" plays (faster with the "Speed" the mover
/// sets), arms-up tuck while "Jump" hovers, and a squash on "Land". The body
/// is one solid model, so the pose is the whole model's sway and bounce.
#include "engine/core/Core.h"

namespace engine {
class Animator;
}

namespace game {

class TitanBodyPose final : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;

    void Start() override;
    void LateUpdate() override;

private:
    engine::Vector3 _restPosition{0};
    engine::Quaternion _restRotation{1, 0, 0, 0};
};

}  // namespace game
