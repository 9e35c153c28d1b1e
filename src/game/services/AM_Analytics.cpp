/*
 * Turns the game's analytics events into named records in an analytics file. Awake opens the file
 * and subscribes a handler to each event; the handlers pass their fields to Send, which adds them
 * to the default data, logs the result and reports it. Start raises the game start event and
 * launches the playtime loop. OnDestroy removes the subscriptions and flushes the file.
 */
#include "game/services/AM_Analytics.h"

#include <cmath>


namespace game {

using namespace engine;

namespace {
// Subscribes the callback and returns a function that undoes it. The event is captured by
// reference, so it must outlive the returned function.
template <typename E, typename F>
std::function<void()> Hook(E& event, F callback) {
    const EventToken token = event.Subscribe(std::move(callback));
    return [&event, token] { event.Unsubscribe(token); };
}
}  // namespace

void AM_Analytics::Awake() {
    // Created before the subscriptions because Send uses _file without a null check.
    _file = std::make_unique<AnalyticsFile>("main");
    auto& u = _unsubscribe;
    u.push_back(Hook(Analytics::OnGameStart, [this](int s) { GameStart(s); }));
    u.push_back(Hook(Analytics::OnLevelStart, [this](int l, PlayerType p) { LevelStart(l, p); }));
    u.push_back(Hook(Analytics::OnLevelComplete, [this](const LevelCompleteData& d) { LevelComplete(d); }));
    u.push_back(Hook(Analytics::OnMenuOpen, [this] { MenuOpen(); }));
    u.push_back(Hook(Analytics::OnLevelFail, [this](const LevelFailData& d) { LevelFail(d); }));
    u.push_back(Hook(Analytics::OnLevelRestart, [this](int l) { LevelRestart(l); }));
    u.push_back(Hook(Analytics::OnCurrencyGained, [this](const CurrencyGainedData& d) { CurrencyGained(d); }));
    u.push_back(Hook(Analytics::OnCurrencySpent, [this](const CurrencySpentData& d) { CurrencySpent(d); }));
    u.push_back(Hook(Analytics::OnRewardedAdShown, [this](const std::string& p) { RewardedAdShown(p); }));
    u.push_back(Hook(Analytics::OnQuestsWindowOpened, [this] { QuestsWindowOpened(); }));
    u.push_back(Hook(Analytics::OnQuestRewardCollected, [this](const QuestItemData& d) { QuestRewardCollected(d); }));
    u.push_back(Hook(Analytics::OnQuestGet, [this](const QuestItemData& d) { QuestGet(d); }));
    u.push_back(Hook(Analytics::OnQuestCompleted, [this](const QuestItemData& d) { QuestCompleted(d); }));
    u.push_back(Hook(Analytics::OnRankProgress, [this](PlayerType p, int r) { RankProgress(p, r); }));
}

void AM_Analytics::Start() {
    // Read once, before Playtime starts overwriting the stored total; the loop adds this run's
    // seconds to this fixed base.
    _baseSec = Analytics::TotalPlaytimeSec();
    // Raised after Awake has subscribed, so this component's own GameStart handler receives it and
    // writes the record.
    Analytics::OnGameStart.Raise(Analytics::SessionNumber());
    StartRoutine(Playtime());
}

void AM_Analytics::OnDestroy() {
    // The callbacks capture this, so they must be gone before the component is; a later event
    // would otherwise call into a destroyed object.
    for (auto& off : _unsubscribe) off();
    _unsubscribe.clear();
    if (_file) _file->Flush();
}

void AM_Analytics::OnApplicationPause(bool paused) {
    // A paused app may be ended by the system without OnDestroy, so pending records are written
    // out now.
    if (paused && _file) _file->Flush();
}

// Reports at once and then after each 60 second wait. With a stored base of 600 the total is set
// to 600, 660, 720 and so on, since totalSec grows only after the report.
Routine AM_Analytics::Playtime() {
    for (;;) {
        // The stored total grows by what this run has played; it never starts over.
        Analytics::SetTotalPlaytimeSec(_baseSec + totalSec);
        TotalPlaytime(Analytics::TotalPlaytimeMin());
        totalSec += 60;
        co_await Seconds(60.0f);
    }
}

int AM_Analytics::SecondsSinceLevelStart() const {
    // Rounds to the nearest second, so 42.6 s gives 43. The count runs from time_, which
    // LevelStart sets.
    return int(std::nearbyint(double(Time::realtimeSinceStartup) - double(time_)));
}

void AM_Analytics::Send(const std::string& event, AnalyticsData extra) {
    // The data is rebuilt for each event, with the defaults first and the event's own fields after
    // them. The member keeps the last record sent.
    data = Analytics::DefaultData();
    for (auto& kv : extra) data.push_back(std::move(kv));
    Log::Info("<color=green>[" + event + "] - " + AnalyticsFile::ToJson(data) + "</color>");
    _file->Report(event, data);
}

void AM_Analytics::Report(const std::string& event, const AnalyticsData& extra) { Send(event, extra); }

void AM_Analytics::GameStart(int sessions) { Send("game_start", {{"count", sessions}}); }

void AM_Analytics::LevelStart(int level, PlayerType playerType) {
    // Restarts the clock that the time_spent field of level_complete and level_fail is measured
    // from.
    time_ = float(Time::realtimeSinceStartup);
    Send("level_start", {{"level", level}, {"playerType", EnumName(playerType)}});
    _file->Flush();
}

void AM_Analytics::LevelComplete(const LevelCompleteData& d) {
    Send("level_complete", {{"level", d.Level}, {"time_spent", SecondsSinceLevelStart()}});
    _file->Flush();
}

void AM_Analytics::MenuOpen() { Send("main_menu", {}); }

void AM_Analytics::LevelFail(const LevelFailData& d) {
    // The clock is left running, so a completion that follows without a new LevelStart still
    // counts from the same start.
    Send("level_fail", {{"level", d.Level}, {"reason", d.Reason}, {"time_spent", SecondsSinceLevelStart()}});
}

void AM_Analytics::LevelRestart(int level) { Send("level_restart", {{"level", level}}); }

void AM_Analytics::CurrencyGained(const CurrencyGainedData& d) {
    Send("currency_gained", {{"currency", d.Currency}, {"source", d.Source}, {"amount", d.Amount}, {"count", d.Count}});
}

void AM_Analytics::CurrencySpent(const CurrencySpentData& d) {
    Send("currency_spent", {{"type", d.Type}, {"item", d.Item}, {"price", d.Price}, {"count", d.Count}});
}

void AM_Analytics::RewardedAdShown(const std::string& placement) {
    Send("rewarded_ad_shown", {{"placement", placement}});
}

void AM_Analytics::QuestsWindowOpened() { Send("quests_window_opened", {}); }
void AM_Analytics::QuestRewardCollected(const QuestItemData& d) { Send("quest_reward_collected", {{"id", d.Id}}); }
void AM_Analytics::QuestGet(const QuestItemData& d) { Send("quest_get", {{"id", d.Id}}); }
void AM_Analytics::QuestCompleted(const QuestItemData& d) { Send("quest_completed", {{"id", d.Id}}); }

void AM_Analytics::RankProgress(PlayerType playerType, int rank) {
    // The player type's name is the field's key rather than a value, and the rank is sent as text.
    Send("rank_progress", {{EnumName(playerType), std::to_string(rank)}});
}

void AM_Analytics::TotalPlaytime(int64_t minutes) { Send("total_playtime", {{"minutes_total", minutes}}); }

}  // namespace game
