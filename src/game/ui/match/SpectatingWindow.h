#pragma once
#include "game/ui/WindowCore.h"

namespace game {

/// The spectating window of a dead deathmatch player. Registered in Interface::Windows().
class SpectatingWindow : public WindowCore {};

}  // namespace game
