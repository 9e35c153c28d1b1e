// The HUD's paid action buttons and the states of the others:
//   WALL     wall vision for the match (rewarded video "WallVision_Nextbot"), the nextbot side only
//   ARMOR    30 s of invulnerability (rewarded video "ActivateArmor"); while it lasts, a
//            draining bar takes the button's place
//   JUMP     a nextbot has it only with wings time
//   run bar  shown while the energy is below full, full and pink with the speed bonus
// and the gamepad / keyboard shortcuts of every button (HudShortcuts).
// Positions are reference units from the lower right corner (1920x1080).
#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/player/Car.h"
#include "game/match/Level.h"
#include "game/player/Player.h"
#include "game/services/AdManager.h"
#include "game/ui/Interface.h"
#include "game/match/LevelHost.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/PauseWindow.h"
#include "game/ui/match/RespawnWindow.h"
#include "game/ui/menu/MenuWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

// The dot before the run bar starts in this colour, and RunBarColor() falls back to it when the
// bar was never built.
const Color kRunBarDefault = Color::Bytes(90, 200, 250);
const Color kRunBarInfinity = Color::Bytes(250, 120, 220);

/// The video badge in a paid button's corner.
Text* VideoBadge(Button* b) {
    // The badge is a child of the button, so it hides and moves with it. Its centre sits 10 units
    // in and down from the button's top right corner, and it takes no raycasts, so a tap on it
    // still reaches the button.
    Text* icon = UIFactory::Label(b->GetComponent<RectTransform>(), "AD", 30, true, TextAnchor::MiddleCenter);
    icon->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {70, 44});
    icon->color = Color::Bytes(255, 255, 255);
    icon->outline = true;
    icon->raycastTarget = false;
    return icon;
}

/// Something the spawner put down stands on the map: a nextbot, a car or an ally
/// (building pieces share the cars' list but are not cleared, so they do not count).
bool SandboxPopulated(const Level& level) {
    // Entries of these lists can be empty references, so a non-empty list alone does not count as
    // a populated map.
    for (const Ref<Nextbot>& n : level.Nextbots)
        if (n) return true;
    // The list holds more than cars, so an entry counts only with a Car component or a name that
    // starts with "Car_"; rfind with position 0 is a prefix test.
    for (const Ref<GameObject>& o : level.Cars)
        if (o && (o->GetComponent<Car>() || o->Name().rfind("Car_", 0) == 0)) return true;
    for (const Ref<GameObject>& a : level.Allies)
        if (a) return true;
    return false;
}

// SetActive is called only when the state really changes, so the redraw methods can call this as
// often as they like. It compares the element's own flag, not the hierarchy's, so a hidden parent
// does not cause repeated switching. A null element is ignored.
void ShowElement(Component* c, bool on) {
    if (c && c->GetGameObject()->ActiveSelf() != on) c->GetGameObject()->SetActive(on);
}

/// The armour keeps running: the round goes on and neither the respawn offer nor the menu is up.
bool ArmorMayLast() {
    // Without an interface there is no status or window to consult, so only the armour's own
    // countdown ends it.
    const Interface* ui = Interface::Instance();
    if (!ui) return true;
    if (ui->GameStatus() == StatusOfGame::RoundEnd) return false;
    if (const RespawnWindow* r = ui->Windows().Respawn.Get(); r && r->Opened()) return false;
    if (const MenuWindow* m = ui->Windows().Menu.Get(); m && m->Opened()) return false;
    return true;
}

}  // namespace

void GameWindow::BuildActionButtons(RectTransform* buttons) {
    // The click handlers hold this reference instead of a raw pointer and look the window up at
    // each click, so a click after the window is gone does nothing.
    Ref<GameWindow> self(this);
    _wallVisionButton.Reset(ActionButton(buttons, "WALL", Color::Bytes(70, 200, 190), {-170, 800}, {200, 120}));
    _wallVisionButton->onClick.Subscribe([self] { if (GameWindow* w = self.Get()) w->ActiveWallVision(); });
    VideoBadge(_wallVisionButton.Get());
    // Above AMMO and left of the weapon panel, low enough that the shortest canvas (21:9)
    // keeps it under the weapon panel's bottom and the top edge.
    _armorButton.Reset(ActionButton(buttons, "ARMOR", Color::Bytes(170, 170, 190), {-480, 695}, {200, 110}));
    _armorButton->onClick.Subscribe([self] { if (GameWindow* w = self.Get()) w->ActiveArmor(); });
    VideoBadge(_armorButton.Get());

    // Takes the same rectangle as the ARMOR button. RedrawActionButtons shows the button only
    // while _armorOn is false and the panel only while it is true, so the two never overlap.
    RectTransform* panel = UIFactory::Element("ArmorTimerPanel", buttons);
    panel->Set({1, 0}, {1, 0}, {0.5f, 0.5f}, {-480, 695}, {200, 110});
    Text* label = UIFactory::Label(panel, "ARMOR", 40, true, TextAnchor::MiddleCenter);
    // Zero size with stretched anchors: the label fills the upper 55% of the panel and the bar
    // below it the lower 40%, leaving a 5% gap.
    label->GetComponent<RectTransform>()->Set({0, 0.45f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    label->color = Color::Bytes(230, 230, 245);
    label->outline = true;
    label->raycastTarget = false;
    Image* fill = UIFactory::ProgressBar(panel, Color::Bytes(170, 170, 190), 1.0f);
    // The fill sits inside a frame, so the frame is what gets placed here; the fill itself only
    // changes its fillAmount.
    fill->GetComponent<RectTransform>()->ParentRect()->Set({0, 0}, {1, 0.4f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fill->raycastTarget = false;
    _armorTimerValue.Reset(fill);
    panel->GetGameObject()->SetActive(false);
    _armorTimerPanel.Reset(panel);

    // A dot before the run bar, coloured with it.
    if (RectTransform* run = _runBar ? _runBar->GetComponent<RectTransform>()->ParentRect() : nullptr) {
        // Being a child of the run bar's frame, the dot appears and disappears with the bar and
        // needs no switching of its own.
        Image* icon = UIFactory::Panel(run, kRunBarDefault);
        icon->sprite = UISkin::Default().circle;
        icon->raycastTarget = false;
        icon->GetComponent<RectTransform>()->Set({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {-34, 0}, {40, 40});
        _runBarIcon.Reset(icon);
    }
}

void GameWindow::BuildPauseAndSandboxButtons(RectTransform* controls) {
    Ref<GameWindow> self(this);
    // Pause in the top-left corner: neither thumb rests there, and nothing else of the HUD does.
    Button* pause = UIFactory::TextButton(controls, "II", Color::Bytes(60, 64, 86));
    pause->GetGameObject()->SetName("Pause");
    // The pivot is the top left corner, so when FitToScreen enlarges the button it grows right and
    // down and keeps its 24 and 16 unit margins.
    pause->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {24, -16}, {120, 120});
    pause->onClick.Subscribe([self] { if (GameWindow* w = self.Get()) w->OpenPause(); });
    _pauseButton.Reset(pause);

    // The empty sandbox's title and CLEAR share the top centre: one shows while the map is
    // empty, the other once something stands on it (in a car too: the player is let out).
    Text* title = UIFactory::Label(controls, "EMPTY MAP", 56, true, TextAnchor::MiddleCenter);
    title->GetGameObject()->SetName("SandboxTitle");
    title->GetComponent<RectTransform>()->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -66}, {420, 80});
    title->color = Color::Bytes(235, 200, 255);
    title->outline = true;
    title->raycastTarget = false;
    title->GetGameObject()->SetActive(false);
    _sandboxTitleLabel.Reset(title);
    Button* clear = UIFactory::TextButton(controls, "CLEAR", Color::Bytes(200, 80, 90));
    clear->GetGameObject()->SetName("ClearSandbox");
    clear->GetComponent<RectTransform>()->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -66}, {240, 100});
    clear->onClick.Subscribe([self] { if (GameWindow* w = self.Get()) w->ClearSandboxMap(); });
    // This badge is kept, unlike those of WALL and ARMOR, because a clear can be free and the
    // badge then has to go.
    _clearAdBadge.Reset(VideoBadge(clear));
    clear->GetGameObject()->SetActive(false);
    _clearSandboxButton.Reset(clear);
}

void GameWindow::RedrawSandboxButtons(bool sandbox) {
    // Off a sandbox map the level stays null and the title, glow and CLEAR all hide. On a sandbox
    // map without a level the map reads as empty, so the title and glow show.
    const Level* level = sandbox ? LevelNow() : nullptr;
    const bool populated = level && SandboxPopulated(*level);
    ShowElement(_sandboxTitleLabel.Get(), sandbox && !populated);
    ShowElement(_openSandboxEffect.Get(), sandbox && !populated);
    ShowElement(_clearSandboxButton.Get(), sandbox && populated);
    // Set whatever the map's state: the badge is a child of CLEAR and can only be seen together
    // with it.
    ShowElement(_clearAdBadge.Get(), !FirstMapClear);
    if (Image* glow = _openSandboxEffect.Get(); glow && sandbox && !populated)
        glow->color.a = 0.45f + 0.4f * std::fabs(std::sin(float(Time::realtimeSinceStartup) * 3.0f));
}

void GameWindow::FitToScreen() {
    RectTransform* root = GetComponent<RectTransform>();
    const Canvas* canvas = root ? root->GetCanvas() : nullptr;
    if (!canvas) return;
    // The floor keeps the divisions below finite if the canvas reports a scale of zero.
    const float scale = std::max(canvas->ScaleFactor(), 1e-3f);
    // The safe insets are divided by the scale to turn them into canvas units: an inset of 90 at
    // scale 1.5 becomes 60. The upper right offsets are negative because they pull that corner
    // inwards.
    const Vector2 low{Screen::safeLeft / scale, Screen::safeBottom / scale};
    const Vector2 high{-Screen::safeRight / scale, -Screen::safeTop / scale};
    if (root->OffsetMin() != low) root->SetOffsetMin(low);
    if (root->OffsetMax() != high) root->SetOffsetMax(high);
    if (Button* pause = _pauseButton.Get()) {
        // One dp is one pixel at 160 dpi. At 480 dpi, 48 dp are 144 pixels: at scale 1 the side
        // becomes 144 units, while at scale 1.5 it would be 96, so the minimum of 120 wins.
        const float side = std::max(120.0f, kTouchTargetDp * Screen::dpi / 160.0f / scale);
        pause->GetComponent<RectTransform>()->sizeDelta = {side, side};
        // The health readout keeps to the right of it.
        if (RectTransform* health = _healthPanel.Get())
            health->anchoredPosition.x = 24.0f + side + 26.0f + health->sizeDelta.x * 0.5f;
    }
}

bool GameWindow::SandboxTitleShown() const {
    const Text* t = _sandboxTitleLabel.Get();
    return t && t->GetGameObject()->ActiveInHierarchy();
}

bool GameWindow::ClearAdBadgeShown() const {
    // Reads the whole hierarchy, so the badge counts as shown only while CLEAR and the controls
    // above it are shown too.
    const Text* t = _clearAdBadge.Get();
    return t && t->GetGameObject()->ActiveInHierarchy();
}

void GameWindow::ClearSandboxMap() {
    if (!SandboxMapSelected()) return;
    if (FirstMapClear) {
        // The flag is not reset here: ClearSandboxNow spends it, so every path to a clear uses up
        // the free one.
        ClearSandboxNow();
        return;
    }
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    Ref<GameWindow> self(this);
    // The clear runs from the reward callback, by which time the window may be gone; hence the
    // reference. Without an ad manager a paid clear does nothing.
    ads->ShowRewardedVideo("Sandbox_ClearMap", [self] { if (GameWindow* w = self.Get()) w->ClearSandboxNow(); });
}

void GameWindow::ClearSandboxNow() {
    // The player must leave the car before the level is cleared, since the cars are among the
    // things taken away.
    if (Player* p = Player::Instance(); p && p->CurrentCar()) ClickGetOutCar();
    if (Level* level = LevelNow()) level->ClearSandboxMap();
    FirstMapClear = false;
}

void GameWindow::BindShortcuts() {
    Ref<GameWindow> self(this);
    // Turns a member function into a callback that looks the window up when the key is pressed.
    // The paid buttons' shortcuts thus run the same methods, with the same guards, as a tap.
    auto call = [self](void (GameWindow::*f)()) {
        return [self, f] { if (GameWindow* w = self.Get()) (w->*f)(); };
    };
    _shortcuts.Bind("AMMO", _addAmmoButton.Get(), GamepadButton::DpadLeft, KeyCode::Alpha1, call(&GameWindow::AddAmmoAd));
    _shortcuts.Bind("WALL", _wallVisionButton.Get(), GamepadButton::DpadUp, KeyCode::Alpha2,
                    call(&GameWindow::ActiveWallVision));
    _shortcuts.Bind("ARMOR", _armorButton.Get(), GamepadButton::DpadDown, KeyCode::Alpha3, call(&GameWindow::ActiveArmor));
    // Aim and view belong to the player, who is looked up at each press, so the binding stays
    // valid when the player object changes.
    _shortcuts.Bind("AIM", _aimButton.Get(), GamepadButton::DpadRight, KeyCode::Alpha4,
                    [] { if (Player* p = Player::Instance()) p->DoAim(); });
    _shortcuts.Bind("VIEW", _cameraButton.Get(), GamepadButton::Back, KeyCode::Alpha5,
                    [] { if (Player* p = Player::Instance()) p->SwitchCameraView(); });
}

// ---- States ----------------------------------------------------------------------------------------

void GameWindow::RedrawActionButtons() {
    // With no player the side defaults to Human, but WALL and ARMOR also test the player itself
    // and stay hidden.
    const Player* p = Player::Instance();
    const PlayerType side = p ? p->PlayerType() : PlayerType::Human;
    // Wall vision is the nextbot side's: a super titan towers over the walls anyway.
    ShowElement(_wallVisionButton.Get(), p && side == PlayerType::Nextbot && !WallVisionOn);
    ShowElement(_armorButton.Get(), p && !_armorOn);
    ShowElement(_armorTimerPanel.Get(), _armorOn);
    RedrawJumpButton();
}

void GameWindow::RedrawJumpButton() {
    const Player* p = Player::Instance();
    // A nextbot with a wings time of 0 gets no JUMP, with 0.2 it does; any other side has it
    // regardless of wings time.
    const bool show = p && (p->PlayerType() != PlayerType::Nextbot || _jumpTime > 0.0f);
    ShowElement(_jumpButton.Get(), show);
}

void GameWindow::RedrawJumpTime(float value) {
    // Stored before the redraw at the end, because RedrawJumpButton decides from this field.
    _jumpTime = value;
    if (Image* bar = _jumpBar.Get()) {
        bar->fillAmount = value;
        ShowElement(bar->GetComponent<RectTransform>()->ParentRect(), value > 0.0f);
    }
    RedrawJumpButton();
}

void GameWindow::UpdateRunEnergy(float value) {
    const Player* p = Player::Instance();
    // While the speed bonus lasts, energy updates are dropped: the bar's fill and visibility and
    // RunEnergyShown() keep their last values.
    if (p && p->InfinitySpeed) return;
    _runEnergy = value;
    if (Image* bar = _runBar.Get()) {
        bar->fillAmount = value;
        // Hides the whole frame at full energy, so 1 takes the bar away and 0.99 brings it back.
        ShowElement(bar->GetComponent<RectTransform>()->ParentRect(), value < 1.0f);
    }
}

void GameWindow::UpdateRunBarColor() {
    const Player* p = Player::Instance();
    // The colour follows the player's InfinitySpeed at the moment of the call, so that flag has to
    // be changed first.
    const Color color = p && p->InfinitySpeed ? kRunBarInfinity : kRunBarDefault;
    if (Image* bar = _runBar.Get()) bar->color = color;
    if (Image* icon = _runBarIcon.Get()) icon->color = color;
}

bool GameWindow::RunBarShown() const {
    const Image* bar = _runBar.Get();
    return bar && bar->GetGameObject()->ActiveInHierarchy();
}

Color GameWindow::RunBarColor() const { return _runBar ? _runBar->color : kRunBarDefault; }

// ---- Wall vision ------------------------------------------------------------------------------------

void GameWindow::ActiveWallVision() {
    AdManager* ads = AdManager::Instance();
    // The flag also blocks a second purchase by shortcut while wall vision is already running.
    if (!ads || WallVisionOn) return;
    Ref<GameWindow> self(this);
    ads->ShowRewardedVideo("WallVision_Nextbot", [self] { if (GameWindow* w = self.Get()) w->SetWallVision(true); });
}

void GameWindow::CancelWallVision() { SetWallVision(false); }

void GameWindow::SetWallVision(bool on) {
    // Set first, since RedrawActionButtons below reads it to hide or restore WALL.
    WallVisionOn = on;
    const Player* p = Player::Instance();
    // Each human is told which side is looking. Switching off, or having no player, passes Human,
    // the side that gets no wall vision, so one loop serves both directions.
    const PlayerType side = on && p ? p->PlayerType() : PlayerType::Human;
    if (Level* level = LevelNow())
        for (const Ref<Human>& h : level->Humans)
            if (h) h->TryToShowOutline(side);
    RedrawActionButtons();
}

// ---- Armour -----------------------------------------------------------------------------------------

void GameWindow::ActiveArmor() {
    AdManager* ads = AdManager::Instance();
    // Checked here so that no video is offered while armour runs, and again in the callback,
    // because another armour may have started before the reward arrives.
    if (!ads || _armorOn) return;
    Ref<GameWindow> self(this);
    ads->ShowRewardedVideo("ActivateArmor", [self] {
        GameWindow* w = self.Get();
        if (!w || w->_armorOn) return;
        // The interface is preferred as the routine's owner so that hiding the HUD does not stop
        // the armour midway and leave the player invulnerable. The window itself steps in only
        // when the interface is missing or inactive.
        Component* owner = Interface::Instance();
        if (!owner || !owner->GetGameObject()->ActiveInHierarchy()) owner = w;
        // The owner is remembered because ResetArmor must stop the routine on the same component
        // that started it.
        w->_armorOwner.Reset(owner);
        w->_armorWorker = owner->StartRoutine(ArmorRoutine(self));
    });
}

// Static and given a reference, since it can outlive the window: the window and the player are
// looked up anew after each wait, and the player's invulnerability is ended even if the window is
// gone.
Routine GameWindow::ArmorRoutine(Ref<GameWindow> self) {
    float remaining = kArmorSeconds;
    if (GameWindow* w = self.Get()) {
        w->_armorOn = true;
        if (Image* fill = w->_armorTimerValue.Get()) fill->fillAmount = 1.0f;
        w->RedrawActionButtons();
    }
    if (Player* p = Player::Instance()) p->IsInvulnerable = true;
    while (true) {
        co_await NextFrame();
        // Counts down by frame time from 30: with 7.5 seconds left the bar stands at 0.25. The end
        // test comes before the bar is drawn, so a spent or cancelled armour never writes a
        // negative fill.
        remaining -= Time::deltaTime;
        if (remaining <= 0.0f || !ArmorMayLast()) break;
        if (GameWindow* w = self.Get())
            if (Image* fill = w->_armorTimerValue.Get()) fill->fillAmount = remaining / kArmorSeconds;
    }
    if (Player* p = Player::Instance()) p->IsInvulnerable = false;
    if (GameWindow* w = self.Get()) {
        w->_armorOn = false;
        // Drops the handle of the routine that is just finishing, so a later ResetArmor has
        // nothing stale to stop.
        w->_armorWorker = {};
        w->RedrawActionButtons();
    }
}

void GameWindow::ResetArmor() {
    // A stopped routine never reaches its own ending, so its cleanup is repeated here.
    // Invulnerability is touched only if armour was running, which leaves one set elsewhere alone
    // when there is nothing to reset.
    if (_armorOn) {
        if (Component* owner = _armorOwner.Get(); owner && _armorWorker) owner->StopRoutine(_armorWorker);
        if (Player* p = Player::Instance()) p->IsInvulnerable = false;
    }
    _armorWorker = {};
    _armorOn = false;
    RedrawActionButtons();
}

bool GameWindow::ArmorTimerShown() const {
    const RectTransform* panel = _armorTimerPanel.Get();
    return panel && panel->GetGameObject()->ActiveInHierarchy();
}

bool GameWindow::AddAmmoVideoIconShown() const {
    const Text* icon = _addAmmoAdIcon.Get();
    // Tests the icon's own flag, not the hierarchy, so the answer stays right while the AMMO
    // button is hidden.
    return icon && icon->GetGameObject()->ActiveSelf();
}

float GameWindow::ArmorTimerFill() const { return _armorTimerValue ? _armorTimerValue->fillAmount : 0.0f; }

}  // namespace game
