#pragma once
/// The way from the menu into a match: load the selected map (its level places
/// the player and the agents), report the level start, show the loading
/// window, report the quest event, and hide the menu when starting from it.
namespace game {

/// `fromMenu` false: a restart from the round-end window of a mission map.
void StartMatch(bool fromMenu);

}  // namespace game
