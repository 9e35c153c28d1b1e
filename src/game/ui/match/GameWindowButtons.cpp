// The HUD's paid action buttons and the states of the others:
//   WALL     wall vision for the match (rewarded video "WallVision_Nextbot"), the nextbot side only
//   ARMOR    30 s of invulnerability (rewarded video "ActivateArmor"); while it lasts, a
//            draining bar takes the button's place
//   JUMP     a nextbot has it only with wings time
//   run bar  shown while the energy is below full, full and pink with the speed bonus
// and the gamepad / keyboard shortcuts of every button (HudShortcuts).
// Positions are reference units from the lower right corner (1920x1080).
#include <algorithm>

#include "engine/core/Core.h"
#include "game/agents/Human.h"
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

const Color kRunBarDefault = Color::Bytes(90, 200, 250);
const Color kRunBarInfinity = Color::Bytes(250, 120, 220);

/// The video badge in a paid button's corner.
void VideoBadge(Button* b) {
    Text* icon = UIFactory::Label(b->GetComponent<RectTransform>(), "AD", 30, true, TextAnchor::MiddleCenter);
    icon->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {70, 44});
    icon->color = Color::Bytes(255, 255, 255);
    icon->outline = true;
    icon->raycastTarget = false;
}

void ShowElement(Component* c, bool on) {
    if (c && c->GetGameObject()->ActiveSelf() != on) c->GetGameObject()->SetActive(on);
}

/// The armour keeps running: the round goes on and neither the respawn offer nor the menu is up.
bool ArmorMayLast() {
    const Interface* ui = Interface::Instance();
    if (!ui) return true;
    if (ui->GameStatus() == StatusOfGame::RoundEnd) return false;
    if (const RespawnWindow* r = ui->Windows().Respawn.Get(); r && r->Opened()) return false;
    if (const MenuWindow* m = ui->Windows().Menu.Get(); m && m->Opened()) return false;
    return true;
}

}  // namespace

void GameWindow::BuildActionButtons(RectTransform* buttons) {
    Ref<GameWindow> self(this);
    _wallVisionButton.Reset(ActionButton(buttons, "WALL", Color::Bytes(70, 200, 190), {-170, 800}, {200, 120}));
    _wallVisionButton->onClick.Subscribe([self] { if (GameWindow* w = self.Get()) w->ActiveWallVision(); });
    VideoBadge(_wallVisionButton.Get());
    // Beside the weapon panel in the top-right corner, clear of its counters.
    _armorButton.Reset(ActionButton(buttons, "ARMOR", Color::Bytes(170, 170, 190), {-480, 950}, {200, 110}));
    _armorButton->onClick.Subscribe([self] { if (GameWindow* w = self.Get()) w->ActiveArmor(); });
    VideoBadge(_armorButton.Get());

    RectTransform* panel = UIFactory::Element("ArmorTimerPanel", buttons);
    panel->Set({1, 0}, {1, 0}, {0.5f, 0.5f}, {-480, 950}, {200, 110});
    Text* label = UIFactory::Label(panel, "ARMOR", 40, true, TextAnchor::MiddleCenter);
    label->GetComponent<RectTransform>()->Set({0, 0.45f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    label->color = Color::Bytes(230, 230, 245);
    label->outline = true;
    label->raycastTarget = false;
    Image* fill = UIFactory::ProgressBar(panel, Color::Bytes(170, 170, 190), 1.0f);
    fill->GetComponent<RectTransform>()->ParentRect()->Set({0, 0}, {1, 0.4f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fill->raycastTarget = false;
    _armorTimerValue.Reset(fill);
    panel->GetGameObject()->SetActive(false);
    _armorTimerPanel.Reset(panel);

    // A dot before the run bar, coloured with it.
    if (RectTransform* run = _runBar ? _runBar->GetComponent<RectTransform>()->ParentRect() : nullptr) {
        Image* icon = UIFactory::Panel(run, kRunBarDefault);
        icon->sprite = UISkin::Default().circle;
        icon->raycastTarget = false;
        icon->GetComponent<RectTransform>()->Set({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {-34, 0}, {40, 40});
        _runBarIcon.Reset(icon);
    }
}

void GameWindow::BindShortcuts() {
    Ref<GameWindow> self(this);
    auto call = [self](void (GameWindow::*f)()) {
        return [self, f] { if (GameWindow* w = self.Get()) (w->*f)(); };
    };
    _shortcuts.Bind("AMMO", _addAmmoButton.Get(), GamepadButton::DpadLeft, KeyCode::Alpha1, call(&GameWindow::AddAmmoAd));
    _shortcuts.Bind("WALL", _wallVisionButton.Get(), GamepadButton::DpadUp, KeyCode::Alpha2,
                    call(&GameWindow::ActiveWallVision));
    _shortcuts.Bind("ARMOR", _armorButton.Get(), GamepadButton::DpadDown, KeyCode::Alpha3, call(&GameWindow::ActiveArmor));
    _shortcuts.Bind("AIM", _aimButton.Get(), GamepadButton::DpadRight, KeyCode::Alpha4,
                    [] { if (Player* p = Player::Instance()) p->DoAim(); });
    _shortcuts.Bind("VIEW", _cameraButton.Get(), GamepadButton::Back, KeyCode::Alpha5,
                    [] { if (Player* p = Player::Instance()) p->SwitchCameraView(); });
}

// ---- States ----------------------------------------------------------------------------------------

void GameWindow::RedrawActionButtons() {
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
    const bool show = p && (p->PlayerType() != PlayerType::Nextbot || _jumpTime > 0.0f);
    ShowElement(_jumpButton.Get(), show);
}

void GameWindow::RedrawJumpTime(float value) {
    _jumpTime = value;
    if (Image* bar = _jumpBar.Get()) {
        bar->fillAmount = value;
        ShowElement(bar->GetComponent<RectTransform>()->ParentRect(), value > 0.0f);
    }
    RedrawJumpButton();
}

void GameWindow::UpdateRunEnergy(float value) {
    const Player* p = Player::Instance();
    if (p && p->InfinitySpeed) return;
    _runEnergy = value;
    if (Image* bar = _runBar.Get()) {
        bar->fillAmount = value;
        ShowElement(bar->GetComponent<RectTransform>()->ParentRect(), value < 1.0f);
    }
}

void GameWindow::UpdateRunBarColor() {
    const Player* p = Player::Instance();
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
    if (!ads || WallVisionOn) return;
    Ref<GameWindow> self(this);
    ads->ShowRewardedVideo("WallVision_Nextbot", [self] { if (GameWindow* w = self.Get()) w->SetWallVision(true); });
}

void GameWindow::CancelWallVision() { SetWallVision(false); }

void GameWindow::SetWallVision(bool on) {
    WallVisionOn = on;
    const Player* p = Player::Instance();
    const PlayerType side = on && p ? p->PlayerType() : PlayerType::Human;
    if (Level* level = LevelNow())
        for (const Ref<Human>& h : level->Humans)
            if (h) h->TryToShowOutline(side);
    RedrawActionButtons();
}

// ---- Armour -----------------------------------------------------------------------------------------

void GameWindow::ActiveArmor() {
    AdManager* ads = AdManager::Instance();
    if (!ads || _armorOn) return;
    Ref<GameWindow> self(this);
    ads->ShowRewardedVideo("ActivateArmor", [self] {
        GameWindow* w = self.Get();
        if (!w || w->_armorOn) return;
        Component* owner = Interface::Instance();
        if (!owner || !owner->GetGameObject()->ActiveInHierarchy()) owner = w;
        w->_armorOwner.Reset(owner);
        w->_armorWorker = owner->StartRoutine(ArmorRoutine(self));
    });
}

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
        remaining -= Time::deltaTime;
        if (remaining <= 0.0f || !ArmorMayLast()) break;
        if (GameWindow* w = self.Get())
            if (Image* fill = w->_armorTimerValue.Get()) fill->fillAmount = remaining / kArmorSeconds;
    }
    if (Player* p = Player::Instance()) p->IsInvulnerable = false;
    if (GameWindow* w = self.Get()) {
        w->_armorOn = false;
        w->_armorWorker = {};
        w->RedrawActionButtons();
    }
}

void GameWindow::ResetArmor() {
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
    return icon && icon->GetGameObject()->ActiveSelf();
}

float GameWindow::ArmorTimerFill() const { return _armorTimerValue ? _armorTimerValue->fillAmount : 0.0f; }

}  // namespace game
