/*
 * Serves rewarded ads from a sponsor break and tells the listener about each step. Load only sets
 * a flag and Show spends it, so each showing needs a Load before it. The break is built on first
 * use and kept for later ones.
 */
#include "game/services/LocalAdProvider.h"

#include "engine/core/Core.h"

namespace game {

LocalAdProvider::~LocalAdProvider() {
    if (SponsorBreak* card = _break.Get()) {
        card->DropCallbacks();  // they point at this provider
        engine::Destroy(card->GetGameObject());
    }
}

void LocalAdProvider::Initialize(const AdIdentifiers&) {
    if (_initialized) return;
    _initialized = true;
    if (_listener.onInitialized) _listener.onInitialized();
}

void LocalAdProvider::Load(AdUnit unit) {
    if (unit != AdUnit::Rewarded) return;  // no full-screen ads here
    _rewardedLoaded = true;
    if (_listener.onLoaded) _listener.onLoaded(AdUnit::Rewarded);
}

bool LocalAdProvider::IsReady(AdUnit unit) const { return unit == AdUnit::Rewarded && _rewardedLoaded; }

void LocalAdProvider::Show(AdUnit unit, const std::string& placement) {
    if (unit != AdUnit::Rewarded || !_rewardedLoaded) {
        // Full-screen requests end here too, since Load never marks them; the caller gets a
        // failure instead of silence.
        if (_listener.onDisplayFailed) _listener.onDisplayFailed(unit, "nothing loaded");
        return;
    }
    if (!_break) _break.Reset(SponsorBreak::Create());
    SponsorBreak* card = _break.Get();
    if (!card) {
        if (_listener.onDisplayFailed) _listener.onDisplayFailed(unit, "the break could not be built");
        return;
    }
    // Spent before Begin, so a Load made from a callback while Begin runs would not be
    // overwritten.
    _rewardedLoaded = false;
    card->Begin(
        placement, [this] { if (_listener.onRewardReceived) _listener.onRewardReceived(); },
        [this] { if (_listener.onHidden) _listener.onHidden(AdUnit::Rewarded); });
    if (_listener.onDisplayed) _listener.onDisplayed(AdUnit::Rewarded);
}

}  // namespace game
