#pragma once
/// The seam between the game and a rewarded-video service. `AdManager` is the
/// only caller; a provider reports what happens through the listener it was
/// given. The build ships `LocalAdProvider` (a sponsor break of our own); tests
/// drive a scripted one. Providers report on the main thread.
#include <functional>
#include <string>

namespace game {

/// The two ad units the game requests ("banner" is never created).
enum class AdUnit { Rewarded, Interstitial };

/// One paid impression, as the serving provider reports it.
struct AdImpressionInfo {
    AdUnit unit = AdUnit::Rewarded;
    /// Who served the ad (the provider's own name, never a guess).
    std::string networkName;
    std::string networkPlacement;
    std::string adUnitIdentifier;
    std::string placement;
    /// "REWARDED" or "INTER".
    std::string format;
    std::string countryCode;
    /// In US dollars; exactly -1 means "unknown" and is not reported.
    double revenue = -1.0;
};

/// What a provider tells the manager. Every member may be left empty.
struct AdProviderListener {
    std::function<void()> onInitialized;
    std::function<void(AdUnit)> onLoaded;
    std::function<void(AdUnit, const std::string& error)> onLoadFailed;
    std::function<void(AdUnit, const std::string& error)> onDisplayFailed;
    std::function<void(AdUnit)> onDisplayed;
    std::function<void(AdUnit)> onClicked;
    /// The ad left the screen (closed), after any reward.
    std::function<void(AdUnit)> onHidden;
    /// The rewarded ad earned its reward; always before its onHidden.
    std::function<void()> onRewardReceived;
    std::function<void(const AdImpressionInfo&)> onRevenuePaid;
};

/// Identifiers of the mediation service (settings, never shown or logged).
struct AdIdentifiers {
    std::string sdkKey;
    std::string rewardedAdId;
    std::string interstitialAdId;
    std::string bannerAdId;
};

class IAdProvider {
public:
    virtual ~IAdProvider() = default;
    /// Short name reported with impressions ("Local", ...).
    virtual std::string Name() const = 0;
    virtual void SetListener(AdProviderListener listener) = 0;
    /// Consent is declared before initialising (the game shows no consent-less ads).
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void Initialize(const AdIdentifiers& ids) = 0;
    virtual bool IsInitialized() const = 0;
    /// Requests an ad of the unit; the answer comes through onLoaded / onLoadFailed.
    virtual void Load(AdUnit unit) = 0;
    virtual bool IsReady(AdUnit unit) const = 0;
    /// Shows a loaded ad with the placement name (rewarded unit only in this game).
    virtual void Show(AdUnit unit, const std::string& placement) = 0;
    virtual void HideBanner() {}
};

}  // namespace game
