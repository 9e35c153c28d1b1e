#pragma once
/// The mover of the local player: walks the capsule controller by the
/// "Horizontal" / "Vertical" axes relative to where the player faces, with
/// gravity, a short hop and the long rising (wings) jump. The motions, run
/// blending and the nextbots' speeds come with the movement work; what is here
/// is what the player needs now.
#include "engine/core/Core.h"

namespace game {

class Movement : public engine::Component {
public:
    /// Metres per second at full deflection.
    float speed = 6.0f;
    /// Upward speed of a short hop and of the rising long jump, m/s.
    float shortJumpSpeed = 6.5f;
    float longJumpSpeed = 5.0f;
    float gravity = 20.0f;
    /// Speed factor while the speed bonus is on.
    float bonusSpeedFactor = 1.5f;
    bool bonusSpeed = false;

    void ShortJump();
    /// Starts (true) or ends (false) the rising long jump.
    void LongJump(bool active);
    bool LongJumpActive() const { return _longJump; }
    void Update() override;

private:
    float _verticalSpeed = 0.0f;
    bool _longJump = false;
};

}  // namespace game
