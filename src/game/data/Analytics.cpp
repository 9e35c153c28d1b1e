/*
 * Keeps the play counters as entries in the preference store and works out play time figures from
 * them. The accessors of stored counters go through EnsureStarted, so whichever runs first raises
 * the session count before its own read or write. Minutes and days are derived from
 * TotalPlaytimeSec on demand, and DefaultData collects the lot with the saved level.
 */
#include "game/data/Analytics.h"

#include <charconv>
#include <cmath>

#include "engine/core/Core.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/Saves.h"
#include "game/data/Counters.h"

namespace game {

namespace {

bool g_started = false;
engine::LogOnce g_badPlaytime;

/// The first use in a run counts the session.
void EnsureStarted() {
    if (g_started) return;
    g_started = true;
    // A missing key reads as 0, so the first run ever stores 1.
    PlayerPrefs::SetInt("session_number", SaturatingAdd(PlayerPrefs::GetInt("session_number", 0), 1));
}

}  // namespace

int Analytics::SessionNumber() {
    EnsureStarted();
    return PlayerPrefs::GetInt("session_number", 0);
}
void Analytics::SetSessionNumber(int value) {
    // Starting first matters: if 7 were written before the session was counted, the next accessor
    // would turn it into 8.
    EnsureStarted();
    PlayerPrefs::SetInt("session_number", value);
}
int Analytics::CurrencyGainedCount() {
    EnsureStarted();
    return PlayerPrefs::GetInt("currency_gained", 0);
}
void Analytics::SetCurrencyGainedCount(int value) {
    EnsureStarted();
    PlayerPrefs::SetInt("currency_gained", value);
}
int Analytics::LastLevel() {
    EnsureStarted();
    return PlayerPrefs::GetInt("last_level", 1);
}
void Analytics::SetLastLevel(int value) {
    EnsureStarted();
    PlayerPrefs::SetInt("last_level", value);
}

int64_t Analytics::TotalPlaytimeSec() {
    EnsureStarted();
    const std::string text = PlayerPrefs::GetString("total_playtime_sec", "0");
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that is not a digit, so "12x" gives 12 without an
    // error; the end check rejects it. Empty text and values beyond 64 bits fail through ec.
    if (ec != std::errc() || end != text.data() + text.size()) {
        g_badPlaytime.Error("total_playtime_sec is not a decimal integer; counting play time from 0");
        return 0;
    }
    return value;
}
void Analytics::SetTotalPlaytimeSec(int64_t value) {
    EnsureStarted();
    PlayerPrefs::SetString("total_playtime_sec", std::to_string(value));
}

int64_t Analytics::TotalPlaytimeMin() {
    return static_cast<int64_t>(static_cast<float>(TotalPlaytimeSec()) / 60.0f);
}

int Analytics::DaysInGame() {
    // Half a day (43200 s) rounds to 0 and gives 1; a day and a half (129600 s) rounds to 2 and
    // gives 3.
    const float days = static_cast<float>(TotalPlaytimeSec()) / 86400.0f;
    // rint rounds halves to the even neighbour in the default rounding mode.
    return static_cast<int>(std::rint(days)) + 1;
}

int Analytics::UserLevel() {
    Saves::EnsureLoaded();
    return Saves::State().Level;
}

AnalyticsData Analytics::DefaultData() {
    AnalyticsData d;
    d.emplace_back("total_playtime_min", AnalyticsValue(TotalPlaytimeMin()));
    d.emplace_back("total_playtime_sec", AnalyticsValue(TotalPlaytimeSec()));
    d.emplace_back("days_in_game", AnalyticsValue(DaysInGame()));
    d.emplace_back("session_number", AnalyticsValue(SessionNumber()));
    d.emplace_back("user_level", AnalyticsValue(UserLevel()));
    d.emplace_back("last_level", AnalyticsValue(LastLevel()));
    return d;
}

void Analytics::ResetForTests() {
    // Stored counters stay as they are, so the next accessor counts one more session.
    g_started = false;
    OnGameStart.Clear();
    OnLevelStart.Clear();
    OnMenuOpen.Clear();
    OnRewardedAdShown.Clear();
    OnLevelComplete.Clear();
    OnLevelFail.Clear();
    OnLevelRestart.Clear();
    OnCurrencyGained.Clear();
    OnCurrencySpent.Clear();
    OnQuestsWindowOpened.Clear();
    OnQuestRewardCollected.Clear();
    OnQuestGet.Clear();
    OnQuestCompleted.Clear();
    OnRankProgress.Clear();
}

}  // namespace game
