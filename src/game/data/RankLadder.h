#pragma once
/// The two rank ladders: which ladder and which saved counters a side uses, the
/// rank a counter has reached and the progress toward the next one. Pure reads
/// of the configuration and the saved fields; paying rewards is the menu's.
#include <string>
#include <vector>

#include "game/data/Configuration.h"
#include "game/data/Enums.h"

namespace game {

class RankLadder {
public:
    /// The saved fields of one ladder (pointers into Saves).
    struct Fields {
        /// Experience on the ladder (PlayerHumanKills / PlayerNextbotKills).
        int* counter = nullptr;
        /// Index of the last rank whose reward was paid.
        int* lastReward = nullptr;
        /// Index of the named rank the header showed last.
        int* shownRank = nullptr;
    };

    /// Where a counter stands on a ladder.
    struct Progress {
        /// Index of the highest rank reached (GetProgressId).
        int reached = 0;
        /// Counter above the reached rank's target, and the gap to the next target
        /// (both 0 on the top rank).
        int mine = 0;
        int need = 0;
        /// mine / need (0 on the top rank; negative below the first target).
        float fraction = 0.0f;
        /// The highest rank up to `reached` with a name (0 when none has one).
        int shown = 0;
    };

    /// The human side climbs the human ladder; every other side (nextbot, super
    /// titan, none chosen yet) the nextbot ladder.
    static bool UsesHumanLadder(PlayerType side) { return side == PlayerType::Human; }
    static const std::vector<RankPreset>& Ranks(PlayerType side);
    static Fields SavedFields(PlayerType side);

    /// Walks up from rank 0 while the counter is at least the rank's target and
    /// stops at the first target above it; 0 for an empty ladder or a counter
    /// below the first target.
    static int ReachedIndex(const std::vector<RankPreset>& ranks, int counter);
    static Progress ProgressOf(const std::vector<RankPreset>& ranks, int counter);
    /// The highest index from 0 to `upTo` whose RankName is not blank (0 if none).
    static int NamedRankAtOrBelow(const std::vector<RankPreset>& ranks, int upTo);
    /// The header's text: "{0}/{1}".
    static std::string ScoreText(int mine, int need);
};

}  // namespace game
