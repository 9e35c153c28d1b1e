#pragma once
/// The connectivity monitor other services ask whether the network is usable.
/// The game plays entirely on the device, so it always answers yes; no periodic
/// check runs, so its two events are never raised (they are the seam a
/// networked build would use).
#include "engine/core/Core.h"

namespace game {

class ConnetionChecker : public engine::Singleton<ConnetionChecker> {
public:
    engine::Event<> OnConnectionOk;
    engine::Event<> OnConnectionFailed;

    /// Always true.
    bool CheckIfConnect() const { return true; }
    /// True from creation on.
    bool ConnectionIsOk() const { return _connectionIsOk; }

    /// Registers, records a good connection and deactivates its own object.
    void Awake() override;

private:
    bool _connectionIsOk = true;
    bool _lastStatus = true;
};

}  // namespace game
