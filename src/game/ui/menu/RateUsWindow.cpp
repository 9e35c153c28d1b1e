/*
 * Builds the rating dialog and runs its review in two stages: a request that yields a ReviewInfo,
 * then a launch that uses it. Both answers arrive through callbacks, which fill a shared record
 * that the Review coroutine waits on. The _rating flag keeps a second press from starting another
 * run. FirstRewardFollowUp is a separate timed routine that opens the window once per save.
 */
#include "game/ui/menu/RateUsWindow.h"

#include "game/data/Saves.h"
#include "game/services/ServiceSettings.h"
#include "game/ui/menu/DialogFrame.h"

namespace game {

using namespace engine;
using namespace engine::ui;

RateUsWindow* RateUsWindow::Create(RectTransform* canvasRoot) {
    DialogFrame f = BuildDialogFrame(canvasRoot, "RateUsWindow", "ENJOYING FLATFACE?", {1360, 640});
    auto* window = f.root->GetGameObject()->AddComponent<RateUsWindow>();
    // The click handlers hold this reference rather than the raw pointer, so a press after the
    // window is gone does nothing.
    Ref<RateUsWindow> self(window);

    Text* stars = UIFactory::Label(f.panel, "\xE2\x98\x85 \xE2\x98\x85 \xE2\x98\x85 \xE2\x98\x85 \xE2\x98\x85", 96, true);
    stars->color = Color::Bytes(255, 214, 60);
    stars->GetComponent<RectTransform>()->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -160}, {900, 130});
    Text* ask = UIFactory::Label(f.panel, "Tell us what you think: a rating helps the game grow.", 40);
    ask->color = Color::Bytes(220, 226, 255);
    ask->GetComponent<RectTransform>()->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -300}, {960, 100});

    Button* rate = UIFactory::TextButton(f.panel, "RATE", Color::Bytes(70, 200, 90));
    rate->GetComponent<RectTransform>()->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {420, 144});
    rate->onClick.Subscribe([self] { if (RateUsWindow* w = self.Get()) w->Rate(); });
    window->_rateButton.Reset(rate);
    f.close->onClick.Subscribe([self] { if (RateUsWindow* w = self.Get()) w->Hide(); });
    window->_closeButton.Reset(f.close);

    f.root->GetGameObject()->SetActive(false);
    return window;
}

void RateUsWindow::Show() {
    // The client is made on the first opening and kept; the local one steps in when no factory is
    // set or the factory returns null.
    if (!_reviewManager) {
        _reviewManager = MakeReviewClient ? MakeReviewClient() : nullptr;
        if (!_reviewManager) _reviewManager = std::make_unique<LocalReviewClient>(LoadServiceSettings().reviewUrl);
    }
    _rating = false;  // a routine cut short by closing the window ran out with it
    WindowCore::Show();
}

void RateUsWindow::Rate() {
    // Before the first Show there is no client, so a call then does nothing.
    if (_rating || !_reviewManager || !Opened()) return;
    StartRoutine(Review());
}

Routine RateUsWindow::Review() {
    _rating = true;
    struct Answer {
        bool done = false, ok = false;
        std::string error;
        ReviewInfo info;
    };
    // Shared with the callback, so an answer that comes after the routine has ended still has a
    // valid place to write.
    auto request = std::make_shared<Answer>();
    _reviewManager->RequestReviewFlow([request](bool ok, const std::string& error, const ReviewInfo& info) {
        *request = Answer{true, ok, error, info};
    });
    // An answer given inside the request call itself works too, since the flag is then already
    // set.
    co_await Until([request] { return request->done; });
    if (!request->ok) {
        Log::Info("Warning: the review request failed: " + request->error);
        // Cleared on failure so that the still open window accepts another press.
        _rating = false;
        co_return;
    }
    auto launch = std::make_shared<Answer>();
    _reviewManager->LaunchReviewFlow(request->info, [launch](bool ok) {
        launch->done = true;
        launch->ok = ok;
    });
    co_await Until([launch] { return launch->done; });
    // Cleared before Hide, because closing the window can end this routine.
    _rating = false;
    if (launch->ok) Hide();
    else Log::Info("Warning: the review flow did not complete");
}

Routine RateUsWindow::FirstRewardFollowUp(Ref<RateUsWindow> window, std::function<bool()> playerPanelActive) {
    co_await Seconds(1.0f);
    // An empty function counts as an active panel, so the wait ends at once.
    co_await Until([playerPanelActive] { return !playerPanelActive || playerPanelActive(); });
    co_await Seconds(1.0f);
    Saves::EnsureLoaded();
    // The window is tested before the flag is set, so a window that is gone does not use up the
    // single showing.
    if (!Saves::State().RateUsShown && window) {
        Saves::State().RateUsShown = true;
        window->Show();
        // Also ends when the window is destroyed, so the caller's routine cannot hang here.
        co_await While([window] { return window && window->Opened(); });
        co_await Seconds(1.0f);
    }
}

}  // namespace game
