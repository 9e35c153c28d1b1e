#pragma once
/// Starts a match straight away (`--map NAME --side X`, tests): builds the few
/// pieces of the persistent scene a match needs when they are not there yet —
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

struct CommandLine;

/// The command line's match hooks, once the engine exists: `--map` / `--side` start a
/// direct match, `--summary-json` writes the report at exit, `--autoplay` starts the bot.
/// Returns false with a one-line reason for a bad map or side (nothing is started).
bool ApplyMatchCommandLine(const CommandLine& line, std::string& error);

/// Parses `--map` / `--side` values (enumerator names); false with a one-line reason.
bool ParseDirectMatch(const std::string& mapName, const std::string& sideName, MapType& map, PlayerType& side,
                      std::string& error);

}  // namespace game
