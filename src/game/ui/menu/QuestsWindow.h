#pragma once
#include "game/shell/WindowCore.h"

namespace game {

/// The daily quests. Registered in Interface::Windows().
class QuestsWindow : public WindowCore {};

}  // namespace game
