// The round-end window on real maps: who won (the scoreboard's totals, nextbots on
// ties; the deathmatch head count), the gold offered and paid once (plain or by a
// watched video), the side of the next round and the next round itself, all through
// taps on the window.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/Input.h"
#include "engine/ui/UI.h"
#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/data/Saves.h"
#include "game/match/MatchFixture.h"
#include "game/match/MatchSummary.h"
#include "game/player/Player.h"
#include "game/services/AdManager.h"
#include "game/services/ScriptedAdProvider.h"
#include "game/shell/Interface.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/RespawnWindow.h"
#include "game/ui/match/ScoreboardWindow.h"
#include "game/ui/menu/MenuWindow.h"

using namespace engine;
using namespace game;

namespace {

struct RoundEnd : MatchFixture {
    explicit RoundEnd(MapType map = MapType::BigCity, PlayerType side = PlayerType::Human) {
        AdManager::IsRewardReady = false;
        ads = GameObject::Create("Ads")->AddComponent<AdManager>();
        auto p = std::make_unique<game::testing::ScriptedAdProvider>();
        provider = p.get();
        ads->SetProvider(std::move(p));
        Saves::Coins = 0;
        level = Start(map, side);
        ui = Interface::Instance();
        hud = ui->Windows().Game.Get();
        window = ui->Windows().Respawn.Get();
        hud->ShowPlayerHUD(true);
        hud->StartGame();
        harness.StepSeconds(5.1f);
    }
    /// Every participant's round score to 0, then the given ones.
    void Scores(int player, int humans, int nextbots) {
        for (const auto& h : level->Humans) h->PlayerInfo()->Score = 0;
        for (const auto& n : level->Nextbots) n->PlayerInfo()->Score = 0;
        Player::Instance()->PlayerInfo()->Score = player;
        level->Humans[0]->PlayerInfo()->Score = humans - player;
        level->Nextbots[0]->PlayerInfo()->Score = nextbots;
    }
    void EndRound() {
        hud->EndRound(RoundEndReason::Time);
        harness.Step();
    }
    void Tap(ui::Button* b) {
        ASSERT_TRUE(b && b->GetGameObject()->ActiveInHierarchy());
        PointerEvent e;
        e.id = 7;
        e.position = b->GetComponent<ui::RectTransform>()->ScreenRect().Center();
        e.phase = PointerPhase::Down;
        Input::FeedPointer(e);
        harness.Step();
        e.phase = PointerPhase::Up;
        Input::FeedPointer(e);
        harness.Step();
    }
    /// The coins in the preference store on disk.
    int CoinsOnDisk() const {
        std::ifstream in(harness.DataDir() + "/prefs.json");
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        return j.is_object() && j.contains("ints") ? j["ints"].value("Coins", -1) : -1;
    }

    AdManager* ads = nullptr;
    game::testing::ScriptedAdProvider* provider = nullptr;
    Level* level = nullptr;
    Interface* ui = nullptr;
    GameWindow* hud = nullptr;
    RespawnWindow* window = nullptr;
};

}  // namespace

// The sides' kill totals decide: 13 against 12 wins 150 gold, 12 against 12 is the
// nextbots' round and 30 gold. A round score of 5 shows 7 experience. The window, the
// scoreboard and the report name the same winner; NO THANKS pays once and saves.
TEST(RoundEndWindow, KillTotalsDecideAndNoThanksPaysOnce) {
    struct Case {
        int humans, nextbots;
        const char* winner;
        int gold;
        const char* title;
    };
    for (const Case& c : {Case{13, 12, "Humans", 150, "your team win!"}, Case{12, 12, "Nextbots", 30, "your team lose"}}) {
        SCOPED_TRACE(c.winner);
        RoundEnd m;
        ASSERT_NE(m.level, nullptr);
        m.Scores(5, c.humans, c.nextbots);
        m.EndRound();
        ASSERT_TRUE(m.window->RoundEndShown());
        EXPECT_EQ(m.window->TitleText(), "Round 1 Ended!");
        EXPECT_EQ(m.level->CurrentRound, 2);
        EXPECT_TRUE(m.ui->Windows().Scoreboard->Opened());
        EXPECT_EQ(m.ui->Windows().Scoreboard->HumansWins, c.gold == 150);
        EXPECT_EQ(m.window->RewardTitleText(), c.title);
        EXPECT_EQ(m.window->RewardGoldText(), Format("+{0}", c.gold));
        EXPECT_EQ(m.window->RewardExpText(), "+7 XP");
        EXPECT_TRUE(m.window->SidePanelShown());
        EXPECT_EQ(MatchSummaryJson()["rounds"][0]["winner"], c.winner);
        EXPECT_EQ(Saves::Coins, 0) << "nothing is paid before the player chooses";

        m.Tap(m.window->NoThanksButton());
        EXPECT_EQ(Saves::Coins, c.gold);
        EXPECT_EQ(m.CoinsOnDisk(), c.gold);
        EXPECT_FALSE(m.window->RewardPanelShown());
        EXPECT_EQ(MatchSummaryJson()["rounds"][0]["gold_paid"], c.gold);
        m.window->HideReward();
        m.window->AdReward(2);
        EXPECT_EQ(Saves::Coins, c.gold) << "paid at most once";
        EXPECT_TRUE(m.provider->shownPlacements.empty());
    }
}

// x3 after a won round: the video "Win_RewardX3" plays; closed early it pays nothing and
// the panel stays; watched to its end it pays 450. An unavailable video changes nothing.
TEST(RoundEndWindow, RewardVideoMultipliesOnlyWhenWatched) {
    RoundEnd m;
    ASSERT_NE(m.level, nullptr);
    m.Scores(2, 13, 12);
    m.EndRound();
    ASSERT_TRUE(m.window->PlayerTeamWins());
    m.Tap(m.window->RewardVideoButton(1));
    ASSERT_EQ(m.provider->shownPlacements, std::vector<std::string>{"Win_RewardX3"});
    m.provider->Close();
    m.harness.Step();
    EXPECT_EQ(Saves::Coins, 0);
    EXPECT_TRUE(m.window->RewardPanelShown());

    m.harness.StepSeconds(1.0f);  // the unit loads again
    m.Tap(m.window->RewardVideoButton(1));
    ASSERT_EQ(m.provider->shownPlacements.size(), 2u);
    m.provider->Complete();
    m.harness.Step();
    EXPECT_EQ(Saves::Coins, 450);
    EXPECT_EQ(m.CoinsOnDisk(), 450);
    EXPECT_FALSE(m.window->RewardPanelShown());
    EXPECT_EQ(MatchSummaryJson()["rounds"][0]["gold_paid"], 450);

    // The next round end, with no video to be had: the panel stays, NO THANKS still pays.
    m.Tap(m.window->RespawnButton());
    m.Scores(0, 0, 3);
    m.provider->loadAnswers = {false, false, false, false};
    m.harness.StepSeconds(6.0f);
    m.EndRound();
    ASSERT_FALSE(m.window->PlayerTeamWins());
    m.provider->loadAnswers.clear();
    m.provider->answerAtOnce = false;
    m.window->AdReward(2);
    EXPECT_TRUE(m.window->RewardPanelShown());
    EXPECT_EQ(Saves::Coins, 450);
    m.Tap(m.window->NoThanksButton());
    EXPECT_EQ(Saves::Coins, 480);
    EXPECT_EQ(MatchSummaryJson()["rounds"][1]["gold_paid"], 30);
}

// RESPAWN at a round end starts the next round: scores back to 0, play resumes and the
// countdown runs. Keeping the side keeps the same player; picking NEXTBOT spawns the
// player anew on that side with wall vision off.
TEST(RoundEndWindow, NextRoundKeepsOrChangesTheSide) {
    RoundEnd m;
    ASSERT_NE(m.level, nullptr);
    Player* first = Player::Instance();
    m.Scores(3, 5, 1);
    m.EndRound();
    m.Tap(m.window->RespawnButton());
    EXPECT_FALSE(m.window->Opened());
    EXPECT_FALSE(m.ui->Windows().Scoreboard->Opened());
    EXPECT_EQ(m.ui->GameStatus(), StatusOfGame::Game);
    EXPECT_TRUE(m.hud->PlayerHUDShown());
    EXPECT_TRUE(m.hud->StartTimerActive());
    EXPECT_EQ(Player::Instance(), first);
    EXPECT_EQ(first->PlayerInfo()->Score, 0);
    EXPECT_EQ(m.level->Nextbots[0]->PlayerInfo()->Score, 0);
    EXPECT_EQ(Saves::Coins, 0) << "leaving without touching the reward pays nothing";

    m.harness.StepSeconds(5.2f);
    m.hud->WallVisionOn = true;
    m.EndRound();
    EXPECT_EQ(m.window->TitleText(), "Round 2 Ended!");
    m.Tap(m.window->SideButton(1));
    EXPECT_EQ(m.window->SelectedType(), PlayerType::Nextbot);
    m.Tap(m.window->RespawnButton());
    m.harness.Step();
    ASSERT_NE(Player::Instance(), nullptr);
    EXPECT_EQ(Player::Instance()->PlayerType(), PlayerType::Nextbot);
    EXPECT_FALSE(m.hud->WallVisionOn);
    EXPECT_EQ(m.ui->GameStatus(), StatusOfGame::Game);
}

// Deathmatch: 3 living AI humans against 3 living AI nextbots is the humans' round (the
// player not counted); one nextbot more is the nextbots'. The next round brings the
// dead back.
TEST(RoundEndWindow, DeathmatchHeadCountAndTheNextRoundRespawnsEveryone) {
    RoundEnd m(MapType::Deathmatch, PlayerType::Human);
    ASSERT_NE(m.level, nullptr);
    ASSERT_GE(m.level->Humans.size(), 3u);
    ASSERT_GE(m.level->Nextbots.size(), 4u);
    auto keepAlive = [&](size_t humans, size_t bots) {
        for (size_t i = humans; i < m.level->Humans.size(); ++i)
            if (!m.level->Humans[i]->IsDead()) m.level->Humans[i]->GetDamage(1000, m.level->Nextbots[0].Get());
        for (size_t i = bots; i < m.level->Nextbots.size(); ++i)
            if (!m.level->Nextbots[i]->IsDead()) m.level->Nextbots[i]->GetDamage(1000, Player::Instance());
    };
    keepAlive(3, 3);
    m.EndRound();
    EXPECT_EQ(m.level->Rounds.back().winner, RoundWinner::Humans);
    EXPECT_TRUE(m.window->PlayerTeamWins());
    EXPECT_EQ(m.window->RewardGoldText(), "+150");

    m.Tap(m.window->RespawnButton());
    m.harness.StepSeconds(2.0f);
    for (const auto& h : m.level->Humans) EXPECT_FALSE(h->IsDead());
    for (const auto& n : m.level->Nextbots) EXPECT_FALSE(n->IsDead());

    m.harness.StepSeconds(4.0f);
    keepAlive(2, 3);
    m.EndRound();
    EXPECT_EQ(m.level->Rounds.back().winner, RoundWinner::Nextbots);
    EXPECT_FALSE(m.window->PlayerTeamWins());
    EXPECT_EQ(m.window->RewardGoldText(), "+30");
}

// MENU leaves the match: the map is gone and the main menu is open.
TEST(RoundEndWindow, MenuLeavesTheMatch) {
    RoundEnd m;
    ASSERT_NE(m.level, nullptr);
    m.EndRound();
    m.Tap(m.window->MenuButton());
    m.harness.Step();
    EXPECT_FALSE(m.window->Opened());
    EXPECT_EQ(Map::Instance()->CurrentLevel(), nullptr);
    EXPECT_TRUE(m.ui->Windows().Menu->Opened());
    EXPECT_FALSE(m.hud->Opened());
}
