#pragma once
/// The game event facade. Game code raises these events; the analytics senders
/// subscribe to them and turn them into reports. Raising an event nobody
/// subscribed to does nothing. The facade also keeps the play counters in the
/// preference store; the first use in a run counts one session.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Core.h"
#include "game/data/Enums.h"

namespace game {

struct CurrencyGainedData {
    std::string Currency;
    std::string Source;
    int Amount = 0;
    int Count = 0;
};

struct QuestItemData {
    /// The quest's QuestInfoPreset::Id.
    std::string Id;
};

struct CurrencySpentData {
    std::string Type;
    std::string Item;
    int Price = 0;
    int Count = 0;
};

struct LevelCompleteData {
    int Level = 0;
    int TimeSpent = 0;
};

struct LevelFailData {
    int Level = 0;
    std::string Reason;
    int TimeSpent = 0;
};

/// A report parameter value.
using AnalyticsValue = std::variant<bool, int, int64_t, double, std::string>;
/// Report parameters in insertion order.
using AnalyticsData = std::vector<std::pair<std::string, AnalyticsValue>>;

class Analytics {
public:
    static inline engine::Event<int> OnGameStart;
    /// Map (a MapType value) and side.
    static inline engine::Event<int, PlayerType> OnLevelStart;
    static inline engine::Event<> OnMenuOpen;
    /// Placement of a rewarded video that paid its reward.
    static inline engine::Event<const std::string&> OnRewardedAdShown;
    static inline engine::Event<const LevelCompleteData&> OnLevelComplete;
    static inline engine::Event<const LevelFailData&> OnLevelFail;
    /// Map (a MapType value).
    static inline engine::Event<int> OnLevelRestart;
    static inline engine::Event<const CurrencyGainedData&> OnCurrencyGained;
    static inline engine::Event<const CurrencySpentData&> OnCurrencySpent;
    static inline engine::Event<> OnQuestsWindowOpened;
    static inline engine::Event<const QuestItemData&> OnQuestRewardCollected;
    static inline engine::Event<const QuestItemData&> OnQuestGet;
    static inline engine::Event<const QuestItemData&> OnQuestCompleted;
    /// Side and rank index.
    static inline engine::Event<PlayerType, int> OnRankProgress;

    /// "session_number" (default 0 before the first use of a run).
    static int SessionNumber();
    static void SetSessionNumber(int value);
    /// "currency_gained" (default 0).
    static int CurrencyGainedCount();
    static void SetCurrencyGainedCount(int value);
    /// "last_level" (default 1).
    static int LastLevel();
    static void SetLastLevel(int value);
    /// "total_playtime_sec", a decimal string (default "0"; anything else reads as 0).
    static int64_t TotalPlaytimeSec();
    static void SetTotalPlaytimeSec(int64_t value);

    /// Play time in whole minutes (single-precision division, truncated).
    static int64_t TotalPlaytimeMin();
    /// Play time in days, rounded half to even, plus 1.
    static int DaysInGame();
    /// Saves::State().Level.
    static int UserLevel();

    /// total_playtime_min, total_playtime_sec, days_in_game, session_number,
    /// user_level, last_level, in that order.
    static AnalyticsData DefaultData();

    /// Back to "not used in this run" and no subscribers (tests).
    static void ResetForTests();
};

}  // namespace game
