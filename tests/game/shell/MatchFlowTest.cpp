// Whole matches through the windows a player uses: the way back to the menu from
// every window that offers it, and the match that follows it.
#include <gtest/gtest.h>

#include <string>

#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/match/Level.h"
#include "game/player/Player.h"
#include "game/services/ConnetionChecker.h"
#include "game/shell/Map.h"
#include "game/ui/MenuTestSupport.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/PauseWindow.h"
#include "game/ui/match/RespawnWindow.h"
#include "game/ui/menu/SettingsWindow.h"

using namespace engine;
using namespace game;

namespace {

struct Flow : menutest::GameScene {
    GameWindow& Hud() { return *UI().Windows().Game.Get(); }
    Level* LevelNow() { return Map::Instance() ? Map::Instance()->CurrentLevel() : nullptr; }

    /// The lobby's tile, PLAY (and the quests' BACK the first time), START, then the loading
    /// screen until the HUD opens.
    void PlayFromMenu(MapType map) {
        ASSERT_TRUE(Menu().Opened());
        Tap(Tile(map)->GetButton());
        OpenPlayerPanel();
        Tap(ButtonLabelled("START"));
        for (int i = 0; i < 60 * 30 && !UI().HudOpen(); ++i) h.Step();
        ASSERT_TRUE(UI().HudOpen()) << "the loading screen hands over to the HUD";
    }
    void Escape() { Key(KeyCode::Escape); }
};

enum class WayBack { PauseOverlay, SettingsWindow, Connectivity, RespawnWindow };

const char* Name(WayBack w) {
    switch (w) {
        case WayBack::PauseOverlay: return "pause overlay";
        case WayBack::SettingsWindow: return "settings window";
        case WayBack::Connectivity: return "connectivity";
        case WayBack::RespawnWindow: return "respawn window";
    }
    return "";
}

}  // namespace

// Whichever window leads back to the menu mid-round, the next match starts as the first did:
// the countdown, then the clock, and the round ends by time and pays its gold.
TEST(MatchFlow, EveryWayBackToTheMenuLeavesTheNextMatchWhole) {
    for (WayBack way : {WayBack::PauseOverlay, WayBack::SettingsWindow, WayBack::Connectivity, WayBack::RespawnWindow}) {
        SCOPED_TRACE(Name(way));
        Flow f;
        f.PlayFromMenu(MapType::Labyrinth);
        ASSERT_TRUE(f.Hud().StartTimerActive());
        f.h.StepSeconds(8.0f);  // into the round: the clock runs
        ASSERT_FALSE(f.Hud().RoundTimerShown().empty());
        switch (way) {
            case WayBack::PauseOverlay: {
                f.Escape();
                PauseWindow* pause = f.UI().Windows().Pause.Get();
                ASSERT_TRUE(pause->Opened());
                f.Tap(pause->MenuButton());
                break;
            }
            case WayBack::SettingsWindow: {
                f.Escape();
                f.Tap(f.UI().Windows().Pause->SettingsButton());
                SettingsWindow* settings = f.UI().Windows().Settings.Get();
                ASSERT_TRUE(settings->Opened());
                f.Tap(settings->MenuButton()->GetComponent<ui::Button>());
                break;
            }
            case WayBack::Connectivity:
                // The game never shows the "no connection" panel; its way back is the monitor's.
                ConnetionChecker::Instance()->GoToMenu();
                f.h.Step();
                break;
            case WayBack::RespawnWindow: {
                f.h.StepSeconds(4.0f);  // past the protection time
                Player::Instance()->GetDamage(100.0f, nullptr);
                RespawnWindow* respawn = f.UI().Windows().Respawn.Get();
                for (int i = 0; i < 60 * 5 && !respawn->Opened(); ++i) f.h.Step();
                ASSERT_TRUE(respawn->Opened());
                f.Tap(respawn->MenuButton());
                break;
            }
        }
        ASSERT_TRUE(f.Menu().Opened());
        EXPECT_EQ(Time::timeScale, 1.0f);
        EXPECT_FALSE(f.UI().HudOpen());

        f.PlayFromMenu(MapType::Labyrinth);
        EXPECT_TRUE(f.Hud().StartTimerActive()) << "the next match counts down";
        EXPECT_EQ(f.Hud().StartTimerShown(), "5");
        f.h.StepSeconds(5.5f);
        EXPECT_FALSE(f.Hud().StartTimerActive());
        const std::string first = f.Hud().RoundTimerShown();
        f.h.StepSeconds(3.0f);
        EXPECT_NE(f.Hud().RoundTimerShown(), first) << "the clock runs";
        Level* level = f.LevelNow();
        ASSERT_NE(level, nullptr);
        f.h.StepSeconds(float(Configuration::Data().RoundTime()));
        ASSERT_EQ(level->Book().Rounds().size(), 1u) << "the round ends by time";
        EXPECT_EQ(level->Book().Rounds()[0].reason, RoundEndReason::Time);
        RespawnWindow* respawn = f.UI().Windows().Respawn.Get();
        ASSERT_TRUE(respawn->RewardPanelShown());
        const int coins = Saves::State().Coins;
        f.Tap(respawn->NoThanksButton());
        EXPECT_GT(Saves::State().Coins, coins) << "and pays";
        EXPECT_EQ(level->Book().Rounds()[0].goldPaid, Saves::State().Coins - coins);
    }
}

// Nobody dies before a round starts: not on the loading screen, not during the countdown, and
// not in the second round's countdown after a death the round's end answered (its protection
// timer ran from that respawn, not from the countdown).
TEST(MatchFlow, NobodyDiesBeforeTheRoundStarts) {
    Flow f;
    f.PlayFromMenu(MapType::Labyrinth);
    Level* level = f.LevelNow();
    ASSERT_NE(level, nullptr);
    auto humanDeaths = [&] {
        int n = 0;
        for (const Ref<Human>& h : level->Humans)
            if (h) n += h->Stats().deaths;
        return n;
    };
    EXPECT_EQ(humanDeaths(), 0) << "a nextbot placed on a human killed it on the loading screen";
    for (int i = 0; i < 60 * 6 && f.Hud().StartTimerActive(); ++i) f.h.Step();
    EXPECT_EQ(humanDeaths(), 0) << "killed during the countdown";

    // The player dies a second before the clock runs out; the round's end brings it back.
    // (Standing still, it may have died already: armour for the last seconds lets a respawn's
    // protection run out first.)
    const float armour = Configuration::Data().PlayerNonDamageTime() + 7.0f;
    f.h.StepSeconds(float(Configuration::Data().RoundTime()) - 1.0f - armour);
    Player::Instance()->IsInvulnerable = true;
    f.h.StepSeconds(armour);
    Player::Instance()->IsInvulnerable = false;
    Player* player = Player::Instance();
    player->GetDamage(100.0f, nullptr);
    ASSERT_TRUE(player->IsDead());
    f.h.StepSeconds(2.0f);
    RespawnWindow* respawn = f.UI().Windows().Respawn.Get();
    ASSERT_EQ(level->Book().Rounds().size(), 1u);
    ASSERT_TRUE(respawn->RewardPanelShown());
    f.Tap(respawn->NoThanksButton());  // and straight on: the respawn's timer is still running
    const int before = humanDeaths();
    f.Tap(respawn->RespawnButton());
    ASSERT_TRUE(f.Hud().StartTimerActive());
    Nextbot* bot = level->Nextbots[0].Get();
    while (f.Hud().StartTimerActive()) {
        player->GetDamage(100.0f, bot);  // what a nextbot's touch does
        ASSERT_FALSE(player->IsDead()) << "killed with the countdown at " << f.Hud().StartTimerShown();
        f.h.StepSeconds(0.25f);
    }
    EXPECT_EQ(humanDeaths(), before) << "a human killed during the countdown";
    // The protection time follows the countdown.
    float protectedFor = 0.0f;
    while (!player->CanGetDamage() && protectedFor < 10.0f) {
        f.h.StepSeconds(0.1f);
        protectedFor += 0.1f;
    }
    EXPECT_NEAR(protectedFor, Configuration::Data().PlayerNonDamageTime(), 0.25f);
}
