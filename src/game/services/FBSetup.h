#pragma once
/// Start-up of the platform analytics service, which also receives every paid
/// ad impression ("ad_impression", from AdManager::OnImpressionReported) and its
/// attribution record ("ad_revenue", from AdManager::OnAdRevenueTracked), written
/// to "analytics-platform.jsonl". The dependency check runs asynchronously and
/// completes on the main thread on the next frame.
#include "engine/core/Core.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsFile.h"

namespace game {

class FBSetup : public engine::Component {
public:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    /// True once the dependency check succeeded (the service's app object is kept).
    bool Available() const { return _available; }
    AnalyticsFile& File() { return _file; }

private:
    AnalyticsFile _file{"platform"};
    bool _checkPending = false;
    bool _available = false;
    engine::EventToken _impressionToken = 0, _revenueToken = 0;
};

}  // namespace game
