#pragma once
/// The round bookkeeping of a level: the living head count, each side's kills this round,
/// the round's winner (the one rule for it) and the record of every finished round. It
/// counts the participants its level lists and the local player.
#include <vector>

#include "game/match/RoundRecord.h"

namespace game {

class Level;

class RoundBook {
public:
    explicit RoundBook(const Level& level) : _level(level) {}
    RoundBook(const RoundBook&) = delete;
    RoundBook& operator=(const RoundBook&) = delete;

    /// Participants alive now: computer humans and nextbots of the lists that are not dead
    /// (inactive ones count), plus the local player on its side when it is alive.
    struct LivingCounts {
        int humans = 0;
        int nextbots = 0;
    };
    LivingCounts CountLiving() const;
    /// The winner of the round that just ended. Deathmatch: the side with more living
    /// computer participants (humans win ties). Elsewhere: the side whose participants,
    /// the local player included, scored more kills this round (nextbots win ties).
    RoundWinner DecideRoundWinner() const;
    /// Each side's kills this round: the round scores of its participants, the local player
    /// on its side included (a super titan counts for neither).
    struct SideScores {
        int humans = 0;
        int nextbots = 0;
    };
    SideScores CountSideScores() const;
    /// A round ended now for `reason` after `durationS` seconds: records it with its winner
    /// and the sides' scores (before the next round sets them back to 0).
    const RoundRecord& RecordRoundEnd(RoundEndReason reason, float durationS);
    /// Every finished round of this match, in order.
    const std::vector<RoundRecord>& Rounds() const { return _rounds; }
    /// The gold the round-end window paid for the last finished round (none: nothing).
    void SetLastGoldPaid(int gold) {
        if (!_rounds.empty()) _rounds.back().goldPaid = gold;
    }

private:
    const Level& _level;
    std::vector<RoundRecord> _rounds;
};

}  // namespace game
