#pragma once
/// What the match reads from the shell while it runs: the menu's selection (map,
/// side, starting weapon, ad offers), the HUD and loading windows, the game
/// status. Every reader tolerates a scene without an interface (tests, tools):
/// the selection then holds the menu's defaults.
#include "game/data/Enums.h"

namespace game {

class GameWindow;
class MenuWindow;

struct MatchSelection {
    MapType map = MapType::Labyrinth;
    PlayerType side = PlayerType::Human;
    LootType weapon = LootType::None;
    LootType offerWeapon = LootType::None;
    int offerSkin = -1;
};

/// The menu's current selection (defaults when there is no menu).
MatchSelection CurrentSelection();
/// The main menu window, or nullptr.
MenuWindow* SelectionMenu();
/// The in-match HUD, or nullptr.
GameWindow* HudWindow();
/// True while the loading window is open.
bool LoadingWindowOpen();
/// True while the HUD window is open.
bool HudWindowOpen();
/// Interface::GameStatus, Menu when there is no interface.
StatusOfGame CurrentGameStatus();
/// The menu's selected map is a sandbox map (Sandbox, SandboxLonegrass).
bool SandboxMapSelected();

}  // namespace game
