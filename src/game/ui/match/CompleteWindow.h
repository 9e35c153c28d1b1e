#pragma once
#include "game/ui/WindowCore.h"

namespace game {

/// The mission-complete window. Registered in Interface::Windows().
class CompleteWindow : public WindowCore {};

}  // namespace game
