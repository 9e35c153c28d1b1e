#include "game/ui/MatchStart.h"

#include "game/data/Actions.h"
#include "game/data/Analytics.h"
#include "game/ui/Interface.h"
#include "game/ui/LoadingWindow.h"
#include "game/shell/Map.h"
#include "game/player/ScreenEffects.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/PauseWindow.h"
#include "game/ui/match/RespawnWindow.h"
#include "game/ui/match/ScoreboardWindow.h"
#include "game/ui/match/SpectatingWindow.h"
#include "game/ui/menu/LeaderboardWindow.h"
#include "game/ui/menu/MenuWindow.h"

namespace game {

void StartMatch(bool fromMenu) {
    Interface* ui = Interface::Instance();
    Map* host = Map::Instance();
    MenuWindow* menu = ui ? ui->Windows().Menu.Get() : nullptr;
    if (!ui || !host || !menu)
        return engine::Log::Failed("StartMatch: the interface, the map host or the menu is missing");
    host->LoadMap(menu->SelectedMap);
    Analytics::OnLevelStart.Raise(int(menu->SelectedMap), menu->SelectedPlayer);
    if (LoadingWindow* loading = ui->Windows().Loading.Get()) loading->Show();
    Actions::Quests::Raise(QuestType::StartMatch, menu->SelectedPlayer);
    if (fromMenu) menu->Hide();
}

void ReturnToMenu() {
    Interface* ui = Interface::Instance();
    // A pause overlay left open would keep the time stopped over the menu.
    if (PauseWindow* pause = ui ? ui->Windows().Pause.Get() : nullptr) pause->Hide();
    engine::Time::timeScale = 1.0f;
    if (Map* host = Map::Instance()) {
        host->DestroyMap();
        host->ShowLobby(true);
    }
    if (!ui) return;
    const WindowsPreset& w = ui->Windows();
    if (RespawnWindow* respawn = w.Respawn.Get(); respawn && respawn->Opened()) respawn->Hide();
    if (ScoreboardWindow* board = w.Scoreboard.Get(); board && board->Opened()) board->Hide();
    if (SpectatingWindow* spectating = w.Spectating.Get(); spectating && spectating->Opened()) spectating->Hide();
    // The HUD outlives the match: a countdown or a clock left standing would be taken by the
    // next match for a running round, which then never ends.
    if (GameWindow* hud = w.Game.Get()) {
        hud->HideAllTimers();
        hud->Hide();
    }
    if (LeaderboardWindow* leaderboard = w.Leaderboard.Get()) leaderboard->Hide();
    if (MenuWindow* menu = w.Menu.Get()) menu->Show();
    ScreenEffects::Show(ScreenEffects::Effects::Normal, 0);
}

}  // namespace game
