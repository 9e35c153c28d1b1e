#pragma once
/// The respawn and round-end window. Opened with `Show(false)` when the local
/// player died on an ordinary map: its RESPAWN button brings the player back.
/// Opened with `Show(true)` by the round clock when a round is over: it names the
/// round and its winner beside the scoreboard, offers the round's gold (150 for
/// the winning side, 30 otherwise), plain by NO THANKS or multiplied by a rewarded
/// video, lets the player pick the side of the next round, and starts that round
/// (RESPAWN) or goes back to the menu (MENU). A round end and each payment write
/// the saved state (safe points). Registered in Interface::Windows().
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
    /// RESPAWN: after a death the player comes back; at a round end a new round starts
    /// with the selected side. The window closes.
    void Respawn();
    /// NO THANKS: pays the plain round reward.
    void HideReward();
    /// The rewarded video "Win_RewardX{mult}"; once watched, pays the reward × `mult`.
    /// An unavailable video leaves the window as it is.
    void AdReward(int mult);
    /// Leaves the match for the main menu.
    void Menu();
    /// A new round at once with the current side.
    void ForceRestartRound();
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
    engine::ui::Button* MenuButton() const { return _menuButton.Get(); }
    engine::ui::Button* NoThanksButton() const { return _noThanksButton.Get(); }
    /// The video buttons: x2 (index 0) and x3 (index 1).
    engine::ui::Button* RewardVideoButton(int index) const { return _rewardVideoButtons[index & 1].Get(); }
    /// The side choice: index 0 the human side, index 1 the nextbot side.
    engine::ui::Button* SideButton(int index) const { return _playersItems[index & 1].Get(); }
    /// The reward panel is shown (a round end whose reward is not yet taken).
    bool RewardPanelShown() const;
    bool SidePanelShown() const;
    std::string TitleText() const { return _titleLabel ? _titleLabel->GetText() : std::string(); }
    /// The winner line: "HUMANS WIN" / "NEXTBOTS WIN" (empty after a death).
    std::string OutcomeText() const { return _outcome ? _outcome->GetText() : std::string(); }
    std::string RewardTitleText() const { return _rewardTitleLabel ? _rewardTitleLabel->GetText() : std::string(); }
    std::string RewardGoldText() const { return _rewardGoldValueLabel ? _rewardGoldValueLabel->GetText() : std::string(); }
    std::string RewardExpText() const { return _rewardExpValueLabel ? _rewardExpValueLabel->GetText() : std::string(); }

private:
    /// Fills the reward panel.
    void EndRound();
    void PayReward(int mult);
    void MarkSide();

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
    engine::Ref<engine::ui::Button> _respawnButton;
    engine::Ref<engine::ui::Button> _menuButton;

    PlayerType _selectedType = PlayerType::Human;
    bool _isEndOfRound = false;
    bool _playerTeamWins = false;
    bool _rewardPaid = false;
    int _rewardGold = 0;
    int _lastRewardMult = 1;
};

}  // namespace game
