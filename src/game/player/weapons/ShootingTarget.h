#pragma once
/// A shooting target on a post (tag "Target"): a hit by a bullet or a blast
/// tips it over backwards about its foot; a while later it stands up again,
/// ready for the next hit.
#include "engine/core/Core.h"

namespace game {

class ShootingTarget final : public engine::Component {
public:
    /// Seconds the fall takes.
    float fallSeconds = 0.35f;
    /// Seconds it lies flat before standing up again (0: it stays down).
    float standUpAfter = 8.0f;

    /// Down (hit and not yet back up).
    bool IsHit() const { return _hit; }
    /// Tips the target over; ignored while it is down.
    void Hit();

    void Awake() override;

private:
    engine::Routine Fall();
    bool _hit = false;
    engine::Quaternion _upright{1, 0, 0, 0};
};

}  // namespace game
