#pragma once
/// The daily quests' bookkeeping, without any window: which three quests are
/// active, their progress, their rewards, and when the set changes.
///
/// Sets come from the configuration three at a time: regular quests
/// start..start+2 while the regular list has them, then endless quests 0..2 for
/// ever. The set moves on at the first preparation on another local calendar
/// date, or at once on a refresh. Everything lives in the preference store
/// ("QuestsTimeToComplete", "QuestsCurrentDay", "QuestsStartIndex",
/// "QuestTask_{n}", "QuestTask_{n}_RewardReceived", "QuestTask_{n}__Complete")
/// plus "QuestsCurrentDate", the full local date (yyyymmdd) of the set.
///
/// A new set comes at the first preparation on a local date other than the
/// set's, later or earlier: one launch with the clock far ahead must not freeze
/// the quests until that date comes. The start index only grows, so a clock
/// moved back never brings a set back, nor pays a set's rewards twice; within
/// one date, moving the clock changes nothing.
#include <any>
#include <cstdint>
#include <functional>
#include <vector>

#include "game/data/Configuration.h"

namespace game {

class DailyQuests {
public:
    static constexpr int kSlots = 3;

    /// Unix time in seconds; the system clock unless a test replaced it.
    static int64_t Now();
    /// Replaces the clock (an empty function puts the system clock back).
    static void SetClockForTests(std::function<int64_t()> clock);

    /// The local calendar: the next local midnight after `unixTime`, the local date as
    /// yyyymmdd, the day of the month.
    static int64_t NextLocalMidnight(int64_t unixTime);
    static int LocalDate(int64_t unixTime);
    static int LocalDayOfMonth(int64_t unixTime);

    /// Slot storage.
    static int GetTaskValue(int slot);
    static void SetTaskValue(int slot, int value);
    static void IncreaseTaskValue(int slot, int value);
    static void ResetTaskValue(int slot);
    static bool GetTaskComplete(int slot);
    static void SetTaskComplete(int slot, bool complete);
    static bool GetTaskRewardReceived(int slot);
    static void SetTaskRewardReceived(int slot, bool received);

    /// Unix time of the end of the current set's day (written on first read).
    static int64_t PeriodEnd();
    /// Seconds left until PeriodEnd, never negative and never more than until the next
    /// local midnight (a clock set backwards does not show a day and a half).
    static int64_t SecondsLeft();
    static int StartIndex();

    /// The active set for the stored start index, in slot order.
    static std::vector<QuestInfoPreset> ActiveQuests();

    /// Start-up: moves to the next set when today's local date is not the set's.
    /// True when it moved (the caller reports the new set).
    static bool PrepareForDay();
    /// The refresh paid by a video: the next set, progress and rewards cleared.
    static void Refresh();

    /// True when a report of `kind` with `value` counts for `quest`.
    static bool Matches(const QuestInfoPreset& quest, QuestType kind, const std::any& value);
    struct Report {
        bool typeActive = false;  ///< some active quest has that kind
        int slot = -1;            ///< the slot that advanced, -1 when none
        bool completedNow = false;///< that slot reached its target for the first time
    };
    /// One report from the hub: the lowest matching slot advances by exactly 1.
    static Report Advance(QuestType kind, const std::any& value);

    /// True when the slot reached its target and its reward is not taken.
    static bool RewardWaiting(int slot);
    /// Pays the slot's gold times `multiplier` once, marks it taken and saves both together.
    /// Returns the gold paid (0 when nothing was due).
    static int CollectReward(int slot, int multiplier);

    /// Alert badges: a quest still open; a reward waiting.
    static bool AnyOpen();
    static bool AnyRewardWaiting();

private:
    static void ResetEndDate(int64_t now);
};

}  // namespace game
