#pragma once
/// The way from the menu into a match: load the selected map (its level places
/// the player and the agents), report the level start, show the loading
/// window, report the quest event, and hide the menu when starting from it;
/// and the way back; the lobby scenery behind the menus. The windows own these
/// declarations; the shell, which holds the map host, defines them.
namespace game {

/// `fromMenu` false: a restart from the round-end window of a mission map.
void StartMatch(bool fromMenu);
/// The way back from a match, the one every window that offers it takes: the map
/// goes, the lobby, the time scale and the screen come back, the in-match windows
/// close, the HUD's countdown and clocks stop and hide, and the menu opens.
void ReturnToMenu();
/// Shows or hides the lobby scenery (the map host's; nothing without one).
void ShowLobby(bool active);

}  // namespace game
