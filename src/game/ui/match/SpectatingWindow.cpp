// Layout (reference 1920x1080): no veil (the overview shows the match going on),
// "SPECTATING" at the top; at the bottom the video-respawn button with its time
// bar, later NEW ROUND and MENU in its place.
#include "game/ui/match/SpectatingWindow.h"

#include "game/match/Level.h"
#include "game/player/ScreenEffects.h"
#include "game/services/AdManager.h"
#include "game/ui/Interface.h"
#include "game/match/LevelHost.h"
#include "game/ui/match/EndScreenParts.h"
#include "game/ui/match/RespawnWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

// Runs the wait after a deathmatch death as two phases of one window: Show resets the countdown
// and puts up the video button, and Update counts down, then swaps that button once for the other
// two and idles until the next Show. The respawn, the new round and the return to the menu are all
// carried out by the respawn window, looked up at each use because it may be null. This window
// hides itself before handing over, which also switches the overview camera off. Ad callbacks may
// come later, so they check that the window still exists and is open.
RespawnWindow* RespawnNow() {
    Interface* ui = Interface::Instance();
    return ui ? ui->Windows().Respawn.Get() : nullptr;
}

void SetShown(Button* b, bool on) {
    if (b) b->GetGameObject()->SetActive(on);
}

}  // namespace

SpectatingWindow* SpectatingWindow::Create(RectTransform* canvasRoot) {
    RectTransform* root = UIFactory::Element("SpectatingWindow", canvasRoot);
    root->StretchToParent();
    auto* window = root->GetGameObject()->AddComponent<SpectatingWindow>();
    Text* label = EndScreenLine(root, 64, Color::Bytes(255, 255, 255), {0, 330}, {900, 100});
    label->SetText("SPECTATING");
    Ref<SpectatingWindow> self(window);
    Button* ad = EndScreenButton(root, "RespawnAd", "RESPAWN (VIDEO)", Color::Bytes(240, 170, 40), {0, -380}, {560, 150},
                                 [self] { if (SpectatingWindow* w = self.Get()) w->Respawn(); });
    window->_respawnAdButton.Reset(ad);
    Image* track = UIFactory::Panel(ad->GetComponent<RectTransform>(), Color(0.05f, 0.05f, 0.08f, 0.7f));
    track->raycastTarget = false;
    // Spans the button's full width, 22 units high, starting 10 units below its bottom edge. As a
    // child of the button it disappears with it when the offer ends.
    track->GetComponent<RectTransform>()->Set({0, 0}, {1, 0}, {0.5f, 1}, {0, -10}, {0, 22});
    Image* timer = UIFactory::Panel(track->GetComponent<RectTransform>(), Color::Bytes(255, 230, 90));
    timer->raycastTarget = false;
    timer->type = ImageType::Filled;
    timer->fillMethod = FillMethod::Horizontal;
    timer->GetComponent<RectTransform>()->StretchToParent();
    window->_respawnAdTimer.Reset(timer);
    // Centred at -230 and 420 wide, it would overlap the 560 wide video button at the same height,
    // so the two must not be shown together.
    window->_startNewRoundButton.Reset(EndScreenButton(root, "NewRound", "NEW ROUND", Color::Bytes(90, 200, 110),
                                                       {-230, -380}, {420, 150},
                                                       [self] { if (SpectatingWindow* w = self.Get()) w->RestartRound(); }));
    window->_menuButton.Reset(EndScreenButton(root, "Menu", "MENU", Color::Bytes(230, 120, 60), {230, -380}, {360, 150},
                                              [self] { if (SpectatingWindow* w = self.Get()) w->GoToMenu(); }));
    root->GetGameObject()->SetActive(false);
    return window;
}

// Also false for a button that is itself switched on while the window around it is hidden.
bool SpectatingWindow::Shown(const Button* b) { return b && b->GetGameObject()->ActiveInHierarchy(); }

// The early return comes before any change, so a refused call leaves countdown, buttons and camera
// alone. Otherwise the state is reset before the window appears, so it does not open on the
// buttons of the last death.
void SpectatingWindow::Show() {
    if (RespawnWindow* respawn = RespawnNow(); respawn && respawn->Opened()) return;  // a round end came first
    _remaining = OfferSeconds;
    _offerOver = false;
    SetShown(_respawnAdButton.Get(), true);
    if (Image* t = _respawnAdTimer.Get()) t->fillAmount = 1.0f;
    SetShown(_startNewRoundButton.Get(), false);
    SetShown(_menuButton.Get(), false);
    WindowCore::Show();
    if (Level* level = LevelNow()) level->ShowSpectatingCamera(true);
    ScreenEffects::Show(ScreenEffects::Effects::Normal, 0);
}

void SpectatingWindow::Hide() {
    if (Level* level = LevelNow()) level->ShowSpectatingCamera(false);
    WindowCore::Hide();
}

void SpectatingWindow::Update() {
    if (_offerOver) return;
    _remaining -= Time::deltaTime;
    // The clamp keeps OfferLeft from going negative: with 0.04 s left, a 0.1 s frame would
    // otherwise leave -0.06.
    if (_remaining <= 0.0f) {
        _remaining = 0.0f;
        _offerOver = true;
        SetShown(_respawnAdButton.Get(), false);
        SetShown(_menuButton.Get(), true);
        SetShown(_startNewRoundButton.Get(), true);
    }
    if (Image* t = _respawnAdTimer.Get()) t->fillAmount = _remaining / OfferSeconds;
}

void SpectatingWindow::Respawn() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    Ref<SpectatingWindow> self(this);
    // The callback tests only that the window is open, not _offerOver, so a reward that arrives
    // after the countdown ended still respawns the player.
    ads->ShowRewardedVideo("DeathmatchRespawn", [self] {
        SpectatingWindow* w = self.Get();
        if (!w || !w->Opened()) return;
        w->Hide();
        if (RespawnWindow* respawn = RespawnNow()) respawn->DeathmatchRespawn();
    });
}

void SpectatingWindow::RestartRound() {
    Ref<SpectatingWindow> self(this);
    // One closure serves both paths: after the interstitial, or at once without an ad manager. A
    // second run finds the window closed and does nothing.
    auto restart = [self] {
        SpectatingWindow* w = self.Get();
        if (!w || !w->Opened()) return;
        w->Hide();
        if (RespawnWindow* respawn = RespawnNow()) respawn->ForceRestartRound();
    };
    if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitial(restart);
    else restart();
}

void SpectatingWindow::GoToMenu() {
    Hide();
    if (RespawnWindow* respawn = RespawnNow()) respawn->Menu();
}

}  // namespace game
