/*
 * Picks the ladder and saved counters for a side, then turns a counter into a reached rank and the
 * progress to the next. The rank walks expect targets in ascending order and accept an empty
 * ladder.
 */
#include "game/data/RankLadder.h"

#include <algorithm>
#include <cctype>

#include "game/data/Saves.h"

namespace game {

const std::vector<RankPreset>& RankLadder::Ranks(PlayerType side) {
    return Configuration::Data().GetRanksInfo(UsesHumanLadder(side) ? PlayerType::Human : PlayerType::Nextbot);
}

// The pointers lead into the live saved state, so writing through them changes what is saved next.
RankLadder::Fields RankLadder::SavedFields(PlayerType side) {
    if (UsesHumanLadder(side)) return {&Saves::State().PlayerHumanKills, &Saves::State().PlayerHumanLastReward, &Saves::State().PlayerHumanRank};
    return {&Saves::State().PlayerNextbotKills, &Saves::State().PlayerNextbotLastReward, &Saves::State().PlayerNextbotRank};
}

int RankLadder::ReachedIndex(const std::vector<RankPreset>& ranks, int counter) {
    int reached = 0;
    for (size_t i = 0; i < ranks.size() && counter >= ranks[i].TargetScore; ++i) reached = int(i);
    return reached;
}

RankLadder::Progress RankLadder::ProgressOf(const std::vector<RankPreset>& ranks, int counter) {
    Progress p;
    p.reached = ReachedIndex(ranks, counter);
    // With targets 0, 10, 30 and counter 15: reached 1, need 20, mine 5, fraction 0.25.
    if (p.reached + 1 < int(ranks.size())) {
        const int base = ranks[size_t(p.reached)].TargetScore;
        p.need = ranks[size_t(p.reached) + 1].TargetScore - base;
        p.mine = counter - base;
        // The gap is 0 when the counter lies below two equal first targets.
        p.fraction = p.need != 0 ? float(p.mine) / float(p.need) : 0.0f;
    }
    p.shown = NamedRankAtOrBelow(ranks, p.reached);
    return p;
}

int RankLadder::NamedRankAtOrBelow(const std::vector<RankPreset>& ranks, int upTo) {
    // The signed cast makes an empty ladder start at -1 and skip the loop.
    for (int i = std::min(upTo, int(ranks.size()) - 1); i >= 0; --i) {
        for (unsigned char c : ranks[size_t(i)].RankName)
            if (!std::isspace(c)) return i;
    }
    return 0;
}

std::string RankLadder::ScoreText(int mine, int need) { return std::to_string(mine) + "/" + std::to_string(need); }

}  // namespace game
