#pragma once
/// A developer mode for scripts/crash-trials.sh (--save-soak): on start it
/// prints the state it loaded, then every frame it changes both halves of the
/// saved state to the same counter (Coins in the keys, the owned human skins
/// in the file) and saves; each save that returned success is appended to
/// "<data dir>/soak-ledger". The script kills the game at random moments and
/// checks each load against the ledger.
#include "engine/core/Core.h"

namespace game {

class SaveSoak : public engine::Component {
public:
    void Start() override;
    void Update() override;

private:
    int _ledger = -1;
};

}  // namespace game
