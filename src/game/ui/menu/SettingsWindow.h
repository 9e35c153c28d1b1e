#pragma once
#include "game/ui/WindowCore.h"

namespace game {

/// The settings window. Registered in Interface::Windows().
class SettingsWindow : public WindowCore {};

}  // namespace game
