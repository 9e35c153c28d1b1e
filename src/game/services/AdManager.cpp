/*
 * Drives a rewarded video from request to close and keeps both ad units loaded. Awake settles the
 * provider, and Start hands it a listener that carries the later results: initialisation leads to
 * loads, a failed load sets a retry time that Update polls, and a hidden ad is requested again.
 * ShowRewardedVideo stores the placement and callbacks, then _showing marks the video as open
 * until OnHidden or OnDisplayFailed ends it; in between, OnRewardReceived pays at most once.
 * _showing changes before Show and before the close callback, since either may call straight back
 * in.
 */
#include "game/services/AdManager.h"

#include <algorithm>
#include <cmath>

#include "game/data/Actions.h"
#include "game/services/AdSettings.h"
#include "game/services/ConnetionChecker.h"
#include "game/services/LocalAdProvider.h"

namespace game {

using namespace engine;

namespace {
// Slot of the unit in _retryAt, which has two entries; a third unit would need a longer array and
// its own index here, as everything but Rewarded maps to 1.
int UnitIndex(AdUnit unit) { return unit == AdUnit::Rewarded ? 0 : 1; }
const char* UnitName(AdUnit unit) { return unit == AdUnit::Rewarded ? "rewarded" : "full-screen"; }
}  // namespace

// Attempts are clamped to 0..6, so the wait doubles from 2 s after the first failure to 8 s after
// the third and stays at 64 s from the sixth on.
double AdManager::RetryDelaySeconds(int attempt) {
    return std::pow(2.0, double(std::clamp(attempt, 0, 6)));
}

void AdManager::SetProvider(std::unique_ptr<IAdProvider> provider) { _provider = std::move(provider); }

void AdManager::Awake() {
    if (!_provider) _provider = std::make_unique<LocalAdProvider>();
    _identifiers = LoadAdIdentifiers();
}

void AdManager::OnEnable() { _currentTime = Time::realtimeSinceStartup; }

void AdManager::Start() {
    AdProviderListener l;
    l.onInitialized = [this] { OnProviderInitialized(); };
    l.onLoaded = [this](AdUnit u) { OnLoaded(u); };
    l.onLoadFailed = [this](AdUnit u, const std::string& e) { OnLoadFailed(u, e); };
    l.onDisplayFailed = [this](AdUnit u, const std::string& e) { OnDisplayFailed(u, e); };
    l.onDisplayed = [](AdUnit) {};
    l.onClicked = [](AdUnit) {};
    l.onHidden = [this](AdUnit u) { OnHidden(u); };
    l.onRewardReceived = [this] { OnRewardReceived(); };
    l.onRevenuePaid = [this](const AdImpressionInfo& info) { OnAdRevenuePaidEvent(info); };
    // The listener goes in before Initialize: a provider that reports back during that call would
    // otherwise find nobody to tell, and the first loads would not be requested.
    _provider->SetListener(std::move(l));

    if (ConnetionChecker* monitor = ConnetionChecker::Instance())
        _connectionToken = monitor->OnConnectionOk.Subscribe([this] { TryToLoadAllAds(); });

    _provider->SetHasUserConsent(true);
    _provider->Initialize(_identifiers);
}

void AdManager::OnDestroy() {
    // The subscription captures this, so it must go before the manager does; the monitor is looked
    // up again because it may already be gone.
    if (_connectionToken != 0)
        if (ConnetionChecker* monitor = ConnetionChecker::Instance()) monitor->OnConnectionOk.Unsubscribe(_connectionToken);
    _connectionToken = 0;
    // A video cannot outlive the gateway: never leave the game frozen.
    if (_showing) Time::timeScale = 1.0f;
}

void AdManager::OnProviderInitialized() {
    // Only the rewarded and full-screen units are registered; no banner is created.
    _provider->Load(AdUnit::Interstitial);
    _provider->Load(AdUnit::Rewarded);
}

void AdManager::TryToLoadAllAds() {
    Log::Info("Try to load all ads");
    if (!_provider->IsInitialized()) {
        _provider->Initialize(_identifiers);
        return;  // the initialised notification requests every unit
    }
    _provider->Load(AdUnit::Rewarded);
    _provider->Load(AdUnit::Interstitial);
}

bool AdManager::IsRewardedReady() const { return _provider && _provider->IsReady(AdUnit::Rewarded); }
bool AdManager::IsPageAdReady() const { return _provider && _provider->IsReady(AdUnit::Interstitial); }
void AdManager::HideBanner() {
    if (_provider) _provider->HideBanner();
}

void AdManager::ShowInterstitial(Callback close, bool /*forced*/) {
    if (close) close();
}

void AdManager::ShowRewardedVideo(const std::string& placement, Callback complete, Callback close) {
    ++_counts.requested;
    if (_showing) {
        // One video at a time: the one showing keeps its placement and callbacks, so
        // its reward never pays the later request.
        Log::Info("A rewarded video is already showing; " + placement + " was not started");
        return;
    }
    _rewardCompleteCallback = std::move(complete);
    _rewardCloseCallback = std::move(close);
    _lastPlacement = placement;
    _lastVideoWatched = false;
    if (!IsRewardedReady()) {
        Time::timeScale = 1.0f;
        return;
    }
    // Set before Show, since OnRewardReceived ignores a reward while _showing is false and a
    // provider may report from inside the call.
    _showing = true;
    ++_counts.shown;
    Time::timeScale = 0.0f;
    _currentTime = Time::realtimeSinceStartup;
    _provider->Show(AdUnit::Rewarded, placement);
}

void AdManager::OnRewardReceived() {
    // One reward per video shown: a late or repeated report pays nothing more.
    if (!_showing || _lastVideoWatched) return;
    _currentTime = Time::realtimeSinceStartup;
    _lastVideoWatched = true;
    ++_counts.rewarded;
    if (_rewardCompleteCallback) {
        // Moved out and emptied first, so the reward cannot run twice; _showing is still true, so
        // a new video asked for from inside the callback is turned away.
        Callback complete = std::move(_rewardCompleteCallback);
        _rewardCompleteCallback = nullptr;
        complete();
    }
    Time::timeScale = 1.0f;
    Analytics::OnRewardedAdShown.Raise(_lastPlacement);
    Actions::Quests::Raise(QuestType::WatchAds, AdType::RewardedVideo);
}

void AdManager::OnHidden(AdUnit unit) {
    if (unit == AdUnit::Interstitial) {
        _provider->Load(AdUnit::Interstitial);
        return;
    }
    if (_showing && !_lastVideoWatched) ++_counts.closedEarly;
    _showing = false;
    _rewardCompleteCallback = nullptr;
    Time::timeScale = 1.0f;
    _provider->Load(AdUnit::Rewarded);
    if (_rewardCloseCallback) {
        Callback close = std::move(_rewardCloseCallback);
        _rewardCloseCallback = nullptr;
        close();
    }
    // Cleared only after the close callback, so that callback can still learn from
    // LastVideoWatched whether the reward was paid.
    _lastVideoWatched = false;
}

void AdManager::OnDisplayFailed(AdUnit unit, const std::string& error) {
    Log::Info(std::string("The ") + UnitName(unit) + " ad failed to display: " + error);
    if (unit == AdUnit::Rewarded) {
        // The reward callback is dropped so a video that failed to appear cannot pay, and with
        // _showing false a late reward report is ignored too.
        _showing = false;
        _rewardCompleteCallback = nullptr;
    }
    Time::timeScale = 1.0f;
    if (_pageAdCloseCallback) {
        Callback close = std::move(_pageAdCloseCallback);
        _pageAdCloseCallback = nullptr;
        close();
    }
    _provider->Load(unit);
}

void AdManager::OnLoaded(AdUnit unit) {
    // Both units share this counter: a rewarded failure followed by a full-screen one gives waits
    // of 2 s and 4 s, and a load of either starts the count again.
    _retryAttempt = 0;
    _retryAt[UnitIndex(unit)] = -1.0;
    if (unit == AdUnit::Rewarded) {
        IsRewardReady = true;
        OnRewardReadyStatus.Raise(true);
    } else {
        OnPageAdReadyStatus.Raise(true);
    }
}

void AdManager::OnLoadFailed(AdUnit unit, const std::string& error) {
    ++_retryAttempt;
    Log::Info(std::string("The ") + UnitName(unit) + " ad did not load (" + error + "); retrying in " +
                 std::to_string(int(RetryDelaySeconds(_retryAttempt))) + " s");
    if (unit == AdUnit::Rewarded) {
        IsRewardReady = false;
        OnRewardReadyStatus.Raise(false);
    } else {
        OnPageAdReadyStatus.Raise(false);
    }
    Time::timeScale = 1.0f;
    ScheduleRetry(unit);
}

void AdManager::ScheduleRetry(AdUnit unit) {
    _retryAt[UnitIndex(unit)] = Time::realtimeSinceStartup + RetryDelaySeconds(_retryAttempt);
}

double AdManager::RetryDelayLeft(AdUnit unit) const {
    // With a retry due at 100 s, a clock of 97.5 s gives 2.5; a time already past gives 0 until
    // Update requests the unit, and only an unscheduled unit gives -1.
    const double at = _retryAt[UnitIndex(unit)];
    return at < 0.0 ? -1.0 : std::max(0.0, at - Time::realtimeSinceStartup);
}

void AdManager::Update() {
    // Retries run on real time: a frozen game (a video showing) still retries.
    for (AdUnit unit : {AdUnit::Rewarded, AdUnit::Interstitial}) {
        double& at = _retryAt[UnitIndex(unit)];
        if (at >= 0.0 && Time::realtimeSinceStartup >= at) {
            // Cleared before Load, because a provider that fails at once makes OnLoadFailed store
            // a new time here, which clearing afterwards would wipe out.
            at = -1.0;
            _provider->Load(unit);
        }
    }
}

void AdManager::OnApplicationFocus(bool focused) {
    if (focused) Time::timeScale = 1.0f;
}

void AdManager::OnApplicationPause(bool paused) {
    if (!paused) Time::timeScale = 1.0f;
}

void AdManager::OnAdRevenuePaidEvent(const AdImpressionInfo& info) {
    // Exact match on the unknown marker: a revenue of 0 is a known amount and is still reported.
    if (info.revenue == -1.0) return;
    AdRevenueRecord record;
    record.networkName = info.networkName;
    record.source = info.networkName;
    record.revenue = info.revenue;
    record.parameters = {{"countryCode", info.countryCode},
                         {"adUnitIdentifier", info.adUnitIdentifier},
                         {"placement", info.placement},
                         {"networkPlacement", info.networkPlacement}};
    OnAdRevenueTracked.Raise(record);
    // The platform is the provider that served the ad.
    const AnalyticsData impression = {{"ad_platform", _provider->Name()},
                                      {"ad_source", info.networkName},
                                      {"ad_unit_name", info.adUnitIdentifier},
                                      {"ad_format", info.format},
                                      {"value", info.revenue},
                                      {"currency", std::string("USD")}};
    OnImpressionReported.Raise("ad_impression", impression);
}

}  // namespace game
