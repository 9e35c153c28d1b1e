/*
 * Turns a map name and a side name into enum values, then builds a playable scene from them. The
 * building runs in a fixed order: templates, the interface with its menu and HUD, the map, and
 * last the input object. The choice travels through the menu window's fields, which are filled
 * before the map loads.
 */
#include "game/player/QuickMatch.h"

#include "engine/ui/UI.h"
#include "game/match/MapBuilder.h"
#include "game/match/MatchTemplates.h"
#include "game/player/AutoplayBot.h"
#include "game/player/PlayerBindings.h"
#include "game/player/Projectile.h"
#include "game/shell/Interface.h"
#include "game/shell/Map.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/menu/MenuWindow.h"

namespace game {

// An empty name keeps the value already in out, and None is rejected like an unknown name. A good
// map with a bad side returns false with out.map already changed.
bool ParseQuickMatch(const std::string& map, const std::string& side, QuickMatchOptions& out, std::string& error) {
    if (!map.empty()) {
        auto m = EnumParse<MapType>(map);
        if (!m || *m == MapType::None) {
            error = "unknown map: " + map;
            return false;
        }
        out.map = *m;
    }
    if (!side.empty()) {
        auto s = EnumParse<PlayerType>(side);
        if (!s || *s == PlayerType::None) {
            error = "unknown side: " + side;
            return false;
        }
        out.side = *s;
    }
    return true;
}

bool StartQuickMatch(const QuickMatchOptions& options) {
    RegisterMapTemplates();
    RegisterMatchTemplates();
    RegisterProjectileTemplates();

    engine::GameObject* shell = engine::GameObject::Create("Interface");
    auto* ui = shell->AddComponent<Interface>();
    engine::GameObject* menuObject = engine::GameObject::Create("MenuWindow", shell->GetTransform());
    auto* menu = menuObject->AddComponent<MenuWindow>();
    menu->SelectedMap = options.map;
    menu->SelectedPlayer = options.side;
    // A side other than Human gets None, so the default Weapon_4 does not reach a nextbot.
    menu->SelectedWeapon = options.side == PlayerType::Human ? options.weapon : LootType::None;
    engine::ui::Canvas* canvas = engine::ui::UIFactory::CreateCanvas("HUD", 10);
    GameWindow* hud = GameWindow::Create(canvas->GetComponent<engine::ui::RectTransform>());
    WindowsPreset windows;
    windows.Menu.Reset(menu);
    windows.Game.Reset(hud);
    // Windows and status are set before LoadMap, since loading spawns the player and the play asks
    // the interface for both.
    ui->SetWindows(windows);
    ui->SetGameStatus(StatusOfGame::Game);

    engine::GameObject* host = engine::GameObject::Create("Map");
    auto* map = host->AddComponent<Map>();
    if (!map->LoadMap(options.map)) return false;
    menu->Hide();
    hud->Show();

    engine::GameObject* input = engine::GameObject::Create("PlayerInput");
    input->AddComponent<PlayerBindings>();
    if (options.autoplay) input->AddComponent<AutoplayBot>();
    engine::Log::Infof("Match: {0} as {1}{2}", EnumName(options.map), EnumName(options.side),
                       options.autoplay ? " (autoplay)" : "");
    return true;
}

}  // namespace game
