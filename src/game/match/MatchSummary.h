#pragma once
/// The end-of-run report of a match (`--summary-json FILE`, written by the game app): the map, the side,
/// the frames run, every listed nextbot and human, and the local player, each with
/// the figures of its ParticipantStats (kills, deaths, score, distance_m, longest_still_s).
///   {"map": "BigCity", "side": "Human", "frames": 300,
///    "nextbots": [{"name": "...", "kind": "...", "kills": 1, "deaths": 0, "score": 1,
///                  "distance_m": 312.5, "longest_still_s": 0.4,
///                  "chase_s": 20.1, "longest_still_target_s": 0.2, "rockets": 3 (helicopters)}],
///    "humans": [{"name": "...", "kills": 0, ...}],
///    "player": {"side": "Human", "health": 100, "position": [x, y, z], "kills": 0, ...}}
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Core.h"

namespace game {

/// The report of the current scene's match (empty lists without a level, a null
/// player without one).
nlohmann::json MatchSummaryJson();
}  // namespace game
