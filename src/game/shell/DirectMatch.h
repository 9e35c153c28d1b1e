#pragma once
/// Starts a match straight away, without the menu and the loading screen (tests,
/// benchmarks, tools): builds the few pieces of the persistent scene a match
/// needs when they are not there yet —
/// the interface with the menu, HUD, respawn and spectating windows on a HUD
/// canvas, and the map host — registers the map and participant templates, sets
/// the menu's selection, shows the HUD and loads the map. The full start-up
/// (every window, the saved state, services) belongs to the game's bootstrap.
#include <string>

#include "engine/core/Core.h"
#include "game/data/Enums.h"

namespace game {

/// Returns the loaded map object, or nullptr (one log line) when the map cannot be loaded.
engine::GameObject* StartDirectMatch(MapType map, PlayerType side);

}  // namespace game
