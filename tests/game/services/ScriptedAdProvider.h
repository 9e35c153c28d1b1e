#pragma once
// A rewarded-video provider that does what a test tells it: loads succeed or
// fail on command, and a shown video is finished or closed early by the test.
#include <deque>
#include <string>
#include <vector>

#include "game/services/AdProvider.h"

namespace game::testing {

class ScriptedAdProvider final : public IAdProvider {
public:
    /// Answers of the next loads, in order; when empty a load succeeds.
    std::deque<bool> loadAnswers;
    /// Answer loads at once (true) or only when Answer() is called.
    bool answerAtOnce = true;
    bool failNextDisplay = false;
    std::vector<AdUnit> loads;
    std::vector<std::string> shownPlacements;

    std::string Name() const override { return "Scripted"; }
    void SetListener(AdProviderListener l) override { listener = std::move(l); }
    void SetHasUserConsent(bool c) override { consent = c; }
    void Initialize(const AdIdentifiers& ids) override {
        identifiers = ids;
        initialized = true;
        if (listener.onInitialized) listener.onInitialized();
    }
    bool IsInitialized() const override { return initialized; }
    void Load(AdUnit unit) override {
        loads.push_back(unit);
        if (answerAtOnce) Answer(unit);
    }
    /// Answers one pending load of the unit with the next scripted answer.
    void Answer(AdUnit unit) {
        const bool ok = loadAnswers.empty() ? true : loadAnswers.front();
        if (!loadAnswers.empty()) loadAnswers.pop_front();
        ready[int(unit)] = ok;
        if (ok && listener.onLoaded) listener.onLoaded(unit);
        if (!ok && listener.onLoadFailed) listener.onLoadFailed(unit, "no fill");
    }
    bool IsReady(AdUnit unit) const override { return ready[int(unit)]; }
    void Show(AdUnit unit, const std::string& placement) override {
        if (failNextDisplay) {
            failNextDisplay = false;
            if (listener.onDisplayFailed) listener.onDisplayFailed(unit, "scripted failure");
            return;
        }
        ready[int(unit)] = false;
        showing = true;
        shownPlacements.push_back(placement);
        if (listener.onDisplayed) listener.onDisplayed(unit);
    }
    /// The video played to its end: reward, then close.
    void Complete() {
        if (listener.onRewardReceived) listener.onRewardReceived();
        Close();
    }
    /// The player closed the video (early, unless Complete() did it).
    void Close() {
        showing = false;
        if (listener.onHidden) listener.onHidden(AdUnit::Rewarded);
    }
    void PayRevenue(double revenue) {
        AdImpressionInfo info;
        info.networkName = "ScriptedNetwork";
        info.adUnitIdentifier = "0123456789abcdef";
        info.placement = "Spin";
        info.networkPlacement = "scripted-slot";
        info.format = "REWARDED";
        info.countryCode = "NL";
        info.revenue = revenue;
        if (listener.onRevenuePaid) listener.onRevenuePaid(info);
    }

    AdProviderListener listener;
    AdIdentifiers identifiers;
    bool initialized = false;
    bool consent = false;
    bool showing = false;
    bool ready[2] = {false, false};
};

}  // namespace game::testing
