// Layout (reference 1920x1080): a golden burst behind the title, the waves
// cleared and the reward in the middle, MENU below (NEXT outside missions).
#include "game/ui/match/CompleteWindow.h"

#include <cmath>

#include "game/data/Configuration.h"
#include "game/data/Saves.h"
#include "game/match/Level.h"
#include "game/player/input/PlayerJoystick.h"
#include "game/ui/Interface.h"
#include "game/match/LevelHost.h"
#include "game/ui/match/EndScreenParts.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/RespawnWindow.h"
#include "game/data/Counters.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

void SetActive(const std::vector<Ref<GameObject>>& objects, bool on) {
    for (const Ref<GameObject>& o : objects)
        if (GameObject* g = o.Get()) g->SetActive(on);
}

// Holds a Ref through the wait and looks the window up again afterwards: one that is gone or was
// hidden during that second is left closed.
Routine ShowAfterASecond(Ref<CompleteWindow> window) {
    co_await Seconds(1.0f);
    // The base version is named outright, as the override would only start another one-second wait
    // and the window would never appear.
    if (CompleteWindow* w = window.Get(); w && w->Opened()) w->WindowCore::Show();
}

}  // namespace

CompleteWindow* CompleteWindow::Create(RectTransform* canvasRoot) {
    RectTransform* root = EndScreenRoot(canvasRoot, "CompleteWindow", 0.5f);
    auto* window = root->GetGameObject()->AddComponent<CompleteWindow>();
    // Rays of a burst behind the title.
    for (int i = 0; i < 12; ++i) {
        // The pivot is the ray's bottom centre, set on the title's centre, so the rotation fans
        // the rays out from there: 12 steps of 30 degrees fill the circle, with ray 3 at 90.
        Image* ray = UIFactory::Panel(root, Color(1.0f, 0.82f, 0.25f, 0.18f));
        ray->raycastTarget = false;
        ray->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f}, {0, 230}, {70, 520});
        ray->GetTransform()->SetLocalRotation(Quat::Euler(0, 0, float(i) * 30.0f));
    }
    window->title.Reset(EndScreenLine(root, 120, Color::Bytes(255, 225, 80), {0, 230}, {1500, 160}));
    window->title->SetText("Completed!");
    window->_waves.Reset(EndScreenLine(root, 60, Color::Bytes(255, 255, 255), {0, 60}, {1000, 90}));
    window->_reward.Reset(EndScreenLine(root, 80, Color::Bytes(255, 210, 60), {0, -60}, {600, 110}));
    window->missionOnGo.emplace_back(window->_waves->GetGameObject());
    window->missionOnGo.emplace_back(window->_reward->GetGameObject());
    // The click handlers capture a Ref rather than the pointer, so a click that comes after the
    // window is destroyed does nothing.
    Ref<CompleteWindow> self(window);
    window->menuButton.Reset(EndScreenButton(root, "Menu", "MENU", Color::Bytes(230, 120, 60), {0, -250}, {420, 150},
                                             [self] { if (CompleteWindow* w = self.Get()) w->Menu(); }));
    // NEXT spans 280 to 640 across and MENU -210 to 210, which leaves 70 units between them.
    Button* next = EndScreenButton(root, "Next", "NEXT", Color::Bytes(90, 200, 110), {460, -250}, {360, 150},
                                   [self] { if (CompleteWindow* w = self.Get()) w->Next(); });
    window->missionOffGo.emplace_back(next->GetGameObject());
    root->GetGameObject()->SetActive(false);
    return window;
}

int CompleteWindow::MissionReward() { return Configuration::Formulas::GetWinReward(); }

// A repeated call while the window is open refreshes the texts and pulses again, but pays nothing
// more.
void CompleteWindow::Show() {
    Interface* ui = Interface::Instance();
    if (ui) ui->SetGameStatus(StatusOfGame::RoundEnd);
    // Play is over: the controls go, as at a round's end.
    if (GameWindow* hud = ui ? ui->Windows().Game.Get() : nullptr) hud->ShowPlayerHUD(false);
    if (PlayerJoystick* stick = PlayerJoystick::Instance()) stick->SetInteractive(false);
    PlayHaptic(HapticPulse::Success);
    const bool mission = IsMissionMap(CurrentSelection().map);
    Level* level = LevelNow();
    if (mission) {
        if (Text* t = title.Get()) t->SetText("Mission completed!");
        if (Text* t = _waves.Get())
            t->SetText(level ? Format("Waves cleared: {0}/{1}", level->Waves().SurvivedWaves(), level->Waves().WavesCount()) : std::string());
        const int gold = MissionReward();
        if (Text* t = _reward.Get()) t->SetText(Format("+{0} gold", gold));
        // The flag still tells the state before this call, so the reward is paid once per opening;
        // setting it any earlier would skip the pay.
        if (!_opened) {
            // The mission's pay reaches the disk at once.
            AddTo(Saves::State().Coins, gold);
            if (level) level->Book().SetLastGoldPaid(gold);
            Saves::Save();
            Log::Infof("Mission reward: {0} gold", gold);
        }
    }
    SetActive(missionOffGo, !mission);
    SetActive(missionOnGo, mission);
    _opened = true;
    // The wait runs on the Interface, not on this window, whose object Create left inactive.
    // Without an Interface the window shows at once.
    if (ui) ui->StartRoutine(ShowAfterASecond(Ref<CompleteWindow>(this)));
    else WindowCore::Show();
}

// Clearing the flag also calls off a show still waiting out its second, and lets the next Show pay
// again.
void CompleteWindow::Hide() {
    _opened = false;
    WindowCore::Hide();
}

// The respawn window does the leaving; without it the click only closes this window.
void CompleteWindow::Menu() {
    Interface* ui = Interface::Instance();
    if (RespawnWindow* respawn = ui ? ui->Windows().Respawn.Get() : nullptr) respawn->Menu();
    Hide();
}

void CompleteWindow::Next() {
    AddTo(Saves::State().Level, 1);
    AddTo(Saves::State().Location, 1);
    // With LevelsCount at 1, Location goes from 0 to 1 and straight back to 0, while Level has no
    // wrap and keeps growing.
    if (Saves::State().Location >= LevelsCount) Saves::State().Location = 0;
    PlayHaptic(HapticPulse::Light);
    Hide();
}

}  // namespace game
