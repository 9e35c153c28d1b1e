#pragma once
/// The end-of-run report of a match (`--summary-json FILE`, written by the game app): the map, the side,
/// the frames run, every listed nextbot and human with its match figures, and
/// the local player's side, health and position.
///   {"map": "BigCity", "side": "Human", "frames": 300,
///    "nextbots": [{"name": "...", "kind": "...", "kills": 0, "deaths": 0, "score": 0, "shots": 0,
///                  "distance_m": 0, "longest_still_s": 0, "longest_still_at": [x, y, z] (where that
///                  stand began), "chase_s": 0, "chase_speed_mps": 0,
///                  "top_chase_speed_mps": 0, "longest_still_target_s": 0, "rockets": 0 (helicopters)}],
///    "humans": [{"name": "...", "kind": "Human", ...the same figures}],
///    "player": {"side": "Human", "health": 100, "position": [x, y, z], "shots": 12,
///               "distance_m": 212.5, "longest_still_s": 1.8, "kills": 0, "deaths": 0, "score": 0,
///               "lives_died_s": [41.2] (lives ended by a death), "lives_cut_s": [180.0] (lives cut
///               short by a new round or the end of the run, the one still running included)},
///    "rounds": [{"winner": "Humans"|"Nextbots"|"None", "reason": "time"|"wipeout"|"mission",
///                "gold_paid": 0, "duration_s": 180, "humans_score": 13, "nextbots_score": 12
///                (each side's kills in the round, as the scoreboard counted them),
///                "player_kills": 1, "player_deaths": 2 (the local player's, this round)}],
///    "waves" (mission maps): {"reached": 3 (waves started), "outcome": "running"|"complete"|"failed",
///               "survived": 2, "count": 6, "fails": 0 (attempts lost in this run: a death answered by Restart),
///               "continues": 0 (deaths carried on from by video, same attempt),
///               "best_reached": 3 (most waves any attempt of this run started)},
///    "saves": {"written": 3, "failed": 0},
///    "errors": ["..."] (the run's first error lines, Log::kErrorLinesKept at most),
///    "errors_count": 1 (every error line of the run)}
/// The player's figures are the match's: a change of side carries them to the new body.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Core.h"

namespace game {

/// The report of the current scene's match (empty lists without a level, a null
/// player without one).
nlohmann::json MatchSummaryJson();
}  // namespace game
