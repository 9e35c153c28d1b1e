#pragma once
#include "game/ui/WindowCore.h"

namespace game {

/// The scoreboard. Registered in Interface::Windows().
class ScoreboardWindow : public WindowCore {};

}  // namespace game
