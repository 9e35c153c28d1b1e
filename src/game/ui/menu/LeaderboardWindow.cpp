#include "game/ui/menu/LeaderboardWindow.h"

#include "game/shell/Interface.h"
#include "game/ui/menu/MenuWindow.h"

namespace game {

namespace {
bool OnSandboxMap() {
    Interface* ui = Interface::Instance();
    MenuWindow* menu = ui ? ui->Windows().Menu.Get() : nullptr;
    return menu && (menu->SelectedMap == MapType::Sandbox || menu->SelectedMap == MapType::SandboxLonegrass);
}
}  // namespace

void LeaderboardWindow::Show() {
    if (OnSandboxMap()) return;
    WindowCore::Show();
}

void LeaderboardWindow::LoadPlayers(bool /*force*/) {
    // The rows arrive with the leaderboard itself; until then the list is complete at once.
    _playersLoaded = true;
}

}  // namespace game
