#pragma once
/// The rate-us window: asks the player to rate the game through the review
/// service. The rate button runs the review routine; the window closes when the
/// review flow succeeded and stays open (with a warning in the log) when it did
/// not. Shown once, by the menu's follow-up to the first rank rewards.
/// Registered in Interface::Windows().
#include <functional>
#include <memory>

#include "engine/ui/UI.h"
#include "game/services/ReviewClient.h"
#include "game/ui/WindowCore.h"

namespace game {

class RateUsWindow : public WindowCore {
public:
    /// Builds the window under `canvasRoot` (hidden) and returns it.
    static RateUsWindow* Create(engine::ui::RectTransform* canvasRoot);

    /// Creates the review client if missing; opens the window.
    void Show() override;
    /// The rate button: starts the review routine (once at a time).
    void Rate();

    /// The follow-up to the first rank rewards, run on the interface object: 1 s,
    /// until `playerPanelActive` holds, 1 s; then, when the prompt was never shown,
    /// marks it shown, opens the window, waits while it is open, and 1 s more.
    static engine::Routine FirstRewardFollowUp(engine::Ref<RateUsWindow> window,
                                               std::function<bool()> playerPanelActive);

    engine::ui::Button* RateButton() const { return _rateButton.Get(); }
    engine::ui::Button* CloseButton() const { return _closeButton.Get(); }
    IReviewClient* ReviewManager() const { return _reviewManager.get(); }
    /// True while the review routine runs.
    bool Rating() const { return _rating; }

private:
    engine::Routine Review();
    std::unique_ptr<IReviewClient> _reviewManager;
    engine::Ref<engine::ui::Button> _rateButton, _closeButton;
    bool _rating = false;
};

}  // namespace game
