#pragma once
/// The provider the game ships: no ad network, no identifiers, no revenue. Its
/// rewarded video is the sponsor break of our own (SponsorBreak); it is always
/// available, and it pays only when the break ran to its end. It serves no
/// full-screen ads, so it leaves that unit unloaded.
#include "engine/core/Core.h"
#include "game/services/AdProvider.h"
#include "game/services/SponsorBreak.h"

namespace game {

class LocalAdProvider final : public IAdProvider {
public:
    /// Takes its break off the screen (its callbacks point here).
    ~LocalAdProvider() override;
    std::string Name() const override { return "Local"; }
    void SetListener(AdProviderListener listener) override { _listener = std::move(listener); }
    void SetHasUserConsent(bool) override {}
    void Initialize(const AdIdentifiers& ids) override;
    bool IsInitialized() const override { return _initialized; }
    void Load(AdUnit unit) override;
    bool IsReady(AdUnit unit) const override;
    void Show(AdUnit unit, const std::string& placement) override;

    /// The break on screen (created on first show), or nullptr.
    SponsorBreak* Break() const { return _break.Get(); }

private:
    AdProviderListener _listener;
    engine::Ref<SponsorBreak> _break;
    bool _initialized = false;
    bool _rewardedLoaded = false;
};

}  // namespace game
