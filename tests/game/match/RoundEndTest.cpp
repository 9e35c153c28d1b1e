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
#include "game/data/JsonFile.h"
#include "game/data/Saves.h"
#include "game/match/MatchFixture.h"
#include "game/match/LootManager.h"
#include "game/match/Loot.h"
#include "game/match/MatchSummary.h"
#include "game/player/Player.h"
#include "game/services/AdManager.h"
#include "game/services/ScriptedAdProvider.h"
#include "game/ui/Interface.h"
#include "game/shell/Map.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/RespawnWindow.h"
#include "game/ui/match/ScoreboardWindow.h"
#include "game/tools/UITools.h"
#include "game/ui/menu/MenuWindow.h"
#include "game/ui/menu/MoneyHolder.h"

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
        Saves::State().Coins = 0;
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
    /// The player dies (past its protection) and the respawn window opens.
    void Die() {
        harness.StepSeconds(Configuration::Data().PlayerNonDamageTime() + 0.2f);
        Player* p = Player::Instance();
        IPlayer* killer = nullptr;  // a nextbot's touch does not kill the nextbot side
        if (p->PlayerType() == PlayerType::Nextbot && !level->Humans.empty()) killer = level->Humans[0].Get();
        else if (!level->Nextbots.empty()) killer = level->Nextbots[0].Get();
        p->GetDamage(100000, killer);
        harness.StepSeconds(2.5f);
    }
    static bool Shown(const ui::Button* b) { return b && b->GetGameObject()->ActiveInHierarchy(); }
    void EndRound() {
        hud->EndRound(RoundEndReason::Time);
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

// A whole round on BigCity with a 3-second clock: the player shoots nextbots dead and a
// nextbot touches humans dead (every other computer participant switched off, so only
// these kills count), the clock runs out, and the level's record, the report, the
// window and the scoreboard say the same. Equal kills are the nextbots' round.
TEST(RoundEndWindow, ARealRoundIsDecidedOnceForTheWindowAndTheReport) {
    struct Case {
        int playerKills, nextbotKills;
        const char* winner;
        const char* outcome;
        const char* gold;
    };
    for (const Case& c : {Case{3, 2, "Humans", "HUMANS WIN", "+150"}, Case{2, 2, "Nextbots", "NEXTBOTS WIN", "+30"},
                          Case{0, 1, "Nextbots", "NEXTBOTS WIN", "+30"}}) {
        SCOPED_TRACE(c.winner + std::string(" ") + std::to_string(c.playerKills));
        MatchFixture m;
        const std::string shipped = Configuration::Path();
        nlohmann::json config = nlohmann::json::parse(std::ifstream(shipped));
        config["RoundTime"] = 3;
        const std::string shortRound = m.harness.DataDir() + "/short-round.json";
        std::ofstream(shortRound) << config.dump();
        Configuration::SetPath(shortRound);
        ASSERT_TRUE(Configuration::Load());
        Configuration::SetPath(shipped);  // the data stays; files beside it are read from the shipped folder

        Level* level = m.Start(MapType::BigCity, PlayerType::Human);
        ASSERT_NE(level, nullptr);
        Interface* ui = Interface::Instance();
        GameWindow* hud = ui->Windows().Game.Get();
        RespawnWindow* window = ui->Windows().Respawn.Get();
        hud->ShowPlayerHUD(true);
        hud->StartGame();
        m.harness.StepSeconds(5.1f);
        ASSERT_GT(level->Nextbots.size(), size_t(c.playerKills));
        ASSERT_GE(level->Humans.size(), size_t(c.nextbotKills));
        Nextbot* killer = level->Nextbots[size_t(c.playerKills)].Get();
        for (size_t i = size_t(c.playerKills) + 1; i < level->Nextbots.size(); ++i)
            level->Nextbots[i]->GetGameObject()->SetActive(false);
        for (size_t i = size_t(c.nextbotKills); i < level->Humans.size(); ++i)
            level->Humans[i]->GetGameObject()->SetActive(false);
        for (int i = 0; i < c.playerKills; ++i) level->Nextbots[size_t(i)]->GetDamage(1000, Player::Instance());
        for (int i = 0; i < c.nextbotKills; ++i) level->Humans[size_t(i)]->GetDamage(1000, killer);
        killer->GetGameObject()->SetActive(false);  // it would hunt the player next
        EXPECT_EQ(Player::Instance()->PlayerInfo()->Score, c.playerKills);
        EXPECT_EQ(killer->PlayerInfo()->Score, c.nextbotKills);

        m.harness.StepSeconds(4.0f);
        ASSERT_EQ(ui->GameStatus(), StatusOfGame::RoundEnd) << "the clock ran out";
        ASSERT_EQ(level->Book().Rounds().size(), 1u);
        EXPECT_EQ(RoundWinnerName(level->Book().Rounds()[0].winner), std::string(c.winner));
        const nlohmann::json round = MatchSummaryJson()["rounds"][0];
        EXPECT_EQ(round["winner"], c.winner);
        EXPECT_EQ(round["reason"], "time");
        EXPECT_EQ(level->Book().Rounds()[0].humansScore, c.playerKills);
        EXPECT_EQ(level->Book().Rounds()[0].nextbotsScore, c.nextbotKills);
        ASSERT_TRUE(window->RoundEndShown());
        EXPECT_EQ(window->OutcomeText(), c.outcome);
        EXPECT_EQ(window->RewardGoldText(), c.gold);
        const ScoreboardWindow* board = ui->Windows().Scoreboard.Get();
        EXPECT_EQ(board->HumansTotal(), c.playerKills);
        EXPECT_EQ(board->NextbotsTotal(), c.nextbotKills);
    }
}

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
        MoneyHolder* gold = MoneyHolder::Create(m.ui->GetComponent<ui::RectTransform>());
        m.Scores(5, c.humans, c.nextbots);
        m.EndRound();
        ASSERT_TRUE(m.window->RoundEndShown());
        EXPECT_EQ(m.window->TitleText(), "Round 1 Ended!");
        EXPECT_EQ(m.level->CurrentRound, 2);
        EXPECT_TRUE(m.ui->Windows().Scoreboard->Opened());
        EXPECT_EQ(m.window->OutcomeText(), c.gold == 150 ? "HUMANS WIN" : "NEXTBOTS WIN");
        EXPECT_EQ(m.window->RewardTitleText(), c.title);
        EXPECT_EQ(m.window->RewardGoldText(), Format("+{0}", c.gold));
        EXPECT_EQ(m.window->RewardExpText(), "+7");
        MenuWindow* menu = m.ui->Windows().Menu.Get();
        ASSERT_NE(menu->AddHumanKillsIcon(), menu->AddNextbotKillsIcon());
        EXPECT_EQ(m.window->RewardExpIcon()->sprite, menu->AddHumanKillsIcon()) << "a human's kills";
        EXPECT_TRUE(m.window->SidePanelShown());
        EXPECT_EQ(MatchSummaryJson()["rounds"][0]["winner"], c.winner);
        EXPECT_EQ(Saves::State().Coins, 0) << "nothing is paid before the player chooses";

        m.Tap(m.window->NoThanksButton());
        EXPECT_EQ(Saves::State().Coins, c.gold);
        EXPECT_EQ(gold->Shown(), UITools::ToMoneyFormat(c.gold)) << "the gold counter redraws";
        EXPECT_EQ(m.CoinsOnDisk(), c.gold);
        EXPECT_FALSE(m.window->RewardPanelShown());
        EXPECT_EQ(MatchSummaryJson()["rounds"][0]["gold_paid"], c.gold);
        m.window->HideReward();
        m.window->AdReward(2);
        EXPECT_EQ(Saves::State().Coins, c.gold) << "paid at most once";
        EXPECT_TRUE(m.provider->shownPlacements.empty());

        // The next round sets every score back to 0; the report keeps the closed round's.
        m.Tap(m.window->RespawnButton());
        EXPECT_EQ(Player::Instance()->PlayerInfo()->Score, 0);
        const nlohmann::json round = MatchSummaryJson()["rounds"][0];
        EXPECT_EQ(round.value("humans_score", -1), c.humans);
        EXPECT_EQ(round.value("nextbots_score", -1), c.nextbots);
    }
}

// The reward on the largest stored gold stays the largest gold; a reward the disk has no
// room for is said on the window, kept in memory, and saved at the next safe point.
TEST(RoundEndWindow, TheRewardSaturatesAndAFailedSaveIsSaid) {
    struct Case { int coins; long failAfter; int paid; bool said; };
    for (const Case& c : {Case{INT32_MAX - 10, -1, INT32_MAX, false}, Case{0, 0, 30, true}}) {
        SCOPED_TRACE(c.coins);
        RoundEnd m;
        ASSERT_NE(m.level, nullptr);
        m.Scores(5, 12, 12);
        m.EndRound();
        ASSERT_TRUE(m.window->RoundEndShown());
        EXPECT_EQ(m.window->SaveFailedText(), "");
        Saves::State().Coins = c.coins;
        SetWriteFailureAfterBytesForTests(c.failAfter);
        m.Tap(m.window->NoThanksButton());
        SetWriteFailureAfterBytesForTests(-1);
        EXPECT_EQ(Saves::State().Coins, c.paid);
        if (c.said) {
            EXPECT_EQ(m.window->SaveFailedText(),
                      "The reward could not be saved: the device has no space left. The game keeps trying.");
            EXPECT_NE(m.CoinsOnDisk(), c.paid);
            EXPECT_TRUE(Saves::Save());  // the next safe point
        } else {
            EXPECT_EQ(m.window->SaveFailedText(), "");
        }
        EXPECT_EQ(m.CoinsOnDisk(), c.paid);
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
    EXPECT_EQ(Saves::State().Coins, 0);
    EXPECT_TRUE(m.window->RewardPanelShown());

    m.harness.StepSeconds(1.0f);  // the unit loads again
    m.Tap(m.window->RewardVideoButton(1));
    ASSERT_EQ(m.provider->shownPlacements.size(), 2u);
    m.provider->Complete();
    m.harness.Step();
    EXPECT_EQ(Saves::State().Coins, 450);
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
    EXPECT_EQ(Saves::State().Coins, 450);
    m.Tap(m.window->NoThanksButton());
    EXPECT_EQ(Saves::State().Coins, 480);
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
    EXPECT_EQ(Saves::State().Coins, 0) << "leaving without touching the reward pays nothing";

    m.harness.StepSeconds(5.2f);
    // A round's worth of play to report: a walk, a burst of fire, a stand.
    first->IsInvulnerable = true;
    first->PickUpLoot(LootType::Weapon_16);  // the respawn left the hands empty
    Input::SetAxis("Vertical", 1.0f);
    m.harness.StepSeconds(2.0f);
    Input::SetAxis("Vertical", 0.0f);
    PointerEvent fire;
    fire.id = 3;
    fire.position = m.hud->FireButton()->GetComponent<ui::RectTransform>()->ScreenRect().Center();
    fire.phase = PointerPhase::Down;
    Input::FeedPointer(fire);
    m.harness.StepSeconds(1.0f);
    fire.phase = PointerPhase::Up;
    Input::FeedPointer(fire);
    m.harness.StepSeconds(4.0f);
    m.hud->WallVisionOn = true;
    m.EndRound();
    EXPECT_EQ(m.window->TitleText(), "Round 2 Ended!");
    m.Tap(m.window->SideButton(1));
    EXPECT_EQ(m.window->SelectedType(), PlayerType::Nextbot);
    first->KillsInMatch = 7;
    first->DeathsInMatch = 2;
    const nlohmann::json before = MatchSummaryJson()["player"];
    ASSERT_GT(before.value("shots", 0), 0);
    ASSERT_GT(before.value("distance_m", 0.0f), 3.0f);
    ASSERT_GT(before.value("longest_still_s", 0.0f), 3.5f);
    m.Tap(m.window->RespawnButton());
    m.harness.Step();
    ASSERT_NE(Player::Instance(), nullptr);
    EXPECT_EQ(Player::Instance()->PlayerType(), PlayerType::Nextbot);
    // The report keeps the match's figures across the change of side.
    const nlohmann::json after = MatchSummaryJson()["player"];
    EXPECT_EQ(after["kills"], 7);
    EXPECT_EQ(after["deaths"], 2);
    EXPECT_EQ(after["shots"], before["shots"]);
    EXPECT_GE(after.value("distance_m", 0.0f), before.value("distance_m", 0.0f));
    EXPECT_GE(after.value("longest_still_s", 0.0f), before.value("longest_still_s", 0.0f));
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
    EXPECT_EQ(m.level->Book().Rounds().back().winner, RoundWinner::Humans);
    EXPECT_TRUE(m.window->PlayerTeamWins());
    EXPECT_EQ(m.window->RewardGoldText(), "+150");

    m.Tap(m.window->RespawnButton());
    m.harness.StepSeconds(2.0f);
    for (const auto& h : m.level->Humans) EXPECT_FALSE(h->IsDead());
    for (const auto& n : m.level->Nextbots) EXPECT_FALSE(n->IsDead());

    m.harness.StepSeconds(4.0f);
    keepAlive(2, 3);
    m.EndRound();
    EXPECT_EQ(m.level->Book().Rounds().back().winner, RoundWinner::Nextbots);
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

// After a death each side has its video respawn beside the plain one: a human comes
// back with a random gun, a nextbot with a random face. A video closed early leaves the
// player dead and the window up. While the window is up the health readout is hidden.
TEST(RoundEndWindow, VideoRespawnsGiveAGunOrAFace) {
    struct Case {
        PlayerType side;
        const char* placement;
    };
    for (const Case& c : {Case{PlayerType::Human, "RespawnPlayerWithWeapon"}, Case{PlayerType::Nextbot, "RespawnPlayerWithSkin"}}) {
        SCOPED_TRACE(c.placement);
        RoundEnd m(MapType::BigCity, c.side);
        ASSERT_NE(m.level, nullptr);
        EXPECT_NE(m.hud->HealthShown(), "");
        m.Die();
        ASSERT_TRUE(m.window->Opened());
        ASSERT_FALSE(m.window->RoundEndShown());
        const bool human = c.side == PlayerType::Human;
        EXPECT_EQ(RoundEnd::Shown(m.window->RespawnWithWeaponButton()), human);
        EXPECT_EQ(RoundEnd::Shown(m.window->RespawnWithSkinButton()), !human);
        EXPECT_FALSE(RoundEnd::Shown(m.window->ContinueTimerWaveButton()));
        EXPECT_TRUE(RoundEnd::Shown(m.window->RespawnButton()));
        EXPECT_EQ(m.hud->HealthShown(), "") << "the health readout gives way to the window";
        ui::Button* video = human ? m.window->RespawnWithWeaponButton() : m.window->RespawnWithSkinButton();
        // Marks that only the video's gift can clear: a last pickup that is no gun, the default face.
        Player::Instance()->PickUpLoot(LootType::InfinitySpeed);
        ASSERT_EQ(Player::Instance()->SkinId(), -1);

        m.Tap(video);
        ASSERT_EQ(m.provider->shownPlacements, std::vector<std::string>{c.placement});
        m.provider->Close();
        m.harness.Step();
        EXPECT_TRUE(m.window->Opened());
        EXPECT_TRUE(Player::Instance()->IsDead());

        m.harness.StepSeconds(1.0f);
        m.Tap(video);
        ASSERT_EQ(m.provider->shownPlacements.size(), 2u);
        m.provider->Complete();
        m.harness.Step();
        Player* p = Player::Instance();
        EXPECT_FALSE(m.window->Opened());
        EXPECT_FALSE(p->IsDead());
        EXPECT_NE(m.hud->HealthShown(), "");
        if (human) {
            const int gun = int(p->LastLootType());
            EXPECT_GE(gun, int(LootType::Weapon_1));
            EXPECT_LE(gun, int(LootType::Weapon_18));
            EXPECT_GT(p->WeaponId(), 0);
        } else {
            EXPECT_GE(p->SkinId(), 0);
            EXPECT_LT(p->SkinId(), 30);
        }
    }
}

// A super titan's round clock goes while the window is up; off mission maps there is no
// wave to continue, so the plain respawn brings the titan and its clock back.
TEST(RoundEndWindow, SuperTitanClockComesBackWithThePlainRespawn) {
    RoundEnd m(MapType::BigCity, PlayerType::SuperTitan);
    ASSERT_NE(m.level, nullptr);
    m.harness.Step();
    ASSERT_NE(m.hud->RoundTimerShown(), "");
    m.Die();
    ASSERT_TRUE(m.window->Opened());
    EXPECT_EQ(m.hud->RoundTimerShown(), "");
    EXPECT_FALSE(RoundEnd::Shown(m.window->ContinueTimerWaveButton()));
    EXPECT_FALSE(RoundEnd::Shown(m.window->RespawnWithWeaponButton()));
    EXPECT_FALSE(RoundEnd::Shown(m.window->RespawnWithSkinButton()));
    m.Tap(m.window->RespawnButton());
    EXPECT_FALSE(Player::Instance()->IsDead());
    EXPECT_NE(m.hud->RoundTimerShown(), "");
}

// The HUD's play-as-nextbot offer (never shown by the game itself): once its video is
// watched a new round starts at once with the player on the nextbot side.
TEST(RoundEndWindow, PlayAsNextbotStartsANewRoundOnTheNextbotSide) {
    RoundEnd m;
    ASSERT_NE(m.level, nullptr);
    EXPECT_FALSE(RoundEnd::Shown(m.hud->PlayAsNextbotButton()));
    m.Scores(4, 6, 2);
    m.hud->PlayAsNextbot();
    ASSERT_EQ(m.provider->shownPlacements, std::vector<std::string>{"PlayAsNextbot"});
    EXPECT_EQ(Player::Instance()->PlayerType(), PlayerType::Human) << "nothing before the video is watched";
    m.provider->Complete();
    m.harness.Step();
    ASSERT_NE(Player::Instance(), nullptr);
    EXPECT_EQ(Player::Instance()->PlayerType(), PlayerType::Nextbot);
    EXPECT_EQ(m.level->Nextbots[0]->PlayerInfo()->Score, 0);
    EXPECT_TRUE(m.hud->StartTimerActive());
    EXPECT_EQ(m.ui->GameStatus(), StatusOfGame::Game);
    EXPECT_FALSE(m.window->Opened());
}

// The next round starts with fresh pickups: what lay on the map goes and the map is
// stocked again (the Weapon_20 pickups stay where they are).
TEST(RoundEndWindow, NextRoundRestocksThePickups) {
    RoundEnd m;
    ASSERT_NE(m.level, nullptr);
    LootManager* loot = LootManager::Instance();
    ASSERT_NE(loot, nullptr);
    std::vector<Ref<Loot>> before;
    for (Loot* l : loot->AliveLoot())
        if (l->LootKind() != LootType::Weapon_20) before.emplace_back(l);
    ASSERT_FALSE(before.empty());
    m.EndRound();
    m.Tap(m.window->RespawnButton());
    int left = 0;
    for (const Ref<Loot>& l : before) left += l ? 1 : 0;
    EXPECT_EQ(left, 0);
    m.harness.StepSeconds(1.0f);
    EXPECT_FALSE(loot->Loots().empty());
}

// On a sandbox map a respawn first clears what the spawner put there: nextbots, cars and
// allies go, building pieces stay; the next clear is no longer free.
TEST(RoundEndWindow, RespawnOnASandboxMapClearsWhatWasSpawned) {
    RoundEnd m(MapType::Sandbox, PlayerType::Human);
    ASSERT_NE(m.level, nullptr);
    const Configuration& config = Configuration::Data();
    ASSERT_NE(m.level->Sandbox().SandboxSpawnNextbot(config.Nextbots()[3]), nullptr);
    ASSERT_NE(m.level->Sandbox().SandboxSpawnCar(config.Cars()[0]), nullptr);
    GameObject* piece = m.level->Sandbox().SandboxSpawnConstructObject(config.ConstructObjects()[0]);
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(m.level->Sandbox().SandboxSpawnAllies(config.Allies()[0].StoreId), nullptr);
    m.hud->FirstMapClear = true;
    // The nextbot would chase the player: it goes away at the respawn anyway.
    Player::Instance()->GetDamage(100000, nullptr);
    m.harness.StepSeconds(2.5f);
    ASSERT_TRUE(m.window->Opened());
    m.Tap(m.window->RespawnButton());
    m.harness.Step();
    EXPECT_TRUE(m.level->Nextbots.empty());
    EXPECT_TRUE(m.level->Allies.empty());
    ASSERT_EQ(m.level->Cars.size(), 1u);
    EXPECT_EQ(m.level->Cars[0].Get(), piece);
    EXPECT_FALSE(m.hud->FirstMapClear);
    EXPECT_FALSE(Player::Instance()->IsDead());
}

// The menu's gold counter follows the gold however it changes.
TEST(RoundEndWindow, GoldCounterFollowsTheGold) {
    RoundEnd m;
    MoneyHolder* gold = MoneyHolder::Create(m.ui->GetComponent<ui::RectTransform>());
    EXPECT_EQ(gold->Shown(), "0");
    Saves::State().Coins += 1234;
    m.harness.Step();
    EXPECT_EQ(gold->Shown(), UITools::ToMoneyFormat(1234));
}

// The report counts the player's deaths per round and times its lives: one ended by a death,
// the one still running given as cut short.
TEST(RoundEndWindow, TheReportGivesEachRoundsPlayerDeathsAndTheLives) {
    RoundEnd m;
    ASSERT_NE(m.level, nullptr);
    m.Die();
    m.EndRound();
    nlohmann::json report = MatchSummaryJson();
    EXPECT_EQ(report["rounds"][0]["player_deaths"], 1);
    EXPECT_EQ(report["rounds"][0]["player_kills"], 0);
    ASSERT_EQ(report["player"]["lives_died_s"].size(), 1u);
    // Alive from the match's start to the blow: the countdown, then the protection and a little.
    EXPECT_GT(report["player"]["lives_died_s"][0].get<float>(), Configuration::Data().PlayerNonDamageTime());

    m.Tap(m.window->RespawnButton());
    m.harness.StepSeconds(8.0f);
    m.EndRound();
    report = MatchSummaryJson();
    ASSERT_EQ(report["rounds"].size(), 2u);
    EXPECT_EQ(report["rounds"][1]["player_deaths"], 0);
    EXPECT_EQ(report["player"]["lives_died_s"].size(), 1u);
    ASSERT_FALSE(report["player"]["lives_cut_s"].empty());
    EXPECT_GE(report["player"]["lives_cut_s"].back().get<float>(), 7.0f);
}
