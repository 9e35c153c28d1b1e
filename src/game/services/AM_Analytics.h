#pragma once
/// The main analytics stream: one report for every event of the game event
/// facade, each starting from the facade's DefaultData with the event's own keys
/// added, written to "analytics-main.jsonl" and to the log. When it starts it
/// raises the session's game start and counts play time, reporting
/// "total_playtime" at once and then every 60 s of game time.
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "game/data/Analytics.h"
#include "game/services/AnalyticsFile.h"

namespace game {

class AM_Analytics : public engine::Component {
public:
    /// The parameters of the last report.
    AnalyticsData data;
    /// Seconds of play this run has counted (added to the stored total).
    int totalSec = 0;
    /// Real time since start-up at the last level start.
    float time_ = 0.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void GameStart(int sessions);
    void LevelStart(int level, PlayerType playerType);
    void LevelComplete(const LevelCompleteData& d);
    void MenuOpen();
    void LevelFail(const LevelFailData& d);
    void LevelRestart(int level);
    void CurrencyGained(const CurrencyGainedData& d);
    void CurrencySpent(const CurrencySpentData& d);
    void RewardedAdShown(const std::string& placement);
    void QuestsWindowOpened();
    void QuestRewardCollected(const QuestItemData& d);
    void QuestGet(const QuestItemData& d);
    void QuestCompleted(const QuestItemData& d);
    void RankProgress(PlayerType playerType, int rank);
    void TotalPlaytime(int64_t minutes);
    /// A report from another part of the game (the map timer): DefaultData plus `extra`.
    void Report(const std::string& event, const AnalyticsData& extra);

    /// Whole seconds since the last level start (halves to even).
    int SecondsSinceLevelStart() const;
    /// The sink (tests flush it).
    AnalyticsFile& File() { return *_file; }

private:
    engine::Routine Playtime();
    void Send(const std::string& event, AnalyticsData extra);
    std::unique_ptr<AnalyticsFile> _file;
    std::vector<std::function<void()>> _unsubscribe;
    /// The stored total when this run began.
    int64_t _baseSec = 0;
};

}  // namespace game
