#pragma once
/// The window shown between matches: map choice, side, skin and starting
/// weapon. Its current choice is the hand-over to the match: the level, the
/// player and the in-match windows read it while the match runs.
#include "game/data/Enums.h"
#include "game/shell/WindowCore.h"

namespace game {

class MenuWindow : public WindowCore {
public:
    /// Shows the window and the lobby scenery behind it.
    void Show() override;
    void Hide() override;

    /// The chosen map.
    MapType SelectedMap = MapType::Labyrinth;
    /// The chosen side.
    PlayerType SelectedPlayer = PlayerType::Human;
    /// The chosen starting weapon; None for no weapon.
    LootType SelectedWeapon = LootType::None;
    /// Weapon won from an ad offer for the next match; None when there is none.
    LootType OfferLastHumanWeapon = LootType::None;
    /// Nextbot skin id won from an ad offer for the next match; -1 when none.
    int OfferLastNextbotSkin = -1;

    /// The ad offers are used up: no offered weapon, no offered skin.
    void ResetOffersReward() {
        OfferLastHumanWeapon = LootType::None;
        OfferLastNextbotSkin = -1;
    }
};

}  // namespace game
