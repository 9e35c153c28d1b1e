#pragma once
#include "game/shell/WindowCore.h"

namespace game {

/// The sandbox spawner. Registered in Interface::Windows().
class SandboxWindow : public WindowCore {};

}  // namespace game
