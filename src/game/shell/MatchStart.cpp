#include "game/shell/MatchStart.h"

#include "game/data/Actions.h"
#include "game/data/Analytics.h"
#include "game/shell/Interface.h"
#include "game/shell/LoadingWindow.h"
#include "game/shell/Map.h"
#include "game/ui/menu/MenuWindow.h"

namespace game {

void StartMatch(bool fromMenu) {
    Interface* ui = Interface::Instance();
    Map* host = Map::Instance();
    MenuWindow* menu = ui ? ui->Windows().Menu.Get() : nullptr;
    if (!ui || !host || !menu) {
        engine::Log::Error("StartMatch: the interface, the map host or the menu is missing");
        return;
    }
    host->LoadMap(menu->SelectedMap);
    Analytics::OnLevelStart.Raise(int(menu->SelectedMap), menu->SelectedPlayer);
    if (LoadingWindow* loading = ui->Windows().Loading.Get()) loading->Show();
    Actions::Quests::Raise(QuestType::StartMatch, menu->SelectedPlayer);
    if (fromMenu) menu->Hide();
}

}  // namespace game
