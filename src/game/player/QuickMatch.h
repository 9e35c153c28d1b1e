#pragma once
/// Starts a match straight from the command line (`--map`, `--side`,
/// `--autoplay`): the interface with its menu selection and HUD, the map host,
/// the map with its level (which spawns the player), the desktop and gamepad
/// bindings and, when asked, the autoplay bot. Until the full application
/// shell opens matches from its menu, this is how the game starts into play.
#include <string>

#include "engine/core/Core.h"
#include "game/data/Enums.h"

namespace game {

struct QuickMatchOptions {
    MapType map = MapType::Backrooms;
    PlayerType side = PlayerType::Human;
    /// The weapon the human starts with (None: empty hands).
    LootType weapon = LootType::Weapon_4;
    bool autoplay = false;
};

/// Builds everything in the current scene. False (one log line) when the map cannot be made.
bool StartQuickMatch(const QuickMatchOptions& options);

/// Reads a map name ("Backrooms") and a side name ("Human"); false with `error` set otherwise.
bool ParseQuickMatch(const std::string& map, const std::string& side, QuickMatchOptions& out, std::string& error);

}  // namespace game
