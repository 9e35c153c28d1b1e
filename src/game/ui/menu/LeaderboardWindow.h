#pragma once
#include "game/shell/WindowCore.h"

namespace game {

/// The leaderboard of the match's participants. Registered in Interface::Windows().
class LeaderboardWindow : public WindowCore {};

}  // namespace game
