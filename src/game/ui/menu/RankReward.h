#pragma once
/// Paying rank rewards: one rank's reward to a side (gold, a map, a player skin,
/// a weapon), and the unpaid ranks of a ladder up to the reached one, each
/// exactly once. Other reward sources (quests, the wheel) can pay through here.
#include <functional>

#include "game/data/Configuration.h"
#include "game/data/Enums.h"

namespace game {

class RankReward {
public:
    /// Pays `rank`'s reward to `side`; logs "Reward: {0} | {1}" first. A gold
    /// amount that is not a decimal integer pays nothing (logged as an error).
    static void Pay(const RankPreset& rank, PlayerType side);
    /// The map a map reward opens: 0 BigCity, 1 Lloydminster, 2 Backrooms, else None.
    static MapType RewardMap(int rewardId);
    /// The gold a gold reward pays; false when the description is not a decimal integer.
    static bool GoldAmount(const RankPreset& rank, int* amount);

    /// Pays every rank of `side`'s ladder above the paid-up mark up to the reached
    /// rank, in ladder order, calling `payRank(index)` for each (after which the
    /// analytics hear of index + 1), then moves the mark up to the reached rank and,
    /// when anything was paid, saves at once, so the rewards and the mark reach the
    /// disk together. Returns the paid-up mark from before the call (-1: nothing paid).
    static int PayReachedRanks(PlayerType side, const std::function<void(int index)>& payRank);
};

}  // namespace game
