#pragma once
/// The autoplay bot: drives the local player through the real input path (the
/// joystick's "Horizontal" / "Vertical" axes, the look axes the look area adds,
/// and the calls the HUD buttons make). It walks to random reachable points
/// along navigation paths, looks around, jumps over what blocks it, fires in
/// bursts, aims, reloads and takes the add-ammo reward when the last magazine is out.
/// The first seconds follow a fixed script (walk, aim and fire, reload) so that
/// screenshots of those moments are reproducible.
#include <vector>

#include "engine/core/Core.h"

namespace game {

class AutoplayBot final : public engine::Component {
public:
    /// Seconds of the opening script: walking, then aiming and firing, then reloading.
    float walkSeconds = 3.0f, aimSeconds = 2.5f, reloadSeconds = 2.5f;

    void Update() override;
    void OnDisable() override;

    /// What the bot is doing (for logs and tests).
    enum class Phase { Waiting, Walk, Aim, Reload, Roam };
    Phase CurrentPhase() const { return _phase; }

private:
    void PickTarget(const engine::Vector3& from);
    void Steer(float dt);
    void SetFire(bool down);
    void SetAim(bool on);
    void Release();

    Phase _phase = Phase::Waiting;
    float _phaseTime = 0.0f;
    std::vector<engine::Vector3> _path;
    size_t _corner = 0;
    float _stuckTime = 0.0f;
    engine::Vector3 _lastPosition{0};
    float _nextBurst = 2.0f, _burstLeft = 0.0f;
    float _lookWander = 0.0f;
    bool _fireDown = false, _aimOn = false;
    int _jumpFrames = 0;
    bool _reloadAsked = false;
};

}  // namespace game
