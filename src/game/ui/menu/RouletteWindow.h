#pragma once
#include "game/ui/WindowCore.h"

namespace game {

/// The fortune wheel. Registered in Interface::Windows().
class RouletteWindow : public WindowCore {};

}  // namespace game
