// Layout (reference 1920x1080): a dark veil over the world; at a round end the
// scoreboard fills the upper part, so everything of this window sits below it:
// the title and the winner line, then the reward (headline, gold, experience)
// with its NO THANKS and video buttons, and along the bottom the side choice, the
// video respawn of the side (gun, skin or continue), Respawn and MENU. The respawn
// paths themselves are in RespawnWindowRespawns.cpp.
#include "game/ui/match/RespawnWindow.h"

#include "engine/resources/Resources.h"
#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/data/Actions.h"
#include "game/data/Analytics.h"
#include "game/data/Configuration.h"
#include "game/data/Saves.h"
#include "game/match/Level.h"
#include "game/player/Player.h"
#include "game/player/ScreenEffects.h"
#include "game/player/input/PlayerJoystick.h"
#include "game/services/AdManager.h"
#include "game/ui/Interface.h"
#include "game/match/LevelHost.h"
#include "game/ui/MatchStart.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/ScoreboardWindow.h"
#include "game/ui/match/SpectatingWindow.h"
#include "game/ui/menu/LeaderboardWindow.h"
#include "game/ui/menu/MenuWindow.h"
#include "game/ui/menu/MoneyHolder.h"
#include "game/data/Counters.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

// Null while there is no Interface, which callers check before they look up a window.
const WindowsPreset* UiWindows() {
    const Interface* ui = Interface::Instance();
    return ui ? &ui->Windows() : nullptr;
}

// Takes null, so callers can pass what a Ref holds without a check of their own.
void SetActive(Component* c, bool on) {
    if (c) c->GetGameObject()->SetActive(on);
}

// Builds an empty outlined label whose position counts from the parent's centre. It ignores
// raycasts, so text lying near a button doesn't take its touches.
Text* Line(RectTransform* parent, float size, Color color, Vector2 position, Vector2 extent) {
    Text* t = UIFactory::Label(parent, "", size, true, TextAnchor::MiddleCenter);
    t->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, extent);
    t->color = color;
    t->outline = true;
    t->raycastTarget = false;
    return t;
}

}  // namespace

// Builds every widget once and leaves the window hidden. Show and its helpers later only switch
// parts on or off and fill in texts, so a widget that depends on the side or the map has to be
// kept in a member here.
RespawnWindow* RespawnWindow::Create(RectTransform* canvasRoot) {
    RectTransform* root = UIFactory::Element("RespawnWindow", canvasRoot);
    root->StretchToParent();
    auto* window = root->GetGameObject()->AddComponent<RespawnWindow>();
    Image* veil = UIFactory::Panel(root, Color(0.02f, 0.02f, 0.05f, 0.55f));
    veil->GetComponent<RectTransform>()->StretchToParent();
    Ref<RespawnWindow> self(window);
    auto button = [&](RectTransform* parent, const char* name, const char* label, Color color, Vector2 at,
                      Vector2 extent, std::function<void(RespawnWindow&)> onClick) {
        Button* b = UIFactory::TextButton(parent, label, color);
        b->GetGameObject()->SetName(name);
        b->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, extent);
        // The click goes through the Ref, so a press that arrives once the window is gone does
        // nothing.
        b->onClick.Subscribe([self, onClick] { if (RespawnWindow* w = self.Get()) onClick(*w); });
        return b;
    };

    window->_titleLabel.Reset(Line(root, 72, Color::Bytes(255, 230, 90), {-480, -110}, {900, 100}));
    window->_outcome.Reset(Line(root, 56, Color::Bytes(255, 255, 255), {480, -110}, {900, 100}));
    // Mission maps have no winner line: the waves survived take its place.
    window->_survivedWavesText.Reset(Line(root, 56, Color::Bytes(255, 255, 255), {480, -110}, {900, 100}));

    // The panel groups the reward's parts so one switch shows or hides them all. It is stretched
    // over the window, so positions inside it still count from the window's centre.
    RectTransform* reward = UIFactory::Element("RewardPanel", root);
    reward->StretchToParent();
    window->_rewardPanel.Reset(reward);
    window->_rewardTitleLabel.Reset(Line(reward, 44, Color::Bytes(255, 255, 255), {-720, -250}, {460, 80}));
    window->_rewardGoldValueLabel.Reset(Line(reward, 60, Color::Bytes(255, 210, 60), {-380, -250}, {200, 80}));
    Image* expIcon = UIFactory::Panel(reward, Color::White());
    expIcon->GetGameObject()->SetName("RewardExpIcon");
    expIcon->preserveAspect = true;
    expIcon->raycastTarget = false;
    expIcon->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-250, -250}, {56, 56});
    window->_rewardExpIcon.Reset(expIcon);
    window->_rewardExpValueLabel.Reset(Line(reward, 48, Color::Bytes(140, 220, 255), {-162, -250}, {116, 80}));
    // Positions are centres: at -5 and 190 wide this button spans -100 to 90, and the next one, at
    // 215, starts at 120, which leaves a gap of 30.
    window->_rewardVideoButtons[0].Reset(button(reward, "RewardX2", "x2 VIDEO", Color::Bytes(240, 170, 40),
                                                {-5, -250}, {190, 150}, [](RespawnWindow& w) { w.AdReward(2); }));
    window->_rewardVideoButtons[1].Reset(button(reward, "RewardX3", "x3 VIDEO", Color::Bytes(240, 130, 40),
                                                {215, -250}, {190, 150}, [](RespawnWindow& w) { w.AdReward(3); }));
    window->_noThanksButton.Reset(button(reward, "NoThanks", "NO THANKS", Color::Bytes(120, 120, 135),
                                         {465, -250}, {230, 150}, [](RespawnWindow& w) { w.HideReward(); }));

    // Between the reward and the side choice: said when the round's save failed.
    window->_saveFailedLabel.Reset(Line(root, 28, Color::Bytes(255, 130, 110), {0, -345}, {1800, 40}));

    RectTransform* sides = UIFactory::Element("SelectSidePanel", root);
    sides->StretchToParent();
    window->_selectSidePanel.Reset(sides);
    // Index 0 is the human side and index 1 the nextbot side; MarkSide counts on this order.
    window->_playersItems[0].Reset(button(sides, "SideHuman", "HUMAN", Color::Bytes(90, 150, 240), {-676, -440},
                                          {280, 150}, [](RespawnWindow& w) { w.SelectPlayerType(true); }));
    window->_playersItems[1].Reset(button(sides, "SideNextbot", "NEXTBOT", Color::Bytes(230, 90, 80), {-372, -440},
                                          {280, 150}, [](RespawnWindow& w) { w.SelectPlayerType(false); }));

    // The video respawns share one place: the side decides which one shows. Each has its
    // caption above, what the video gives below, and the video mark in its corner.
    auto videoButton = [&](const char* name, const char* caption, const char* gives, Color color,
                           std::function<void(RespawnWindow&)> onClick, Text** captionOut) {
        Button* b = button(root, name, caption, color, {-12, -440}, {380, 150}, std::move(onClick));
        RectTransform* brt = b->GetComponent<RectTransform>();
        // Fetched before the second label is added, while the button's own caption is the one text
        // to find.
        Text* top = b->GetComponentInChildren<Text>();
        // The caption moves to the button's upper half. Both texts are 84 narrower than the button
        // and shifted 30 to the left, which makes room for the video mark at the right edge.
        top->GetComponent<RectTransform>()->Set({0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {-30, -4}, {-84, -14});
        Text* below = UIFactory::Label(brt, gives, 30, true, TextAnchor::MiddleCenter);
        below->GetComponent<RectTransform>()->Set({0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {-30, 6}, {-84, -12});
        below->color = Color::Bytes(255, 245, 200);
        below->outline = true;
        below->raycastTarget = false;
        Image* mark = UIFactory::Panel(brt, Color::White());
        mark->sprite = Resources::LoadSprite("Textures/UI/Icon_Video");
        mark->preserveAspect = true;
        mark->raycastTarget = false;
        mark->GetComponent<RectTransform>()->Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-12, 0}, {64, 64});
        if (captionOut) *captionOut = top;
        return b;
    };
    Text* gunCaption = nullptr;
    window->_respawnWithWeaponButton.Reset(videoButton("RespawnWithWeapon", "Respawn", "random gun",
                                                       Color::Bytes(200, 120, 230),
                                                       [](RespawnWindow& w) { w.RespawnWithWeapon(); }, &gunCaption));
    // This caption is kept because ShowRespawnChoices rewrites it for mission maps; the captions
    // of the other two video buttons stay as built.
    window->_respawnWithGunText.Reset(gunCaption);
    window->_respawnWithSkinButton.Reset(videoButton("RespawnWithSkin", "Respawn", "random face",
                                                     Color::Bytes(200, 120, 230),
                                                     [](RespawnWindow& w) { w.RespawnWithSkin(); }, nullptr));
    // Shares its handler with the gun button. The two are never offered together, since one is for
    // the human side and the other for the super titan.
    window->_continueTimerWaveButton.Reset(videoButton("ContinueTimerWave", "Continue", "this wave",
                                                       Color::Bytes(200, 120, 230),
                                                       [](RespawnWindow& w) { w.RespawnWithWeapon(); }, nullptr));

    window->_respawnButton.Reset(button(root, "Respawn", "Respawn", Color::Bytes(90, 200, 110), {352, -440},
                                        {300, 150}, [](RespawnWindow& w) { w.Respawn(); }));
    window->_respawnText.Reset(window->_respawnButton->GetComponentInChildren<Text>());
    window->_menuButton.Reset(button(root, "Menu", "MENU", Color::Bytes(230, 120, 60), {660, -440}, {268, 150},
                                     [](RespawnWindow& w) { w.Menu(); }));

    root->GetGameObject()->SetActive(false);
    return window;
}

// The panel's own flag can stay set after the window closes, because Hide doesn't touch the panel,
// so Opened() is needed too. HideReward and AdReward use this test to ignore late presses.
bool RespawnWindow::RewardPanelShown() const {
    return Opened() && _rewardPanel && _rewardPanel->GetGameObject()->ActiveSelf();
}

bool RespawnWindow::SidePanelShown() const {
    return Opened() && _selectSidePanel && _selectSidePanel->GetGameObject()->ActiveSelf();
}

// Gives an empty string while the line is hidden, so a caller can't take an old text for a shown
// one.
std::string RespawnWindow::SurvivedWavesText() const {
    Text* t = _survivedWavesText.Get();
    return t && t->GetGameObject()->ActiveSelf() ? t->GetText() : std::string();
}

// Serves both a death and a round's end. The shared state is reset first and the side's buttons
// are chosen; a finished mission then takes its own short path and returns. Otherwise the winner
// is read from the level's book, and at a round's end EndRound prepares the reward before the
// save. `_playerTeamWins` must be set before EndRound, which picks the gold and the headline from
// it.
void RespawnWindow::Show(bool endOfRound) {
    Player* player = Player::Instance();
    const PlayerType side = player ? player->PlayerType() : PlayerType::Human;
    const WindowsPreset* windows = UiWindows();
    GameWindow* hud = windows ? windows->Game.Get() : nullptr;
    if (hud) {
        hud->ShowPlayAsNextbot(false);
        // The controls and the health readout give way to the window.
        hud->ShowPlayerHUD(false);
        if (side == PlayerType::SuperTitan) hud->ActivateTimerPanel(false);
    }
    _isEndOfRound = endOfRound;
    _selectedType = side;
    _rewardGold = 0;
    Level* level = LevelNow();
    const bool mission = IsMissionMap(CurrentSelection().map);
    ShowRespawnChoices(side);
    SetActive(_survivedWavesText.Get(), mission);
    if (Text* t = _survivedWavesText.Get())
        t->SetText(mission && level ? Format("Survived waves: {0}/{1}", level->Waves().SurvivedWaves(), level->Waves().WavesCount())
                                    : std::string());
    // Blanked at once, because the mission path returns before the winner line is written and
    // would otherwise keep the last round's text.
    if (Text* t = _outcome.Get()) t->SetText("");
    if (endOfRound && mission) {
        // The mission is over: no way back into it, only its reward and MENU.
        if (Text* t = _titleLabel.Get()) t->SetText("Mission completed!");
        // ShowRespawnChoices has switched the respawn buttons on above, so hiding them has to come
        // after it.
        SetActive(_respawnButton.Get(), false);
        SetActive(_respawnWithWeaponButton.Get(), false);
        SetActive(_respawnWithSkinButton.Get(), false);
        SetActive(_selectSidePanel.Get(), false);
        // The waves were cleared: the player's side has won (the scoreboard has no say here).
        _playerTeamWins = side != PlayerType::SuperTitan;
        EndRound();
        WindowCore::Show();
        return;
    }
    if (endOfRound) {
        // The title takes the number before it is raised: with CurrentRound at 3 it reads "Round 3
        // Ended!" and the level goes on with 4.
        if (Text* t = _titleLabel.Get()) t->SetText(Format("Round {0} Ended!", level ? level->CurrentRound : 1));
        if (level) level->CurrentRound += 1;
    } else if (Text* t = _titleLabel.Get()) {
        t->SetText("You was killed");
    }
    SetActive(_selectSidePanel.Get(), endOfRound);
    SetActive(_rewardPanel.Get(), false);
    WindowCore::Show();
    // The choice starts on the side the player had, set above, so the marks left from an earlier
    // opening are redrawn.
    MarkSide();

    // The scoreboard beside the window lists the round's scores; the level has decided it.
    ScoreboardWindow* board = windows ? windows->Scoreboard.Get() : nullptr;
    if (board && !IsMissionMap(CurrentSelection().map)) board->Show();
    const std::vector<RoundRecord>* rounds = level ? &level->Book().Rounds() : nullptr;
    // The last record is taken as the round that just ended, so the level has to add it before
    // opening this window. A death, an empty list or no level gives None.
    const RoundWinner winner =
        endOfRound && rounds && !rounds->empty() ? rounds->back().winner : RoundWinner::None;
    // The player wins only when the winner matches his own side. With no winner, or as a super
    // titan, this is false and EndRound offers the losing reward.
    _playerTeamWins = side != PlayerType::SuperTitan &&
                      ((winner == RoundWinner::Humans && side == PlayerType::Human) ||
                       (winner == RoundWinner::Nextbots && side == PlayerType::Nextbot));

    std::string outcome;
    if (endOfRound) {
        if (winner != RoundWinner::None)
            outcome = Format("{0} WIN", winner == RoundWinner::Humans ? "HUMANS" : "NEXTBOTS");
        // Runs before the save below. The gold is not part of that save: it is only offered here,
        // and PayReward adds it and saves again once the player has chosen.
        EndRound();
        // The round's kills and rank experience reach the disk now.
        ShowSaveResult(Saves::Save(), false);
    } else {
        // Nothing is saved on a death; passing true just clears a failure message left from
        // before.
        ShowSaveResult(true, false);
    }
    if (Text* t = _outcome.Get()) t->SetText(outcome);
    // A round end closes the spectating view.
    if (SpectatingWindow* spectating = windows ? windows->Spectating.Get() : nullptr; spectating && spectating->Opened())
        spectating->Hide();
}

// Prepares the reward without paying it: works out the gold, fills the labels and opens the panel.
// Clearing `_rewardPaid` here is what allows PayReward to pay once for this round.
void RespawnWindow::EndRound() {
    _lastRewardMult = 1;
    _rewardPaid = false;
    _rewardGold = _playerTeamWins ? Configuration::Formulas::GetWinReward() : Configuration::Formulas::GetLoseReward();
    Player* player = Player::Instance();
    // Without a player or his info the score counts as 0, so the label reads "+0".
    const int score = player && player->PlayerInfo() ? player->PlayerInfo()->Score : 0;
    if (Text* t = _rewardGoldValueLabel.Get()) t->SetText(Format("+{0}", _rewardGold));
    // The cast drops the fraction: a score of 7 gives 10.5 and shows "+10". This only fills the
    // label and adds no experience.
    if (Text* t = _rewardExpValueLabel.Get()) t->SetText(Format("+{0}", int(score * 1.5)));
    if (_playerTeamWins) Actions::Quests::Raise(QuestType::WinRound, CurrentSelection().side);
    const WindowsPreset* windows = UiWindows();
    // The icons belong to the menu window; without one the image keeps the sprite it had. A side
    // other than human gets the nextbot icon.
    if (MenuWindow* menu = windows ? windows->Menu.Get() : nullptr)
        if (Image* icon = _rewardExpIcon.Get()) {
            const bool human = player && player->PlayerType() == PlayerType::Human;
            icon->sprite = human ? menu->AddHumanKillsIcon() : menu->AddNextbotKillsIcon();
        }
    if (Text* t = _rewardTitleLabel.Get()) t->SetText(_playerTeamWins ? "your team win!" : "your team lose");
    SetActive(_rewardPanel.Get(), true);
}

// The one place in this code where the reward's gold is added, reached from NO THANKS with 1 and
// from a watched video with 2 or 3. An offer of 50 gold with a multiplier of 3 adds 150 coins.
// Outside a round's end, or once the reward is paid, the call does nothing, so a video that
// finishes late can't pay a second time.
void RespawnWindow::PayReward(int mult) {
    if (!_isEndOfRound || _rewardPaid) return;
    _rewardPaid = true;
    const int gold = _rewardGold * mult;
    AddTo(Saves::State().Coins, gold);
    if (MoneyHolder* counter = MoneyHolder::Instance()) counter->Redraw();
    // The book gets the multiplied amount, the same one added to the coins.
    if (Level* level = LevelNow()) level->Book().SetLastGoldPaid(gold);
    SetActive(_rewardPanel.Get(), false);
    // Comes after the coins and the book are updated, so the new total is what gets saved. If the
    // save fails the coins stay added in memory and the player is told.
    ShowSaveResult(Saves::Save(), true);
    Log::Infof("Round reward: {0} gold (x{1})", gold, mult);
}

// Sets or clears the failure line. `reward` only picks the wording, so the player knows whether
// the round or its reward is at risk; a later save that succeeds blanks the line again.
void RespawnWindow::ShowSaveResult(bool saved, bool reward) {
    Text* t = _saveFailedLabel.Get();
    if (!t) return;
    if (saved) {
        t->SetText("");
        return;
    }
    const std::string why = Saves::OutOfSpace() ? "the device has no space left" : "the save failed";
    t->SetText(Format("{0} could not be saved: {1}. The game keeps trying.", reward ? "The reward" : "This round", why));
}

// The plain reward is paid before the ad is asked for, so it doesn't depend on the ad. Paying
// hides the panel, so a second press stops at the first check.
void RespawnWindow::HideReward() {
    if (!RewardPanelShown()) return;
    PayReward(1);
    if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitial();
}

void RespawnWindow::AdReward(int mult) {
    if (!RewardPanelShown()) return;
    // Noted when the video is asked for, not when it is paid.
    _lastRewardMult = mult;
    AdManager* ads = AdManager::Instance();
    // Without an ad manager nothing is paid and the panel stays, so NO THANKS still gives the
    // plain reward.
    if (!ads) return;
    Ref<RespawnWindow> self(this);
    // The payment waits for the callback, and the panel stays open until then. By that time the
    // window may be gone or the reward already taken: the Ref covers the first case and
    // PayReward's own check the second.
    ads->ShowRewardedVideo(Format("Win_RewardX{0}", mult), [self, mult] {
        if (RespawnWindow* w = self.Get()) w->PayReward(mult);
    });
}

// Only notes the choice and redraws the marks; the player's side doesn't change here.
void RespawnWindow::SelectPlayerType(bool isHuman) {
    _selectedType = isHuman ? PlayerType::Human : PlayerType::Nextbot;
    MarkSide();
}

// Whatever isn't human counts as the nextbot button, so a super titan opens the window with
// NEXTBOT marked.
void RespawnWindow::MarkSide() {
    // The chosen side's button stands out; the other one is dimmed.
    const int chosen = _selectedType == PlayerType::Human ? 0 : 1;
    for (int i = 0; i < 2; ++i)
        if (Button* b = _playersItems[i].Get())
            if (auto* img = b->GetComponent<Image>()) {
                // Only the alpha changes, so each button keeps the colour it was built with and
                // can be dimmed and lit again any number of times.
                Color c = img->color;
                c.a = i == chosen ? 1.0f : 0.35f;
                img->color = c;
            }
}

// Show opens the scoreboard along with this window, so closing it here keeps it from staying
// behind over the match.
void RespawnWindow::Hide() {
    if (const WindowsPreset* windows = UiWindows())
        if (ScoreboardWindow* board = windows->Scoreboard.Get(); board && board->Opened()) board->Hide();
    WindowCore::Hide();
}

// Picks the buttons for a side. The three video buttons lie on the same spot, so their conditions
// must exclude each other: human gets the gun, nextbot the skin, and a super titan the wave on
// mission maps.
void RespawnWindow::ShowRespawnChoices(PlayerType side) {
    // The continue-wave video carries a super titan on through a wave; there is no wave
    // to carry on through elsewhere, so off mission maps the titan has the plain respawn.
    const bool mission = IsMissionMap(CurrentSelection().map);
    SetActive(_respawnWithWeaponButton.Get(), side == PlayerType::Human);
    SetActive(_respawnWithSkinButton.Get(), side == PlayerType::Nextbot);
    SetActive(_continueTimerWaveButton.Get(), side == PlayerType::SuperTitan && mission);
    // Has to be switched on each time, because the end of a mission hides it.
    SetActive(_respawnButton.Get(), true);
    // A mission restarts from its first wave, or carries on by video where it stands.
    if (Text* t = _respawnText.Get()) t->SetText(mission ? "Restart" : "Respawn");
    // Only the human's gun button uses this caption, so on a mission map it reads "Continue"
    // beside "Restart".
    if (Text* t = _respawnWithGunText.Get()) t->SetText(mission ? "Continue" : "Respawn");
}

// The return to the menu is asked for first, so leaving works without an ad manager too.
void RespawnWindow::Menu() {
    ReturnToMenu();
    if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitial();
}

}  // namespace game
