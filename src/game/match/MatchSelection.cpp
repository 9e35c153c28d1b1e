/*
 * Gives the match read access to the shell's state through Interface::Instance(), looked up afresh
 * on every call so that no window pointer is kept here. The window getters pass a null on, and the
 * other functions turn it into a plain default.
 */
#include "game/match/MatchSelection.h"

#include "game/shell/Interface.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/menu/MenuWindow.h"
#if __has_include("game/shell/LoadingWindow.h")
#include "game/shell/LoadingWindow.h"
#define FLATFACE_HAS_LOADING_WINDOW 1
#endif

namespace game {

MenuWindow* SelectionMenu() {
    Interface* ui = Interface::Instance();
    return ui ? ui->Windows().Menu.Get() : nullptr;
}

// Returns a copy, so a later change in the menu does not reach a selection already taken.
MatchSelection CurrentSelection() {
    MatchSelection s;
    if (MenuWindow* menu = SelectionMenu()) {
        s.map = menu->SelectedMap;
        s.side = menu->SelectedPlayer;
        s.weapon = menu->SelectedWeapon;
        s.offerWeapon = menu->OfferLastHumanWeapon;
        s.offerSkin = menu->OfferLastNextbotSkin;
    }
    return s;
}

GameWindow* HudWindow() {
    Interface* ui = Interface::Instance();
    return ui ? ui->Windows().Game.Get() : nullptr;
}

bool LoadingWindowOpen() {
#ifdef FLATFACE_HAS_LOADING_WINDOW
    Interface* ui = Interface::Instance();
    if (ui)
        if (LoadingWindow* loading = ui->Windows().Loading.Get()) return loading->Opened();
#endif
    // Also the answer when the loading window's header was not found at build time, as the block
    // above is then left out.
    return false;
}

bool HudWindowOpen() {
    GameWindow* hud = HudWindow();
    return hud && hud->Opened();
}

StatusOfGame CurrentGameStatus() {
    Interface* ui = Interface::Instance();
    return ui ? ui->GameStatus() : StatusOfGame::Menu;
}

bool SandboxMapSelected() {
    const MapType map = CurrentSelection().map;
    return map == MapType::Sandbox || map == MapType::SandboxLonegrass;
}

}  // namespace game
