#pragma once
/// The window shown between matches: map choice, side, skin and starting
/// weapon. Its current choice is the hand-over to the match: the level, the
/// player and the in-match windows read it while the match runs.
#include "engine/ui/UI.h"
#include "game/data/Enums.h"
#include "game/ui/WindowCore.h"

namespace game {

class ProfileWindow;

class MenuWindow : public WindowCore {
public:
    /// Builds the window under `canvasRoot` (hidden) and returns it.
    static MenuWindow* Create(engine::ui::RectTransform* canvasRoot);

    /// Shows the window and the lobby scenery behind it.
    void Show() override;
    void Hide() override;
    /// The line that says progress is not being saved (empty text when it is).
    const engine::ui::Text* SaveNotice() const { return _saveNotice.Get(); }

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

    /// Starts the match with the current choice (the play button).
    void StartGame();
    /// Steps the chosen map through the configured maps.
    void ChangeMap(bool next);
    /// Picks the side; a side the chosen map does not offer is refused.
    void SelectPlayer(PlayerType side);
    /// The name line shows Saves::PlayerName (the profile window calls it).
    void UpdatePlayerName();
    /// The profile window the name button opens (set when the interface is built).
    void SetProfileWindow(ProfileWindow* window);
    ProfileWindow* Profile() const { return _profileWindow.Get(); }
    engine::ui::Button* ProfileButton() const { return _profileButton.Get(); }
    engine::ui::Button* SettingsButton() const { return _settingsButton.Get(); }
    const engine::ui::Text* PlayerNameTitle() const { return _playerNameTitle.Get(); }
    /// The side's button (HUMAN, NEXTBOT, TITAN), or nullptr.
    engine::ui::Button* SideButton(PlayerType side) const;

private:
    void Redraw();
    engine::Ref<engine::ui::Button> _sideButtons[3];
    engine::Ref<engine::ui::Text> _mapLabel;
    engine::Ref<engine::ui::Image> _mapPreview;
    engine::Ref<engine::ui::Text> _sideLabel;
    /// Says why progress is not being saved (empty when it is).
    engine::Ref<engine::ui::Text> _saveNotice;
    engine::Ref<engine::ui::Text> _playerNameTitle;
    engine::Ref<engine::ui::Button> _profileButton, _settingsButton;
    engine::Ref<ProfileWindow> _profileWindow;
};

}  // namespace game
