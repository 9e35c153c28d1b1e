#pragma once
#include "game/ui/WindowCore.h"

namespace game {

/// The mission-fail window. Registered in Interface::Windows().
class FailWindow : public WindowCore {};

}  // namespace game
