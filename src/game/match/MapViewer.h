#pragma once
/// A developer view of one map or of the lobby stage: builds it in the scene
/// with a fly camera (WASD / arrows to move, right mouse drag to look, Shift
/// faster), standing at the player spawn or, with `overview`, high above with
/// roofs and ceilings hidden.
#include <string>

#include "engine/core/Core.h"

namespace game {

/// Builds the view of the map named `map` ("Lobby" for the lobby stage).
/// False (one log line) when the name is no map.
bool BuildMapViewer(const std::string& map, bool overview);

}  // namespace game
