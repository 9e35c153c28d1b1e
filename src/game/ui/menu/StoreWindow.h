#pragma once
#include "game/shell/WindowCore.h"

namespace game {

/// The store. Registered in Interface::Windows().
class StoreWindow : public WindowCore {};

}  // namespace game
