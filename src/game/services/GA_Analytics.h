#pragma once
/// Level progression reports ("analytics-progression.jsonl"): for each level
/// start, fail and win, a design event ("LevelStart3") and a progression event
/// with the status, the application's version and the level as four digits.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "game/data/Analytics.h"
#include "game/services/AnalyticsFile.h"

namespace game {

class GA_Analytics : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void LevelStart(int level, PlayerType playerType);
    void LevelFail(const LevelFailData& d);
    void LevelComplete(const LevelCompleteData& d);

    /// The level as four digits ("0007"; negative levels keep their sign).
    static std::string LevelDigits(int level);
    AnalyticsFile& File() { return *_file; }

private:
    void Progression(const std::string& status, const std::string& design, int level);
    std::unique_ptr<AnalyticsFile> _file;
    std::vector<std::function<void()>> _unsubscribe;
};

}  // namespace game
