#pragma once
#include "game/ui/WindowCore.h"

namespace game {

/// The sandbox spawner. Registered in Interface::Windows().
class SandboxWindow : public WindowCore {
public:
    /// Called when a match has started: the ad unlocks of the last match are
    /// forgotten and the next opening counts as the first.
    void Prepare() {
        _unlockedAdItems = 0;
        _firstShow = true;
    }
    bool FirstShow() const { return _firstShow; }

private:
    int _unlockedAdItems = 0;
    bool _firstShow = true;
};

}  // namespace game
