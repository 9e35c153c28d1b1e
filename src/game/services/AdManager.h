#pragma once
/// The one gateway between the game and rewarded videos. Features that are paid
/// for by a video call ShowRewardedVideo with a placement name and a completion
/// callback; the reward callback runs only when the video earned it. While a
/// video shows, game time is frozen (timeScale 0); every way out (reward, close,
/// failure, load failure, focus regained, resume) sets it back to 1.
/// Full-screen and banner ads are never shown: ShowInterstitial hands control
/// back at once. Paid impressions are reported to the attribution and analytics
/// listeners below, naming the provider that really served the ad.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "game/data/Analytics.h"
#include "game/match/RewardedVideos.h"
#include "game/services/AdProvider.h"

namespace game {

/// The record an attribution service receives for one paid impression.
struct AdRevenueRecord {
    std::string networkName;
    /// The attribution service's value for the mediation network that served it.
    std::string source;
    double revenue = 0.0;
    std::string currency = "USD";
    /// "countryCode", "adUnitIdentifier", "placement", "networkPlacement", in that order.
    AnalyticsData parameters;
};

class AdManager : public RewardedVideos {
public:
    using Callback = std::function<void()>;

    /// The scene's ad gateway (RewardedVideos' singleton), or nullptr.
    static AdManager* Instance() { return dynamic_cast<AdManager*>(RewardedVideos::Instance()); }

    /// True after the last rewarded load succeeded, false after it failed.
    static inline bool IsRewardReady = false;
    /// Raised with every load result of the rewarded / full-screen unit.
    static inline engine::Event<bool> OnRewardReadyStatus;
    static inline engine::Event<bool> OnPageAdReadyStatus;
    /// Paid impressions: the attribution record and the analytics event
    /// ("ad_impression" with its six parameters). The analytics senders subscribe.
    static inline engine::Event<const AdRevenueRecord&> OnAdRevenueTracked;
    static inline engine::Event<const std::string&, const AnalyticsData&> OnImpressionReported;

    /// Replaces the provider; call before the manager starts (tests, other builds).
    /// Without one, the manager starts the local sponsor-break provider.
    void SetProvider(std::unique_ptr<IAdProvider> provider);
    IAdProvider* Provider() const { return _provider.get(); }

    /// Shows a rewarded video for `placement`. `complete` runs once if the video
    /// earns its reward; `close` runs when the video closes (after any reward).
    /// With no video loaded nothing shows and neither callback runs.
    void ShowRewardedVideo(const std::string& placement, Callback complete = {}, Callback close = {}) override;
    /// Whether a rewarded video is loaded (both names ask the provider the same).
    bool IsRewardedReady() const override;
    bool RewardedVideoLoaded() const { return IsRewardedReady(); }
    /// Runs `close` at once and shows nothing, whatever `forced` says.
    void ShowInterstitial(Callback close = {}, bool forced = false);
    bool IsPageAdReady() const;
    /// No banner is ever shown.
    void ShowBanner() {}
    void HideBanner();
    /// Initialises the provider if needed, then requests every unit.
    void TryToLoadAllAds();

    /// True once the last rewarded video paid; false again on a new request and on close.
    bool LastVideoWatched() const { return _lastVideoWatched; }
    const std::string& LastPlacement() const { return _lastPlacement; }
    /// What the run's rewarded videos did (the match report shows it).
    struct VideoCounts {
        int requested = 0;   ///< ShowRewardedVideo calls
        int shown = 0;       ///< videos that went on screen
        int rewarded = 0;    ///< rewards paid
        int closedEarly = 0; ///< closed without a reward
    };
    const VideoCounts& Counts() const { return _counts; }
    /// Consecutive load failures (0 after a success).
    int RetryAttempt() const { return _retryAttempt; }
    /// Seconds until the next retry of a unit, or a negative value when none is due.
    double RetryDelayLeft(AdUnit unit) const;
    /// The delay after `attempt` consecutive failures: 2^min(6, attempt) seconds.
    static double RetryDelaySeconds(int attempt);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    void OnProviderInitialized();
    void OnLoaded(AdUnit unit);
    void OnLoadFailed(AdUnit unit, const std::string& error);
    void OnDisplayFailed(AdUnit unit, const std::string& error);
    void OnHidden(AdUnit unit);
    void OnRewardReceived();
    void OnAdRevenuePaidEvent(const AdImpressionInfo& info);
    void ScheduleRetry(AdUnit unit);

    std::unique_ptr<IAdProvider> _provider;
    AdIdentifiers _identifiers;
    bool _lastVideoWatched = false;
    std::string _lastPlacement;
    Callback _rewardCompleteCallback;
    Callback _rewardCloseCallback;
    Callback _pageAdCloseCallback;
    /// Real time (seconds since start-up) of the last ad shown or reward received.
    double _currentTime = 0.0;
    int _retryAttempt = 0;
    /// Real time at which each unit is requested again (negative: none due).
    double _retryAt[2] = {-1.0, -1.0};
    bool _showing = false;
    VideoCounts _counts;
    engine::EventToken _connectionToken = 0;
};

}  // namespace game
