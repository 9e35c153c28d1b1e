#pragma once
/// The social-network app events ("analytics-social.jsonl"): app activation when
/// the component starts and whenever the application regains focus, and
/// "fb_mobile_level_achieved" with "to" = level + 1 for every level completed.
/// The local client initialises on first use; a failed initialisation is only logged.
#include "engine/core/Core.h"
#include "game/data/Analytics.h"
#include "game/services/AnalyticsFile.h"

namespace game {

class FB_Analytics : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

    void LevelAchieved(const LevelCompleteData& d);
    bool Initialised() const { return _initialised; }
    AnalyticsFile& File() { return _file; }

private:
    /// Activation, initialising the client first when needed.
    void Activate();
    AnalyticsFile _file{"social"};
    bool _initialised = false;
    engine::EventToken _levelToken = 0;
};

}  // namespace game
