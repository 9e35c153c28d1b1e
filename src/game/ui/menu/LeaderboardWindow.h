#pragma once
#include "game/ui/WindowCore.h"

namespace game {

/// The live ranking of the local player's side during a match. Registered in
/// Interface::Windows(). The loading window waits for PlayersLoaded().
class LeaderboardWindow : public WindowCore {
public:
    /// Shows the window, except on the sandbox maps (they have no leaderboard).
    void Show() override;
    /// Rebuilds the list of the match's players; PlayersLoaded() turns true when done.
    void LoadPlayers(bool force);
    bool PlayersLoaded() const { return _playersLoaded; }

private:
    bool _playersLoaded = true;
};

}  // namespace game
