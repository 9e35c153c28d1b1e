// The HUD's layout (reference 1920x1080, landscape):
//   Controls                 everything hidden while the player is dead
//     LookArea               right 60% of the screen (LookZone)
//     JoystickZone           lower-left area (PlayerJoystick)
//       ZoneRoot             moved under the thumb
//         Joystick           base (OnScreenStick) and its first child, the handle
//     Buttons                jump, fire, aim, camera, add ammo (right side)
//     Pause                  top-left corner, away from both thumbs (48 dp at least)
//     Crosshair              screen centre: an armed human firing from the hip
//   RunBar, JumpBar          top centre, under the round clock
//   Health                   top left, right of Pause
// The whole window keeps inside the screen's safe area; what sits high on the right hangs
// from the top edge, so a short wide canvas (21:9) cannot push it off the screen.
//   RoundTimerPanel          top centre: the round or wave clock; DeathmathPanel beside it
//   WaveText, WaveEnemies    under the clock (mission maps)
//   StartTimerPanel          the countdown digit, big in the middle
//   HitMarker                centre, shown a moment when the player's shot hurts (WeaponFeedback)
#include "game/ui/match/GameWindow.h"
#include "game/match/RoundClock.h"
#include "game/ui/match/ChaseWarnings.h"
#include "game/ui/match/WavesFillBar.h"

#include "engine/platform/Platform.h"
#include "game/player/PlayerUi.h"
#include "game/player/Character.h"
#include "game/player/input/LookZone.h"
#include "game/player/Player.h"
#include "game/player/input/PlayerJoystick.h"
#include "game/player/ScreenEffects.h"
#include "game/ui/Interface.h"
#include "game/ui/match/InteractButtons.h"
#include "game/ui/match/PauseWindow.h"
#include "game/ui/match/HudWeaponPanel.h"
#include "game/ui/match/WeaponFeedback.h"
#include "game/ui/menu/SandboxWindow.h"
#include "game/data/PlayerPrefs.h"
#include "game/services/AdManager.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

Player* LocalPlayer() { return Player::Instance(); }

/// A round HUD button that acts on press and release (not on click).
Button* HoldButton(RectTransform* parent, const std::string& label, Color color, Vector2 position, Vector2 size,
                   std::function<void()> down, std::function<void()> up) {
    Button* b = UIFactory::TextButton(parent, label, color);
    RectTransform* rt = b->GetComponent<RectTransform>();
    rt->Set({1, 0}, {1, 0}, {0.5f, 0.5f}, position, size);
    auto* trigger = b->GetGameObject()->AddComponent<EventTrigger>();
    trigger->dragWithoutThreshold = false;
    if (down) trigger->onPointerDown.Subscribe([down](PointerEventData&) { down(); });
    if (up) trigger->onPointerUp.Subscribe([up](PointerEventData&) { up(); });
    return b;
}

/// SPAWN's place from the top-right corner.
constexpr Vector2 kSpawnPlace{-485, -102};

Image* Bar(RectTransform* parent, const char* name, Color color, Vector2 position) {
    Image* fill = UIFactory::ProgressBar(parent, color, 1.0f);
    RectTransform* rt = fill->GetComponent<RectTransform>()->ParentRect();
    rt->GetGameObject()->SetName(name);
    rt->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, position, {420, 36});
    return fill;
}

}  // namespace

Button* GameWindow::ActionButton(RectTransform* parent, const std::string& label, Color color, Vector2 position,
                                 Vector2 size) {
    return HoldButton(parent, label, color, position, size, nullptr, nullptr);
}

GameWindow* GameWindow::Create(RectTransform* canvasRoot) {
    RectTransform* root = UIFactory::Element("GameWindow", canvasRoot);
    root->StretchToParent();
    GameObject* go = root->GetGameObject();
    auto* window = go->AddComponent<GameWindow>();
    window->BindClock(go->AddComponent<RoundClock>());
    go->AddComponent<ScreenEffects>();

    RectTransform* controls = UIFactory::Element("Controls", root);
    controls->StretchToParent();
    window->_controls.Reset(controls);

    // The look area lies under everything else of the right side.
    RectTransform* look = UIFactory::Element("LookArea", controls);
    look->Set({0.4f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image* lookHit = look->GetGameObject()->AddComponent<Image>();
    lookHit->color = Color(1, 1, 1, 0);
    auto* lookZone = look->GetGameObject()->AddComponent<LookZone>();
    auto* lookTrigger = look->GetGameObject()->AddComponent<EventTrigger>();
    Ref<LookZone> lookRef(lookZone);
    lookTrigger->onPointerDown.Subscribe([lookRef](PointerEventData& p) { if (LookZone* l = lookRef.Get()) l->OnTouchDown(p); });
    lookTrigger->onDrag.Subscribe([lookRef](PointerEventData& p) { if (LookZone* l = lookRef.Get()) l->OnTouchContinue(p); });
    lookTrigger->onPointerUp.Subscribe([lookRef](PointerEventData& p) { if (LookZone* l = lookRef.Get()) l->OnTouchUp(p); });
    window->_lookArea.Reset(look);

    RectTransform* zone = UIFactory::Element("JoystickZone", controls);
    zone->Set({0, 0}, {0.4f, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image* zoneHit = zone->GetGameObject()->AddComponent<Image>();
    zoneHit->color = Color(1, 1, 1, 0);
    RectTransform* zoneRoot = UIFactory::Element("ZoneRoot", zone);
    zoneRoot->sizeDelta = {260, 260};
    RectTransform* joystickRoot = UIFactory::Element("Joystick", zoneRoot);
    joystickRoot->StretchToParent();
    Image* base = UIFactory::Panel(joystickRoot, Color(1, 1, 1, 0.35f));
    base->sprite = UISkin::Default().circle;
    base->raycastTarget = false;
    RectTransform* baseRt = base->GetComponent<RectTransform>();
    baseRt->StretchToParent();
    auto* stick = base->GetGameObject()->AddComponent<OnScreenStick>();
    Image* handle = UIFactory::Panel(baseRt, Color(1, 1, 1, 0.85f));
    handle->sprite = UISkin::Default().circle;
    handle->raycastTarget = false;
    handle->GetComponent<RectTransform>()->sizeDelta = {120, 120};
    auto* joystick = zone->GetGameObject()->AddComponent<PlayerJoystick>();
    joystick->Setup(zone, zoneRoot, joystickRoot->GetGameObject(), stick);
    auto* zoneTrigger = zone->GetGameObject()->AddComponent<EventTrigger>();
    Ref<PlayerJoystick> joyRef(joystick);
    zoneTrigger->onPointerDown.Subscribe([joyRef](PointerEventData& p) { if (PlayerJoystick* j = joyRef.Get()) j->OnTouchDown(p); });
    zoneTrigger->onDrag.Subscribe([joyRef](PointerEventData& p) { if (PlayerJoystick* j = joyRef.Get()) j->OnTouchContinue(p); });
    zoneTrigger->onPointerUp.Subscribe([joyRef](PointerEventData& p) { if (PlayerJoystick* j = joyRef.Get()) j->OnTouchUp(p); });
    window->_joystickZone.Reset(zone);

    RectTransform* buttons = UIFactory::Element("Buttons", controls);
    buttons->StretchToParent();
    Image* buttonsHit = buttons->GetGameObject()->GetComponent<Image>();
    if (buttonsHit) buttonsHit->raycastTarget = false;
    window->_jumpButton.Reset(HoldButton(buttons, "JUMP", Color::Bytes(90, 200, 110), {-170, 170}, {210, 210},
                                         [] { if (Player* p = LocalPlayer()) p->Jump(true); },
                                         [] { if (Player* p = LocalPlayer()) p->Jump(false); }));
    // The fire button is a second look area: the finger that holds it also turns the view,
    // and the fire routine sends the phases for as long as the look area tracks it.
    window->_fireButton.Reset(HoldButton(buttons, "FIRE", Color::Bytes(230, 80, 70), {-420, 330}, {190, 190}, nullptr,
                                         nullptr));
    {
        auto* fire = window->_fireButton->GetGameObject()->GetComponent<EventTrigger>();
        fire->dragWithoutThreshold = true;
        Ref<GameWindow> self(window);
        fire->onPointerDown.Subscribe([self](PointerEventData& p) { if (GameWindow* w = self.Get()) w->OnFireDown(p); });
        fire->onDrag.Subscribe([](PointerEventData& p) { if (LookZone* l = LookZone::Instance()) l->OnTouchContinue(p); });
        fire->onPointerUp.Subscribe([self](PointerEventData& p) {
            if (LookZone* l = LookZone::Instance()) l->OnTouchUp(p);
            if (GameWindow* w = self.Get(); w && p.pointerId == w->_firePointer) w->_fireReleased = true;
        });
        window->_fireHome = window->_fireButton->GetComponent<RectTransform>()->anchoredPosition;
    }
    window->_aimButton.Reset(HoldButton(buttons, "AIM", Color::Bytes(80, 150, 230), {-170, 430}, {160, 150},
                                        [] { if (Player* p = LocalPlayer()) p->DoAim(); }, nullptr));
    window->_cameraButton.Reset(HoldButton(buttons, "VIEW", Color::Bytes(240, 190, 60), {-170, 620}, {200, 120},
                                           [] { if (Player* p = LocalPlayer()) p->SwitchCameraView(); }, nullptr));
    window->_addAmmoButton.Reset(HoldButton(buttons, "AMMO", Color::Bytes(240, 190, 60), {-420, 560}, {210, 120},
                                            nullptr, nullptr));
    Ref<GameWindow> self(window);
    window->_addAmmoButton->onClick.Subscribe([self] { if (GameWindow* w = self.Get()) w->AddAmmoAd(); });
    {
        Text* icon = UIFactory::Label(window->_addAmmoButton->GetComponent<RectTransform>(), "AD", 30, true,
                                      TextAnchor::MiddleCenter);
        icon->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {70, 44});
        icon->color = Color::Bytes(255, 255, 255);
        icon->outline = true;
        icon->raycastTarget = false;
        icon->GetGameObject()->SetActive(PlayerPrefs::GetInt(kAddAmmoAdKey, 0) == 1);
        window->_addAmmoAdIcon.Reset(icon);
    }
    window->_addAmmoButton->GetGameObject()->SetActive(false);
    // Sandbox maps: the spawner's palette, with a glow behind it while the map is empty.
    {
        RectTransform* glow = UIFactory::Element("OpenSandboxEffect", buttons);
        glow->Set({1, 1}, {1, 1}, {0.5f, 0.5f}, kSpawnPlace, {240, 170});
        Image* ring = glow->GetGameObject()->AddComponent<Image>();
        ring->sprite = UISkin::Default().ring;
        ring->color = Color::Bytes(235, 200, 255, 200);
        ring->raycastTarget = false;
        glow->GetGameObject()->SetActive(false);
        window->_openSandboxEffect.Reset(ring);
    }
    window->_sandboxButton.Reset(HoldButton(buttons, "SPAWN", Color::Bytes(150, 90, 220), {0, 0}, {210, 144},
                                            nullptr, nullptr));
    // In the top band left of the weapon panel (sandbox maps have no clock there).
    window->_sandboxButton->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {0.5f, 0.5f}, kSpawnPlace, {210, 144});
    window->_sandboxButton->onClick.Subscribe([self] { if (GameWindow* w = self.Get()) w->OpenSandbox(); });
    window->_sandboxButton->GetGameObject()->SetActive(false);
    window->_addAmmoScale = window->_addAmmoButton->GetTransform()->LocalScale();
    window->_cameraButton->GetGameObject()->SetActive(false);

    window->_interact.Reset(InteractButtons::Create(controls, buttons));
    window->BuildPauseAndSandboxButtons(controls);

    // A small ring with a dot: where hip fire goes.
    RectTransform* crosshair = UIFactory::Element("Crosshair", controls);
    crosshair->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {46, 46});
    Image* ring = crosshair->GetGameObject()->AddComponent<Image>();
    ring->sprite = UISkin::Default().ring;
    ring->color = Color(1, 1, 1, 0.8f);
    ring->raycastTarget = false;
    Image* dot = UIFactory::Panel(crosshair, Color(1, 1, 1, 0.9f));
    dot->sprite = UISkin::Default().circle;
    dot->raycastTarget = false;
    dot->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {8, 8});
    crosshair->GetGameObject()->SetActive(false);
    window->_crosshair.Reset(crosshair);

    window->_runBar.Reset(Bar(root, "RunBar", Color::Bytes(90, 200, 250), {0, -170}));
    window->_jumpBar.Reset(Bar(root, "JumpBar", Color::Bytes(250, 210, 80), {0, -220}));
    window->_jumpBar->GetComponent<RectTransform>()->ParentRect()->GetGameObject()->SetActive(false);

    window->BuildActionButtons(buttons);
    window->BindShortcuts();

    WeaponFeedback::Create(root, window);
    window->_weaponView.Reset(HudWeaponPanel::Create(controls));
    window->BuildRoundElements(root);
    window->BuildPlayAsNextbot(root);
    ChaseWarnings::Create(root);  // last: the markers over the controls

    go->SetActive(false);
    return window;
}

void GameWindow::ShowPlayerHUD(bool show) {
    _playerHudShown = show;
    if (RectTransform* c = _controls.Get()) c->GetGameObject()->SetActive(show);
    // The health readout goes with the controls (a dead player, a window over the match).
    if (RectTransform* h = _healthPanel.Get()) h->GetGameObject()->SetActive(show);
    // The wave texts belong to mission maps and go with the controls.
    const bool waves = show && IsMissionMap(CurrentSelection().map);
    if (!waves) {
        if (Text* t = _waveText.Get()) t->GetGameObject()->SetActive(false);
        if (Text* t = _waveEnemiesCountTetx.Get()) t->GetGameObject()->SetActive(false);
    } else {
        // Back after a death or a window: the wave's name and count as they were.
        if (Text* t = _waveText.Get()) t->GetGameObject()->SetActive(_waveTextOn);
        if (Text* t = _waveEnemiesCountTetx.Get()) t->GetGameObject()->SetActive(_waveCount > 0);
    }
    UpdateWeapon();
}

void GameWindow::ShowSteeringView(bool on) {
    ShowPlayerHUD(!on);
    if (RectTransform* h = _healthPanel.Get()) h->GetGameObject()->SetActive(true);
    RectTransform* c = _controls.Get();
    if (!c) return;
    if (on) c->GetGameObject()->SetActive(true);  // the look area steers
    for (GameObject* child : c->GetGameObject()->Children())
        if (child != (_lookArea ? _lookArea->GetGameObject() : nullptr)) child->SetActive(!on);
}

void GameWindow::ShowAddAmmoButton(bool show) {
    _addAmmoShown = show;
    if (Button* b = _addAmmoButton.Get()) b->GetGameObject()->SetActive(show);
}

void GameWindow::ShowAddAmmoButtonHighLight(bool active) {
    _addAmmoHighlight = active;
    if (!active)
        if (Button* b = _addAmmoButton.Get()) b->GetTransform()->SetLocalScale(_addAmmoScale);
}

bool GameWindow::CrosshairShown() const {
    const RectTransform* c = _crosshair.Get();
    return c && c->GetGameObject()->ActiveInHierarchy();
}

// ---- Fire button --------------------------------------------------------------------------------

void GameWindow::OnFireDown(PointerEventData& p) {
    if (_fireHeld) return;  // one finger fires at a time
    // The fire finger looks too, unless another finger is looking already.
    if (LookZone* look = LookZone::Instance()) look->OnTouchDown(p);
    _fireHeld = true;
    _fireReleased = false;
    _firePointer = p.pointerId;
    StartRoutine(PlayerAttack());
}

Routine GameWindow::PlayerAttack() {
    if (Player* p = LocalPlayer()) p->Attack(Player::AttackStatus::Start);
    co_await NextFrame();
    while (true) {
        Player* p = LocalPlayer();
        LookZone* look = LookZone::Instance();
        // The trigger is held while the fire finger stays down (on the look area's watch when it
        // is the looking finger), with a weapon in hand and alive.
        const bool tracked = look && look->Tracks(_firePointer);
        if (!p || _fireReleased || p->WeaponId() <= 0 || p->IsDead()) break;
        p->Attack(Player::AttackStatus::Doing);
        // The button rides under the finger, so the thumb aims by dragging it.
        if (Button* b = _fireButton.Get(); b && tracked) {
            RectTransform* rt = b->GetComponent<RectTransform>();
            const Canvas* canvas = rt->GetCanvas();
            const float scale = canvas ? std::max(canvas->ScaleFactor(), 1e-3f) : 1.0f;
            rt->anchoredPosition += (look->CurrentTouchPosition() - rt->ScreenRect().Center()) / scale;
        }
        co_await NextFrame();
    }
    if (Player* p = LocalPlayer()) p->Attack(Player::AttackStatus::Ended);
    _fireHeld = false;
    if (Button* b = _fireButton.Get()) {
        Ref<RectTransform> rt(b->GetComponent<RectTransform>());
        Tween::To([rt] { return rt ? rt->anchoredPosition : Vector2(0); },
                  [rt](const Vector2& v) { if (RectTransform* r = rt.Get()) r->anchoredPosition = v; }, _fireHome, 0.15f);
    }
}

// ---- Every frame ----------------------------------------------------------------------------------

void GameWindow::BindPlayer() {
    Player* p = LocalPlayer();
    if (_boundPlayer.Get() == p) return;
    if (Player* old = _boundPlayer.Get()) old->AddAmmoHighlight.Unsubscribe(_ammoToken);
    _ammoToken = 0;
    _boundPlayer.Reset(p);
    ShowAddAmmoButtonHighLight(false);
    if (!p) return;
    Ref<GameWindow> self(this);
    _ammoToken = p->AddAmmoHighlight.Subscribe([self](bool on) {
        if (GameWindow* w = self.Get()) w->ShowAddAmmoButtonHighLight(on);
    });
}

void GameWindow::Update() {
    BindPlayer();
    RedrawHealth();
    if (Button* b = _addAmmoButton.Get(); b && _addAmmoHighlight) {
        // A slow heartbeat on the button until a magazine arrives.
        const float beat = 1.0f + 0.14f * std::fabs(std::sin(float(Time::realtimeSinceStartup) * 5.0f));
        b->GetTransform()->SetLocalScale(_addAmmoScale * beat);
    }
    Player* p = LocalPlayer();
    const Character* c = p ? p->CharacterCore() : nullptr;
    if (RectTransform* cross = _crosshair.Get()) {
        const bool show = p && p->PlayerType() == PlayerType::Human && !p->IsDead() && p->WeaponId() > 0 && c &&
                          !c->IsAiming() && !p->CurrentCar();
        if (cross->GetGameObject()->ActiveSelf() != show) cross->GetGameObject()->SetActive(show);
    }
    const bool sandbox = SandboxMapSelected() && p;
    if (Button* b = _sandboxButton.Get(); b && b->GetGameObject()->ActiveSelf() != sandbox) b->GetGameObject()->SetActive(sandbox);
    RedrawSandboxButtons(sandbox);
    FitToScreen();
    // B opens the sandbox spawner on a keyboard.
    if (sandbox && !p->CurrentCar() && engine::Input::GetKeyDown(KeyCode::B)) OpenSandbox();
    // The speed bonus keeps the run bar full and in view.
    if (p && p->InfinitySpeed)
        if (Image* bar = _runBar.Get()) {
            bar->fillAmount = 1.0f;
            _runEnergy = 1.0f;
            bar->GetComponent<RectTransform>()->ParentRect()->GetGameObject()->SetActive(true);
        }
    const PauseWindow* pause = Interface::Instance() ? Interface::Instance()->Windows().Pause.Get() : nullptr;
    // (While the construct tool is held the d-pad turns the piece instead.)
    if (p && _playerHudShown && !(pause && pause->Opened()) && !p->IsConstructToolUsing) _shortcuts.Poll();
    // Escape (a phone's back gesture) or a gamepad's Start opens the pause overlay.
    if (engine::Input::GetKeyDown(KeyCode::Escape) || engine::Input::GetGamepadButtonDown(GamepadButton::Start)) OpenPause();
}

void GameWindow::OnDisable() {
    // The routine stops with the window: a held trigger is let go here.
    if (_fireHeld)
        if (Player* p = LocalPlayer()) p->Attack(Player::AttackStatus::Ended);
    _fireHeld = false;
    if (Button* b = _fireButton.Get()) b->GetComponent<RectTransform>()->anchoredPosition = _fireHome;
}

void GameWindow::OnApplicationFocus(bool focused) {
    if (!focused && Opened()) OpenPause();
}

void GameWindow::OpenSandbox() {
    const Interface* ui = Interface::Instance();
    if (!ui || ui->GameStatus() == StatusOfGame::Menu || LoadingWindowOpen() || !SandboxMapSelected()) return;
    SandboxWindow* sandbox = ui->Windows().Sandbox.Get();
    if (!sandbox) return;
    // The spawner takes the screen: a held piece is let go first.
    if (Player* p = LocalPlayer(); p && p->IsConstructToolUsing && !sandbox->Opened()) p->ConstructToolStop();
    if (sandbox->Opened()) sandbox->Hide();
    else sandbox->Show();
}

void GameWindow::OpenPause() {
    const Interface* ui = Interface::Instance();
    if (!ui || ui->GameStatus() == StatusOfGame::Menu || LoadingWindowOpen()) return;
    if (PauseWindow* pause = ui->Windows().Pause.Get(); pause && !pause->Opened()) pause->Show();
}

void GameWindow::AddAmmoAd() {
    Ref<GameWindow> self(this);
    auto give = [self] {
        Player* p = LocalPlayer();
        if (!p || p->PlayerType() != PlayerType::Human) return;
        p->AddMagazine();
        if (GameWindow* w = self.Get()) w->ShowAddAmmoButtonHighLight(false);
    };
    if (PlayerPrefs::GetInt(kAddAmmoAdKey, 0) == 1) {
        if (AdManager* ads = AdManager::Instance()) ads->ShowRewardedVideo("AddAmmo", give);
        return;
    }
    give();
    PlayerPrefs::SetInt(kAddAmmoAdKey, 1);
    PlayerPrefs::Save();
    if (Text* icon = _addAmmoAdIcon.Get()) icon->GetGameObject()->SetActive(true);
}

void GameWindow::UpdateWeapon() {
    Player* p = LocalPlayer();
    const PlayerType side = p ? p->PlayerType() : PlayerType::Human;
    // A titan always has its launcher; others fire and aim only with a weapon in hand.
    const bool titan = side == PlayerType::SuperTitan;
    const bool armed = p && p->WeaponId() > 0 && side != PlayerType::Nextbot;
    if (Button* b = _cameraButton.Get()) b->GetGameObject()->SetActive(side == PlayerType::Nextbot);
    if (Button* b = _fireButton.Get()) b->GetGameObject()->SetActive(titan || armed);
    if (Button* b = _aimButton.Get()) b->GetGameObject()->SetActive(!titan && armed);
    RedrawActionButtons();
    // The weapon panel: shown with a weapon in the hands (the titan's launcher is invisible).
    if (HudWeaponPanel* panel = _weaponView.Get()) {
        panel->SetShown(!titan && armed);
        panel->ForceUpdateComponents();
        panel->Redraw();
    }
}

void GameWindow::ClickGetOutCar() {
    if (InteractButtons* b = _interact.Get()) b->ClickGetOutCar();
    else if (Player* p = LocalPlayer()) p->GetOutCar();
}

void GameWindow::InitializeWavesFilLBar(int count, const std::vector<std::string>& icons,
                                        const std::vector<float>& sizes) {
    _waveCount = count;
    if (Text* t = _waveEnemiesCountTetx.Get()) t->GetGameObject()->SetActive(true);
    if (WavesFillBar* bar = _wavesFillBar.Get()) bar->Init(count, icons, sizes);
}

}  // namespace game

