// Layout (reference 1920x1080): a red-tinted veil, the title and the waves
// survived in the middle, RESTART and MENU below.
#include "game/ui/match/FailWindow.h"

#include "game/match/Level.h"
#include "game/ui/Interface.h"
#include "game/match/LevelHost.h"
#include "game/ui/MatchStart.h"
#include "game/ui/match/EndScreenParts.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/RespawnWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

// Children are added from back to front: veil, red tint, texts, buttons. The window stays inactive
// until Show.
FailWindow* FailWindow::Create(RectTransform* canvasRoot) {
    RectTransform* root = EndScreenRoot(canvasRoot, "FailWindow", 0.6f);
    auto* window = root->GetGameObject()->AddComponent<FailWindow>();
    Image* tint = UIFactory::Panel(root, Color(0.5f, 0.02f, 0.02f, 0.25f));
    tint->raycastTarget = false;
    tint->GetComponent<RectTransform>()->StretchToParent();
    window->_title.Reset(EndScreenLine(root, 110, Color::Bytes(255, 90, 80), {0, 200}, {1400, 150}));
    window->_title->SetText("Mission failed");
    window->_survivedWaves.Reset(EndScreenLine(root, 60, Color::Bytes(255, 255, 255), {0, 40}, {1000, 90}));
    Ref<FailWindow> self(window);
    // RESTART spans -440 to -20 across and MENU 50 to 410, a gap of 70 units.
    window->_restartButton.Reset(EndScreenButton(root, "Restart", "RESTART", Color::Bytes(90, 200, 110), {-230, -220},
                                                 {420, 150}, [self] { if (FailWindow* w = self.Get()) w->Restart(); }));
    window->_menuButton.Reset(EndScreenButton(root, "Menu", "MENU", Color::Bytes(230, 120, 60), {230, -220}, {360, 150},
                                              [self] { if (FailWindow* w = self.Get()) w->Menu(); }));
    root->GetGameObject()->SetActive(false);
    return window;
}

// Unlike the mission-complete window, this one appears without a wait and keeps no opened flag, so
// each call reports the failure and pulses again.
void FailWindow::Show() {
    Interface* ui = Interface::Instance();
    if (ui) ui->SetGameStatus(StatusOfGame::RoundEnd);
    Level* level = LevelNow();
    // The level hears of the loss before the counts are read, so the text shows them as they stand
    // after MissionFailed. Without a level the line is left empty.
    if (level) level->Waves().MissionFailed();
    if (Text* t = _survivedWaves.Get())
        t->SetText(level ? Format("Survived waves: {0}/{1}", level->Waves().SurvivedWaves(), level->Waves().WavesCount()) : std::string());
    PlayHaptic(HapticPulse::Failure);
    WindowCore::Show();
}

void FailWindow::Hide() { WindowCore::Hide(); }

// The window closes before the match starts again. With no Interface or no game window the HUD
// step is skipped and the match starts all the same.
void FailWindow::Restart() {
    PlayHaptic(HapticPulse::Light);
    Hide();
    // The HUD outlives the map: its clocks and the wave bar start again with the new level.
    Interface* ui = Interface::Instance();
    if (GameWindow* hud = ui ? ui->Windows().Game.Get() : nullptr) hud->HideAllTimers();
    StartMatch(false);
}

// Hides first, so the window closes even when there is no respawn window to lead to the menu.
void FailWindow::Menu() {
    Hide();
    Interface* ui = Interface::Instance();
    if (RespawnWindow* respawn = ui ? ui->Windows().Respawn.Get() : nullptr) respawn->Menu();
}

}  // namespace game
