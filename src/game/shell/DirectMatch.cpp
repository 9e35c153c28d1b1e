/*
 * Puts together an interface and a map host if the scene has none, then starts a match on them.
 * Later calls reuse whatever already exists and only change the selection, the HUD, the game
 * status and the map. The selection and the status are set before LoadMap runs, so the load can
 * already rely on them.
 */
#include "game/shell/DirectMatch.h"

#include "engine/ui/UI.h"
#include "game/match/MapBuilder.h"
#include "game/match/MatchTemplates.h"
#include "game/ui/Interface.h"
#include "game/ui/menu/SandboxWindow.h"
#include "game/shell/Map.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/PauseWindow.h"
#include "game/ui/match/RespawnWindow.h"
#include "game/ui/match/ScoreboardWindow.h"
#include "game/ui/match/CompleteWindow.h"
#include "game/ui/match/FailWindow.h"
#include "game/ui/match/SpectatingWindow.h"
#include "game/ui/menu/LeaderboardWindow.h"
#include "game/ui/menu/MenuWindow.h"
#include "game/ui/menu/SettingsWindow.h"

namespace game {

using namespace engine;

namespace {

// Adds a bare window component on a full-size element and leaves the object inactive; no content
// is built here.
template <typename W>
W* HiddenWindow(const char* name, ui::RectTransform* parent) {
    ui::RectTransform* rt = ui::UIFactory::Element(name, parent);
    rt->StretchToParent();
    W* w = rt->GetGameObject()->template AddComponent<W>();
    rt->GetGameObject()->SetActive(false);
    return w;
}

}  // namespace

GameObject* StartDirectMatch(MapType map, PlayerType side) {
    RegisterMapTemplates();
    RegisterMatchTemplates();
    Interface* ui = Interface::Instance();
    if (!ui) {
        ui::Canvas* canvas = ui::UIFactory::CreateCanvas("Interface", 0);
        GameObject* root = canvas->GetGameObject();
        ui = root->AddComponent<Interface>();
        auto* rt = root->GetComponent<ui::RectTransform>();
        // Windows not assigned here, such as Store, Quests and Loading, stay empty, so code that
        // reaches them through Windows() must test for null. Creation order matters too: later
        // siblings cover earlier ones, which puts the settings over the pause window.
        WindowsPreset windows;
        windows.Menu = HiddenWindow<MenuWindow>("MenuWindow", rt);
        windows.Leaderboard.Reset(LeaderboardWindow::Create(rt));
        windows.Game = GameWindow::Create(rt);
        windows.Scoreboard.Reset(ScoreboardWindow::Create(rt));
        windows.Respawn = RespawnWindow::Create(rt);
        windows.Spectating.Reset(SpectatingWindow::Create(rt));
        windows.Complete.Reset(CompleteWindow::Create(rt));
        windows.Fail.Reset(FailWindow::Create(rt));
        windows.Pause = PauseWindow::Create(rt);
        windows.Sandbox = SandboxWindow::Create(rt);
        windows.Settings = SettingsWindow::Create(rt);
        ui->SetWindows(windows);
    }
    Map* host = Map::Instance();
    if (!host) host = GameObject::Create("Map")->AddComponent<Map>();
    // An interface that existed before this call may lack a menu or a HUD, hence the tests;
    // without a menu, map and side are not recorded, yet the map still loads.
    MenuWindow* menu = ui->Windows().Menu.Get();
    if (menu) {
        menu->SelectedMap = map;
        menu->SelectedPlayer = side;
    }
    if (GameWindow* hud = ui->Windows().Game.Get()) hud->Show();
    ui->SetGameStatus(StatusOfGame::Game);
    return host->LoadMap(map);
}

}  // namespace game
