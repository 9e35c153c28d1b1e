#pragma once
/// The respawn and round-end window. Opened with `Show(false)` when the local
/// player died: its Respawn button brings the player back; a human may instead
/// watch a video to come back with a random gun, a nextbot to come back with a
/// random face (skin). On a mission map the buttons read Restart (the mission
/// again from its first wave) and Continue (the video: back in the same wave),
/// beside the waves survived.
/// Opened with `Show(true)` by the round clock when a round is over: it names the
/// round and its winner beside the scoreboard, offers the round's gold (150 for
/// the winning side, 30 otherwise), plain by NO THANKS or multiplied by a rewarded
/// video, lets the player pick the side of the next round, and starts that round
/// (Respawn, or a video respawn as above) or goes back to the menu (MENU). A round
/// end and each payment write the saved state (safe points). While it is open the
/// HUD's controls, health readout and play-as-nextbot offer are hidden, and so is
/// the round clock for a super titan. Registered in Interface::Windows().
#include <string>

#include "engine/ui/UI.h"
#include "game/data/Enums.h"
#include "game/ui/WindowCore.h"

namespace game {

class RespawnWindow : public WindowCore {
public:
    /// Builds the window under `canvasRoot`, hidden.
    static RespawnWindow* Create(engine::ui::RectTransform* canvasRoot);

    /// The player died: shows the RESPAWN button.
    void Show() override { Show(false); }
    /// `endOfRound`: the round is over (title, winner, reward, side choice, saved state
    /// written); otherwise the player died and may respawn.
    void Show(bool endOfRound);
    /// Closes the window and the scoreboard beside it.
    void Hide() override;
    /// True while it shows a finished round.
    bool RoundEndShown() const { return _isEndOfRound && Opened(); }

    /// The side of the next life: Human when `isHuman`, else Nextbot.
    void SelectPlayerType(bool isHuman);
    /// Respawn: after a death the player comes back; at a round end a new round starts
    /// with the selected side (pickups cleared and restocked). A sandbox map is cleared
    /// of what was spawned on it first. On a mission map it is Restart: the attempt is
    /// lost and the mission loads again from its first wave. The window closes.
    void Respawn();
    /// The rewarded video "RespawnPlayerWithWeapon" (Continue on a mission map); once
    /// watched, the respawn above (never reloading a mission: it goes on) with a random gun (Weapon_1..Weapon_18) for every
    /// side but the super titan, whose round clock shows again instead.
    void RespawnWithWeapon();
    /// The rewarded video "RespawnPlayerWithSkin"; once watched, the respawn above with
    /// a random nextbot skin (0..29). An unavailable video leaves the window as it is.
    void RespawnWithSkin();
    /// NO THANKS: pays the plain round reward.
    void HideReward();
    /// The rewarded video "Win_RewardX{mult}"; once watched, pays the reward × `mult`.
    /// An unavailable video leaves the window as it is.
    void AdReward(int mult);
    /// Leaves the match for the main menu.
    void Menu();
    /// A new round at once with the current side.
    void ForceRestartRound();
    /// A new round at once on the nextbot side (the HUD's play-as-nextbot offer).
    void PlayAsNextbotRespawn();
    /// Respawns without a new round.
    void DeathmatchRespawn();

    /// The player's side won the round last shown.
    bool PlayerTeamWins() const { return _playerTeamWins; }
    /// Gold offered for the round last shown (before any multiplier), 0 after a death.
    int RewardGold() const { return _rewardGold; }
    /// The round reward has been paid (at most once per round end).
    bool RewardPaid() const { return _rewardPaid; }
    int LastRewardMult() const { return _lastRewardMult; }
    PlayerType SelectedType() const { return _selectedType; }

    engine::ui::Button* RespawnButton() const { return _respawnButton.Get(); }
    /// The video respawns: with a gun (human side), with a skin (nextbot side), and the
    /// super titan's continue-wave button (mission maps only: no wave to continue elsewhere).
    engine::ui::Button* RespawnWithWeaponButton() const { return _respawnWithWeaponButton.Get(); }
    engine::ui::Button* RespawnWithSkinButton() const { return _respawnWithSkinButton.Get(); }
    engine::ui::Button* ContinueTimerWaveButton() const { return _continueTimerWaveButton.Get(); }
    engine::ui::Button* MenuButton() const { return _menuButton.Get(); }
    engine::ui::Button* NoThanksButton() const { return _noThanksButton.Get(); }
    /// The video buttons: x2 (index 0) and x3 (index 1).
    engine::ui::Button* RewardVideoButton(int index) const { return _rewardVideoButtons[index & 1].Get(); }
    /// The side choice: index 0 the human side, index 1 the nextbot side.
    engine::ui::Button* SideButton(int index) const { return _playersItems[index & 1].Get(); }
    /// The reward panel is shown (a round end whose reward is not yet taken).
    bool RewardPanelShown() const;
    bool SidePanelShown() const;
    /// Captions of the plain and the gun respawn: "Restart" / "Continue" on mission maps,
    /// "Respawn" elsewhere.
    std::string RespawnCaption() const { return _respawnText ? _respawnText->GetText() : std::string(); }
    std::string RespawnWithWeaponCaption() const {
        return _respawnWithGunText ? _respawnWithGunText->GetText() : std::string();
    }
    /// "Survived waves: {0}/{1}" on mission maps; hidden and empty elsewhere.
    std::string SurvivedWavesText() const;
    /// The line said when the round's save (or its reward's) could not be written; empty otherwise.
    std::string SaveFailedText() const { return _saveFailedLabel ? _saveFailedLabel->GetText() : std::string(); }
    std::string TitleText() const { return _titleLabel ? _titleLabel->GetText() : std::string(); }
    /// The winner line: "HUMANS WIN" / "NEXTBOTS WIN" (empty after a death).
    std::string OutcomeText() const { return _outcome ? _outcome->GetText() : std::string(); }
    std::string RewardTitleText() const { return _rewardTitleLabel ? _rewardTitleLabel->GetText() : std::string(); }
    std::string RewardGoldText() const { return _rewardGoldValueLabel ? _rewardGoldValueLabel->GetText() : std::string(); }
    std::string RewardExpText() const { return _rewardExpValueLabel ? _rewardExpValueLabel->GetText() : std::string(); }
    /// The picture beside the experience: the menu's human-kills or nextbot-kills icon.
    const engine::ui::Image* RewardExpIcon() const { return _rewardExpIcon.Get(); }

private:
    /// Fills the reward panel.
    void EndRound();
    void PayReward(int mult);
    /// Shows or clears the line about the round's save (`reward`: the reward's save).
    void ShowSaveResult(bool saved, bool reward);
    void MarkSide();
    /// Which respawn buttons the side gets, and their captions.
    void ShowRespawnChoices(PlayerType side);
    /// The respawn itself (plain, and the end of both videos). `reloadMission`: on a
    /// mission map the plain respawn restarts the mission; the gun video never does.
    void RespawnNow(bool reloadMission);
    /// A sandbox map loses what was spawned on it (free, no video).
    void ClearSandbox();

    engine::Ref<engine::ui::Text> _titleLabel;
    engine::Ref<engine::ui::Text> _outcome;
    engine::Ref<engine::ui::RectTransform> _rewardPanel;
    engine::Ref<engine::ui::Text> _rewardTitleLabel;
    engine::Ref<engine::ui::Text> _rewardGoldValueLabel;
    engine::Ref<engine::ui::Text> _rewardExpValueLabel;
    engine::Ref<engine::ui::Button> _noThanksButton;
    engine::Ref<engine::ui::Button> _rewardVideoButtons[2];
    engine::Ref<engine::ui::RectTransform> _selectSidePanel;
    engine::Ref<engine::ui::Button> _playersItems[2];
    engine::Ref<engine::ui::Image> _rewardExpIcon;
    engine::Ref<engine::ui::Button> _respawnButton;
    engine::Ref<engine::ui::Text> _respawnText, _respawnWithGunText;
    engine::Ref<engine::ui::Text> _survivedWavesText;
    engine::Ref<engine::ui::Button> _respawnWithWeaponButton, _respawnWithSkinButton, _continueTimerWaveButton;
    engine::Ref<engine::ui::Button> _menuButton;
    engine::Ref<engine::ui::Text> _saveFailedLabel;

    PlayerType _selectedType = PlayerType::Human;
    bool _isEndOfRound = false;
    bool _playerTeamWins = false;
    bool _rewardPaid = false;
    int _rewardGold = 0;
    int _lastRewardMult = 1;
};

}  // namespace game
