#pragma once
#include "game/ui/WindowCore.h"

namespace game {

/// The store. Registered in Interface::Windows().
class StoreWindow : public WindowCore {};

}  // namespace game
