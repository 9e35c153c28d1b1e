// Where a counter stands on a rank ladder: the reached rank at, between and past
// the targets, the progress toward the next one and the named rank the header shows.
#include <gtest/gtest.h>

#include "game/data/RankLadder.h"
#include "game/data/Saves.h"

using namespace game;

namespace {
RankPreset Rank(int target, const std::string& name) {
    RankPreset r;
    r.TargetScore = target;
    r.RankName = name;
    return r;
}
}  // namespace

TEST(RankLadder, CountersAtBetweenAndPastTheTargets) {
    // A blank step between two named ranks; the last target is out of order.
    const std::vector<RankPreset> ladder{Rank(0, "Rookie"), Rank(10, "Scout"), Rank(30, "  "), Rank(60, "Ace"),
                                         Rank(50, "Late")};
    struct Case { int counter; int reached, mine, need; float fraction; int shown; std::string text; };
    const Case cases[] = {
        {-4, 0, -4, 10, -0.4f, 0, "-4/10"},   // below the first target
        {0, 0, 0, 10, 0.0f, 0, "0/10"},
        {9, 0, 9, 10, 0.9f, 0, "9/10"},
        {10, 1, 0, 20, 0.0f, 1, "0/20"},      // exactly on a target
        {29, 1, 19, 20, 0.95f, 1, "19/20"},
        {30, 2, 0, 30, 0.0f, 1, "0/30"},      // a blank step keeps the shown rank
        {55, 2, 25, 30, 25.0f / 30, 1, "25/30"},  // the walk stops at 60 although 50 follows
    };
    for (const Case& c : cases) {
        const RankLadder::Progress p = RankLadder::ProgressOf(ladder, c.counter);
        EXPECT_EQ(p.reached, c.reached) << c.counter;
        EXPECT_EQ(RankLadder::ReachedIndex(ladder, c.counter), c.reached) << c.counter;
        EXPECT_EQ(p.mine, c.mine) << c.counter;
        EXPECT_EQ(p.need, c.need) << c.counter;
        EXPECT_FLOAT_EQ(p.fraction, c.fraction) << c.counter;
        EXPECT_EQ(p.shown, c.shown) << c.counter;
        EXPECT_EQ(RankLadder::ScoreText(p.mine, p.need), c.text) << c.counter;
    }

    // On the top rank and past it: nothing more to climb, "0/0".
    const std::vector<RankPreset> ordered{Rank(0, "A"), Rank(10, "B"), Rank(30, "C")};
    for (int counter : {30, 31, 100000}) {
        const RankLadder::Progress p = RankLadder::ProgressOf(ordered, counter);
        EXPECT_EQ(p.reached, 2);
        EXPECT_EQ(RankLadder::ScoreText(p.mine, p.need), "0/0");
        EXPECT_EQ(p.fraction, 0.0f);
    }
    // An empty ladder, and a ladder whose first target is above zero.
    EXPECT_EQ(RankLadder::ProgressOf({}, 50).reached, 0);
    EXPECT_EQ(RankLadder::ProgressOf({}, 50).need, 0);
    EXPECT_EQ(RankLadder::ReachedIndex({Rank(5, "A"), Rank(9, "B")}, 3), 0);
    // No named rank at all: the header shows rank 0.
    EXPECT_EQ(RankLadder::NamedRankAtOrBelow({Rank(0, ""), Rank(5, " ")}, 1), 0);
}

TEST(RankLadder, TheHumanSideClimbsItsOwnLadderEveryOtherSideTheNextbotOne) {
    Configuration::SetPath(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
    const Configuration& config = Configuration::Data();
    EXPECT_EQ(&RankLadder::Ranks(PlayerType::Human), &config.GetRanksInfo(PlayerType::Human));
    for (PlayerType side : {PlayerType::None, PlayerType::Nextbot, PlayerType::SuperTitan}) {
        EXPECT_EQ(&RankLadder::Ranks(side), &config.GetRanksInfo(PlayerType::Nextbot)) << EnumName(side);
        const RankLadder::Fields f = RankLadder::SavedFields(side);
        EXPECT_EQ(f.counter, &Saves::State().PlayerNextbotKills);
        EXPECT_EQ(f.lastReward, &Saves::State().PlayerNextbotLastReward);
        EXPECT_EQ(f.shownRank, &Saves::State().PlayerNextbotRank);
    }
    const RankLadder::Fields h = RankLadder::SavedFields(PlayerType::Human);
    EXPECT_EQ(h.counter, &Saves::State().PlayerHumanKills);
    EXPECT_EQ(h.lastReward, &Saves::State().PlayerHumanLastReward);
    EXPECT_EQ(h.shownRank, &Saves::State().PlayerHumanRank);
}
