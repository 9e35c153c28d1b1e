#pragma once
/// A short beam: from the laser's position along its forward direction to the
/// first collider hit, or 500 m ahead when nothing is. It switches itself off
/// 0.3 s (real time) after being switched on.
#include "engine/core/Core.h"

namespace engine {
class LineRenderer;
}

namespace game {

class Laser final : public engine::Component {
public:
    /// Metres the beam reaches when it hits nothing.
    static constexpr float Reach = 500.0f;
    /// Real seconds the beam stays on.
    static constexpr float OnSeconds = 0.3f;

    engine::Ref<engine::LineRenderer> lr;
    /// Real seconds since it was switched on.
    float time = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
};

}  // namespace game
