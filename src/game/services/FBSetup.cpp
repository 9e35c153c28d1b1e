/*
 * Copies AdManager's paid-impression and revenue events into one local report file, from Awake
 * until OnDestroy. Awake also arms a one-shot check that the first Update settles; reports go to
 * the file whatever that check finds.
 */
#include "game/services/FBSetup.h"

#include "game/data/DataDir.h"

namespace game {

void FBSetup::Awake() {
    _checkPending = true;
    _impressionToken = AdManager::OnImpressionReported.Subscribe(
        [this](const std::string& name, const AnalyticsData& params) { _file.Report(name, params); });
    _revenueToken = AdManager::OnAdRevenueTracked.Subscribe([this](const AdRevenueRecord& r) {
        AnalyticsData params = {{"networkName", r.networkName},
                                {"source", r.source},
                                {"revenue", r.revenue},
                                {"currency", r.currency}};
        for (const auto& kv : r.parameters) params.push_back(kv);
        _file.Report("ad_revenue", params);
    });
}

void FBSetup::Update() {
    if (!_checkPending) return;
    // Cleared first, so the folder is looked at once and later frames return at the top.
    _checkPending = false;
    // The check's completion, on the main thread: the local service needs only its folder.
    _available = !DataDir().empty();
    if (!_available) engine::Log::Info("Platform analytics: dependencies unavailable (no data folder)");
}

void FBSetup::OnDestroy() {
    // Both handlers capture this component, so they must be off the events before it goes.
    AdManager::OnImpressionReported.Unsubscribe(_impressionToken);
    AdManager::OnAdRevenueTracked.Unsubscribe(_revenueToken);
    _file.Flush();
}

void FBSetup::OnApplicationPause(bool paused) {
    if (paused) _file.Flush();
}

}  // namespace game
