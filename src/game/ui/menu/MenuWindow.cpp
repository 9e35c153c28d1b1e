#include "game/ui/menu/MenuWindow.h"

#include "game/shell/Map.h"

namespace game {

void MenuWindow::Show() {
    WindowCore::Show();
    if (Map* map = Map::Instance()) map->ShowLobby(true);
}

void MenuWindow::Hide() { WindowCore::Hide(); }

}  // namespace game
