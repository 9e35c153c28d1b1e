#pragma once
#include "game/shell/WindowCore.h"

namespace game {

/// The in-match HUD. Registered in Interface::Windows().
class GameWindow : public WindowCore {};

}  // namespace game
