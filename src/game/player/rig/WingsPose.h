#pragma once
/// Flaps the nextbot's wings while their animator's "Fly" is on (the "Flap"
/// state): the wings beat (a quick spread and fold) and tilt with each beat;
/// folded, they rest. The wings are one model, so a beat is its spread.
#include "engine/core/Core.h"

namespace engine {
class Animator;
}

namespace game {

class WingsPose final : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;

    /// The wings beat this frame.
    bool Flapping() const { return _flapping; }

    void Start() override;
    void LateUpdate() override;

private:
    engine::Vector3 _restScale{1};
    engine::Quaternion _restRotation{1, 0, 0, 0};
    bool _flapping = false;
};

}  // namespace game
