#pragma once
#include "game/ui/WindowCore.h"

namespace game {

/// The respawn and round-end window. Registered in Interface::Windows().
class RespawnWindow : public WindowCore {};

}  // namespace game
