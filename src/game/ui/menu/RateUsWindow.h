#pragma once
#include "game/ui/WindowCore.h"

namespace game {

/// The rate-us window. Registered in Interface::Windows().
class RateUsWindow : public WindowCore {};

}  // namespace game
