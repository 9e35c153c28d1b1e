#pragma once
/// The window shown between matches. Two panels: the lobby (one MapItem tile
/// per map, the chosen map's name and whether it fixes the side) and the player
/// panel (side selectors, skin and, for a human, the starting weapon, with the
/// chosen side's face or figure standing on the lobby stage). Its current choice
/// is the hand-over to the match: the level, the player and the in-match windows
/// read it while the match runs. Touch, mouse, keyboard and gamepad drive it
/// (arrows or the stick move a highlight, Enter or the south button presses).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UI.h"
#include "game/data/Enums.h"
#include "game/player/PlayerUi.h"
#include "game/ui/WindowCore.h"

namespace game {

class MapItem;
class MoneyHolder;
class PlayerItem;
class ProfileWindow;
class RankTableItemCore;

class MenuWindow : public WindowCore {
public:
    /// Builds the window under `canvasRoot` (hidden) and returns it.
    static MenuWindow* Create(engine::ui::RectTransform* canvasRoot);

    /// Shows the lobby panel with the first map chosen, and the lobby scenery behind it.
    void Show() override;
    void Hide() override;
    void Update() override;
    /// The line that says progress is not being saved (empty text when it is).
    const engine::ui::Text* SaveNotice() const { return _saveNotice.Get(); }

    /// The chosen map.
    MapType SelectedMap = MapType::Labyrinth;
    /// The chosen side; None until the first showing picks one (the rank check of that
    /// first showing runs on the nextbot ladder, as for every side but the human one).
    PlayerType SelectedPlayer = PlayerType::None;
    /// The chosen starting weapon; None for the standard weapon.
    LootType SelectedWeapon = LootType::None;
    /// Weapon won from an ad offer for the next match; None when there is none.
    LootType OfferLastHumanWeapon = LootType::None;
    /// Nextbot skin id won from an ad offer for the next match; -1 when none.
    int OfferLastNextbotSkin = -1;

    /// The weapon a human starts the match with: the chosen one, or the standard
    /// weapon when none is chosen (a human never starts unarmed).
    LootType StartingWeapon() const;
    /// The weapon every human has without buying one.
    static constexpr LootType kStandardWeapon = kStandardStartWeapon;

    /// The ad offers are used up: no offered weapon, no offered skin.
    void ResetOffersReward() {
        OfferLastHumanWeapon = LootType::None;
        OfferLastNextbotSkin = -1;
    }

    /// The lobby panel (map choice) is the one shown.
    bool LobbyOpened() const;
    bool PlayerPanelOpened() const;
    void OpenLobbyPanel();
    /// The lobby's PLAY: mission maps start at once, other maps open the player panel (the
    /// first time after start-up with the daily quests over it).
    void OpenPlayerPanel();
    /// Starts the match with the current choice (the player panel's START).
    void StartGame();
    void StartMission();
    /// The entry points to the store, the daily quests and the fortune wheel.
    void ShowStore();
    void ShowQuests();
    /// The social buttons: each reports its network to the quests, then opens the game's
    /// page there in the system browser (addresses from the service settings).
    void OpenYouTube();
    void OpenDiskord();
    void OpenInstagram();
    /// The social buttons, in the order videos, chat, photos.
    const std::vector<engine::Ref<engine::ui::Button>>& SocialButtons() const { return _socialButtons; }
    void ShowRoulette();
    /// Shows or hides the menu's panels (the store and the wheel cover them).
    void ShowPanels(bool active);

    /// Switches the first shown tile on and every other tile off.
    void ResetMapSelection();
    /// A tile was switched on: fixes the side where the map decides it.
    void MapChangedListener(MapItem* item);
    /// Picks a side (its selector turns on, the others off); a side the map does not
    /// offer (MapOffersSide) gives the human side instead.
    void SelectPlayer(PlayerType side);
    /// The weapon chooser's arrows: the standard weapon, then each owned weapon.
    void ChangeWeapon(bool next);
    /// The skin chooser's arrows: default, then each owned skin of the side.
    void ChangePlayerSkin(bool next);

    /// The map fixes the side (mission and sandbox maps); `side` receives it.
    static bool MapFixesSide(MapType map, PlayerType* side);
    /// What the lobby says about the chosen map's side ("" when the player chooses).
    std::string SideNote() const;

    /// Escape, a phone's back key or the pad's east button in the lobby: on a phone the app
    /// leaves as the system does; on a desktop the quit offer opens (in a browser, nothing).
    void Back();
    /// The quit offer: "QUIT" ends the game, "STAY" (or Escape again) closes it.
    bool QuitOfferOpened() const;
    void CloseQuitOffer();
    engine::ui::Button* QuitButton() const { return _quitButton.Get(); }
    engine::ui::Button* StayButton() const { return _stayButton.Get(); }

    /// Ladder points the add-score video gives.
    static constexpr int kAddKillsPoints = 20;
    /// The player panel's add-score button: a rewarded video ("AddKills_" + the side's name)
    /// that, watched to its end, adds kAddKillsPoints to the side's ladder counter, pays any
    /// rank it reaches at once and opens the player panel again on the same map and side.
    void AddKills();
    engine::ui::Button* AddKillsButton() const { return _addKillsButton.Get(); }
    const engine::ui::Image* AddKillsIconHolder() const { return _addKillsIcon.Get(); }

    /// The name button shows Saves::State().PlayerName (the profile window calls it).
    void UpdatePlayerName();
    /// The profile window the name button opens (set when the interface is built).
    void SetProfileWindow(ProfileWindow* window);
    ProfileWindow* Profile() const { return _profileWindow.Get(); }
    /// The player's name (opens the profile) and the settings, in the top bar.
    engine::ui::Button* ProfileButton() const { return _profileButton.Get(); }
    engine::ui::Button* SettingsButton() const { return _settingsButton.Get(); }
    const engine::ui::Text* PlayerNameTitle() const { return _playerNameTitle.Get(); }

    /// The side's selector button, or nullptr.
    engine::ui::Button* SideButton(PlayerType side) const;
    const std::vector<engine::Ref<MapItem>>& MapItems() const { return _mapItems; }
    const std::vector<engine::Ref<PlayerItem>>& PlayerItems() const { return _playerItems; }
    /// The button the keyboard / gamepad highlight is on (nullptr: none yet).
    engine::ui::Button* Highlighted() const { return _highlighted.Get(); }

    /// Shows the chosen starting weapon's picture and name (the store calls it after a purchase).
    void RedrawWeapon();

    // ---- ranks (on the ladder of SelectedPlayer: the human one for Human, else the nextbot one)
    /// Index of the highest rank the ladder's counter has reached.
    int GetProgressId() const;
    /// Rebuilds the rank table and pays every reward not yet paid up to the reached
    /// rank, once each, in ladder order, then saves; the first payment on a ladder
    /// starts the rate-us follow-up. True when something was paid. Run by Show.
    bool CheckRankReward();
    /// Rebuilds the rank table for the current ladder (highest rank first).
    void DrawRankItems();
    /// Rebuilds the table, fills the bars, scrolls to the reached rank and draws the
    /// header (celebrating a newly shown rank); then runs `done`. Run by OpenPlayerPanel.
    void LoadRankTable(const std::function<void()>& done = {});
    /// The header: the rank's icon and "{0}/{1}"; `isNew` switches the celebration on,
    /// reports the rank quest and plays the new-rank sound.
    void DrawRank(int playerScore, int targetScore, const std::string& rankIcon, bool isNew);
    /// Switches the confetti on (the fortune wheel's win).
    void ShowConfettiEffect();
    const std::vector<engine::Ref<RankTableItemCore>>& RankTableItems() const { return _rankTableItems; }
    engine::ui::ScrollRect* RankTableScroll() const { return _rankTableScroll.Get(); }
    const engine::ui::Text* RankScoreLabel() const { return _scoreLabel.Get(); }
    const engine::ui::Text* RankNameLabel() const { return _rankNameLabel.Get(); }
    const engine::ui::Image* RankIconHolder() const { return _rankIconHolder.Get(); }
    /// The celebration objects: [0] the glow behind the rank icon, [1] the confetti.
    const std::vector<engine::Ref<engine::GameObject>>& NewRankEffects() const { return _newRankEffects; }

    /// The gold counter in the top bar.
    MoneyHolder* Money() const { return _moneyHolder.Get(); }
    /// Icons of the experience a round gives per side: human kills, nextbot kills.
    const std::shared_ptr<engine::ui::UISprite>& AddHumanKillsIcon() const;
    const std::shared_ptr<engine::ui::UISprite>& AddNextbotKillsIcon() const;

private:
    struct Builder;
    void RedrawSkin();
    void RedrawAddKills();
    void Callback_AddKills();
    /// Back to the lobby, and at the frame's end the player panel again (after a rank paid).
    engine::Routine ReopenPlayerPanel();
    void RedrawLobby();
    void Click();
    void Navigate();
    bool CoveredByEntryWindow() const;
    /// A dialog, the consent panel or a video is over the menu (they take Escape themselves).
    bool CoveredByDialog() const;
    std::vector<engine::ui::Button*> NavigableButtons() const;

    engine::Ref<engine::GameObject> _panelsRoot;
    engine::Ref<engine::GameObject> _lobbyPanel;
    engine::Ref<engine::GameObject> _playerPanel;
    engine::Ref<engine::GameObject> _humanWeaponPanel;
    engine::Ref<engine::ui::Text> _playerNameTitle;
    engine::Ref<engine::ui::Button> _profileButton, _settingsButton;
    engine::Ref<ProfileWindow> _profileWindow;
    engine::Ref<engine::ui::Text> _mapTitle;
    engine::Ref<engine::ui::Text> _mapSideNote;
    engine::Ref<engine::ui::Text> _panelSideNote;
    engine::Ref<engine::ui::Image> _playerSkinPreview;
    engine::Ref<engine::ui::Text> _skinLabel;
    engine::Ref<engine::ui::Image> _weaponHolder;
    engine::Ref<engine::ui::Text> _weaponLabel;
    /// Says why progress is not being saved (empty when it is).
    engine::Ref<engine::ui::Text> _saveNotice;
    engine::Ref<MoneyHolder> _moneyHolder;
    engine::Ref<engine::ui::Button> _addKillsButton;
    engine::Ref<engine::ui::Image> _addKillsIcon;
    engine::Ref<engine::GameObject> _quitOffer;
    engine::Ref<engine::ui::Button> _quitButton, _stayButton;
    std::vector<engine::Ref<engine::ui::Button>> _socialButtons;
    /// Loaded on first use.
    mutable std::shared_ptr<engine::ui::UISprite> _addHumanKillsIcon, _addNextbotKillsIcon;
    engine::Ref<engine::ui::Image> _highlight;
    engine::Ref<engine::ui::Button> _highlighted;
    std::vector<engine::Ref<engine::ui::Button>> _buttons;
    std::vector<engine::Ref<MapItem>> _mapItems;
    std::vector<engine::Ref<PlayerItem>> _playerItems;
    engine::Ref<engine::ui::Image> _rankIconHolder;
    engine::Ref<engine::ui::Text> _scoreLabel;
    engine::Ref<engine::ui::Text> _rankNameLabel;
    std::vector<engine::Ref<engine::GameObject>> _newRankEffects;
    engine::Ref<engine::ui::RectTransform> _rankTableItemsRoot;
    engine::Ref<engine::ui::ScrollRect> _rankTableScroll;
    std::vector<engine::Ref<RankTableItemCore>> _rankTableItems;
    float _stickLatch = 0.0f;
    /// The quests window opens by itself on the first opening of the player panel.
    bool _questsFirstOpen = true;
};

}  // namespace game
