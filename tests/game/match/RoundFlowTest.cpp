// The round flow on real maps: the countdown that holds the nextbots and the
// touch damage, the round clock and the round's end by time or by wipe-out,
// respawns and their delays, kill accounting by the player's side, the kill
// volume, the mission wave texts and what the report says of the rounds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/ui/UI.h"
#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/data/Saves.h"
#include "game/match/MatchFixture.h"
#include "game/match/MatchSummary.h"
#include "game/match/RoundClock.h"
#include "game/player/Player.h"
#include "game/data/Actions.h"
#include "game/ui/Interface.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/RespawnWindow.h"

using namespace engine;
using namespace game;

namespace {

struct RoundMatch : MatchFixture {
    explicit RoundMatch(MapType map = MapType::BigCity, PlayerType side = PlayerType::Human) {
        Saves::State().PlayerScore = Saves::State().PlayerHumanKills = Saves::State().PlayerNextbotKills = 0;
        level = Start(map, side);
        player = Player::Instance();
        ui = Interface::Instance();
        hud = ui->Windows().Game.Get();
        respawn = ui->Windows().Respawn.Get();
        hud->Clock()->OnRoundStart.Subscribe([this] { ++roundStarts; });
    }
    /// What the loading screen does once the map is up: the HUD and the countdown.
    void StartRound() {
        hud->ShowPlayerHUD(true);
        hud->StartGame();
    }
    /// Through the countdown, then `seconds` more.
    void PastCountdown(float seconds = 0.1f) { harness.StepSeconds(5.0f + seconds); }
    Nextbot* Bot(int i) { return level->Nextbots[size_t(i)].Get(); }
    Human* H(int i) { return level->Humans[size_t(i)].Get(); }
    Collider& BodyOf(Nextbot* bot) { return *bot->GetGameObject()->Children()[0]->GetComponent<Collider>(); }
    StatusOfGame Status() const { return ui->GameStatus(); }

    Level* level = nullptr;
    Player* player = nullptr;
    Interface* ui = nullptr;
    GameWindow* hud = nullptr;
    RespawnWindow* respawn = nullptr;
    int roundStarts = 0;
};

}  // namespace

// The countdown shows 5 to 1 big in the middle; meanwhile nextbots stand and a touching
// nextbot does not hurt the human player. Then OnRoundStart comes once and the clock
// starts at 03:00.
TEST(RoundCountdown, HoldsNextbotsAndTouchDamageThenStartsTheClock) {
    RoundMatch m;
    ASSERT_NE(m.level, nullptr);
    m.StartRound();
    m.harness.Step();
    EXPECT_TRUE(m.hud->StartTimerActive());
    EXPECT_EQ(m.hud->StartTimerShown(), "5");
    EXPECT_EQ(m.hud->RoundTimerShown(), "") << "no clock during the countdown";
    m.harness.StepSeconds(3.0f);
    EXPECT_EQ(m.hud->StartTimerShown(), "2");
    EXPECT_FALSE(m.Bot(0)->ExpectedToMove());
    // Well past the protection time, a touch during the countdown still does nothing.
    m.player->OnTriggerEnter(m.BodyOf(m.Bot(0)));
    EXPECT_FLOAT_EQ(m.player->Health(), 100.0f);
    EXPECT_EQ(m.roundStarts, 0);

    m.harness.StepSeconds(2.0f);
    EXPECT_FALSE(m.hud->StartTimerActive());
    EXPECT_EQ(m.roundStarts, 1);
    EXPECT_EQ(m.hud->RoundTimerShown(), "03:00");
    m.hud->StartGame();
    m.harness.StepSeconds(6.0f);
    EXPECT_EQ(m.roundStarts, 1) << "StartGame while the clock runs starts no second countdown";
    EXPECT_FALSE(m.hud->StartTimerActive());
}

// On the nextbot side the player's touch kills no computer human during the countdown,
// nor does a computer nextbot's; once the clock runs, the player's touch does.
TEST(RoundCountdown, NoTouchKillsAComputerHumanDuringTheCountdown) {
    RoundMatch m(MapType::BigCity, PlayerType::Nextbot);
    ASSERT_NE(m.level, nullptr);
    ASSERT_GE(m.level->Humans.size(), 1u);
    Human* h = m.H(0);
    Collider* body = nullptr;
    for (Collider* c : h->GetGameObject()->GetComponentsInChildren<Collider>())
        if (c->GetGameObject()->CompareTag("Human")) body = c;
    ASSERT_NE(body, nullptr);
    m.StartRound();
    m.harness.StepSeconds(3.0f);
    ASSERT_TRUE(m.hud->StartTimerActive());
    const float health = h->Health();
    m.player->OnTriggerEnter(*body);
    h->GetDamage(100.0f, m.Bot(0));  // what a computer nextbot's touch does
    EXPECT_FLOAT_EQ(h->Health(), health);

    m.PastCountdown();
    ASSERT_FALSE(m.hud->StartTimerActive());
    m.player->OnTriggerEnter(*body);
    EXPECT_TRUE(h->IsDead());
}

// The clock reads 00:01 last; one second later the round is over: play stops, the HUD
// hides, the round-end window opens, the round is recorded and the state is saved. Hits
// after that change nothing.
TEST(RoundClock, EndsByTimeAndNothingIsCreditedAfterwards) {
    RoundMatch m;
    ASSERT_NE(m.level, nullptr);
    m.StartRound();
    m.PastCountdown(0.0f);
    const int roundTime = Configuration::Data().RoundTime();
    m.harness.StepSeconds(float(roundTime) - 0.5f);
    EXPECT_EQ(m.hud->RoundTimerShown(), "00:01");
    EXPECT_EQ(m.Status(), StatusOfGame::Game);
    const int savesBefore = Saves::SavesWritten();
    m.harness.StepSeconds(1.0f);
    EXPECT_EQ(m.Status(), StatusOfGame::RoundEnd);
    EXPECT_EQ(m.hud->RoundTimerShown(), "") << "the clock panel is hidden";
    EXPECT_FALSE(m.hud->PlayerHUDShown());
    ASSERT_TRUE(m.respawn->Opened());
    EXPECT_TRUE(m.respawn->RoundEndShown());
    EXPECT_TRUE(m.respawn->RespawnButton()->GetGameObject()->ActiveInHierarchy()) << "it starts the next round";
    EXPECT_EQ(Saves::SavesWritten(), savesBefore + 1) << "a round end is a safe point";
    ASSERT_EQ(m.level->Book().Rounds().size(), 1u);
    EXPECT_EQ(m.level->Book().Rounds()[0].reason, RoundEndReason::Time);
    EXPECT_NEAR(m.level->Book().Rounds()[0].durationS, float(roundTime), 0.1f);

    // The side with more kills this round wins; nextbots win ties.
    int humanKills = m.player->PlayerInfo()->Score, nextbotKills = 0;
    for (const auto& h : m.level->Humans) humanKills += h->PlayerInfo()->Score;
    for (const auto& n : m.level->Nextbots) nextbotKills += n->PlayerInfo()->Score;
    const nlohmann::json report = MatchSummaryJson();
    ASSERT_EQ(report["rounds"].size(), 1u);
    EXPECT_EQ(report["rounds"][0]["winner"], humanKills > nextbotKills ? "Humans" : "Nextbots");
    EXPECT_EQ(report["rounds"][0]["reason"], "time");
    EXPECT_EQ(report["rounds"][0]["gold_paid"], 0);

    const int botScore = m.Bot(1)->PlayerInfo()->Score, playerScore = Saves::State().PlayerScore;
    // Hits on participants that lived to the round's end (one may have fallen just before it).
    Nextbot* bot = nullptr;
    Human* human = nullptr;
    for (const auto& n : m.level->Nextbots)
        if (!bot && n.Get() != m.Bot(1) && !n->IsDead()) bot = n.Get();
    for (const auto& h : m.level->Humans)
        if (!human && !h->IsDead()) human = h.Get();
    ASSERT_TRUE(bot && human);
    bot->GetDamage(1000, m.player);
    human->GetDamage(1000, m.player);
    m.player->GetDamage(1000, m.Bot(1));
    EXPECT_FALSE(bot->IsDead());
    EXPECT_FALSE(human->IsDead());
    EXPECT_FALSE(m.player->IsDead());
    EXPECT_EQ(Saves::State().PlayerScore, playerScore);
    EXPECT_EQ(m.Bot(1)->PlayerInfo()->Score, botScore);
}

// Deathmatch as a human: the head count follows every death at once, and the last
// computer nextbot's death ends the round within a second, long before the clock.
TEST(RoundClock, DeathmatchEndsWhenTheNextbotsAreWipedOut) {
    RoundMatch m(MapType::Deathmatch, PlayerType::Human);
    ASSERT_NE(m.level, nullptr);
    m.StartRound();
    m.PastCountdown();
    const size_t bots = m.level->Nextbots.size(), humans = m.level->Humans.size();
    EXPECT_EQ(m.hud->DeathmatchNextbotsShown(), std::to_string(bots));
    EXPECT_EQ(m.hud->DeathmatchHumansShown(), std::to_string(humans + 1)) << "the player counts on its side";
    m.H(0)->GetDamage(100, m.Bot(0));
    EXPECT_EQ(m.hud->DeathmatchHumansShown(), std::to_string(humans));
    for (size_t i = 0; i + 1 < bots; ++i) m.Bot(int(i))->GetDamage(100, m.player);
    EXPECT_EQ(m.hud->DeathmatchNextbotsShown(), "1");
    m.harness.StepSeconds(2.0f);
    EXPECT_EQ(m.Status(), StatusOfGame::Game) << "one nextbot left: the round goes on";

    m.Bot(int(bots) - 1)->GetDamage(100, m.player);
    m.harness.StepSeconds(1.05f);
    EXPECT_EQ(m.Status(), StatusOfGame::RoundEnd);
    ASSERT_EQ(m.level->Book().Rounds().size(), 1u);
    EXPECT_EQ(m.level->Book().Rounds()[0].reason, RoundEndReason::Wipeout);
    EXPECT_EQ(m.level->Book().Rounds()[0].winner, RoundWinner::Humans);
    EXPECT_LT(m.level->Book().Rounds()[0].durationS, 5.0f);
    const nlohmann::json report = MatchSummaryJson();
    EXPECT_EQ(report["rounds"][0]["reason"], "wipeout");
    EXPECT_EQ(report["player"]["kills"], int(bots));
    EXPECT_EQ(report["player"]["score"], int(bots));
}

// A dead player waiting on the respawn window stands again when the round ends; during
// the round the window's RESPAWN brings it back.
TEST(RoundClock, RespawnWindowBringsThePlayerBack) {
    RoundMatch m;
    ASSERT_NE(m.level, nullptr);
    m.StartRound();
    m.PastCountdown(Configuration::Data().PlayerNonDamageTime() + 0.2f);
    m.player->GetDamage(1000, m.Bot(0));
    m.harness.StepSeconds(2.5f);
    ASSERT_TRUE(m.respawn->Opened());
    EXPECT_FALSE(m.respawn->RoundEndShown());
    EXPECT_EQ(m.respawn->TitleText(), "You was killed");
    EXPECT_FALSE(m.respawn->RewardPanelShown());
    EXPECT_FALSE(m.respawn->SidePanelShown());
    m.Tap(m.respawn->RespawnButton());
    EXPECT_FALSE(m.respawn->Opened());
    EXPECT_FLOAT_EQ(m.player->Health(), 100.0f);
    EXPECT_TRUE(m.hud->PlayerHUDShown());

    m.harness.StepSeconds(Configuration::Data().PlayerNonDamageTime() + 0.5f);
    m.player->GetDamage(1000, m.Bot(0));
    m.harness.StepSeconds(float(Configuration::Data().RoundTime()));
    EXPECT_EQ(m.Status(), StatusOfGame::RoundEnd);
    EXPECT_FLOAT_EQ(m.player->Health(), 100.0f);
    EXPECT_TRUE(m.respawn->RoundEndShown());
    EXPECT_EQ(MatchSummaryJson()["player"]["deaths"], 2);
}

// On an ordinary map a killed human is seen falling for 1 s, is gone, and is back after
// 1 + 5 s with 100 health and the same name and score. On the Deathmatch map the delay
// is 0.
TEST(Respawns, HumanAfterOnePlusFiveSecondsAndNoDelayOnDeathmatch) {
    {
        RoundMatch m;
        ASSERT_NE(m.level, nullptr);
        Human* h = m.H(0);
        h->PlayerInfo()->Score = 3;
        const GamePlayerInfoRef info = h->PlayerInfo();
        const Vector3 before = h->GetTransform()->Position();
        h->GetDamage(100, m.Bot(0));
        EXPECT_EQ(m.Bot(0)->PlayerInfo()->Score, 1);
        m.harness.StepSeconds(0.9f);
        EXPECT_TRUE(h->GetGameObject()->ActiveSelf()) << "the body stays a second";
        m.harness.StepSeconds(0.2f);
        EXPECT_FALSE(h->GetGameObject()->ActiveSelf());
        m.harness.StepSeconds(4.8f);
        EXPECT_FALSE(h->GetGameObject()->ActiveSelf());
        m.harness.StepSeconds(0.2f);
        ASSERT_TRUE(h->GetGameObject()->ActiveSelf());
        EXPECT_FLOAT_EQ(h->Health(), 100.0f);
        EXPECT_EQ(h->PlayerInfo(), info);
        EXPECT_EQ(h->PlayerInfo()->Score, 3);
        EXPECT_EQ(h->Nikname(), info->Name);
        EXPECT_GT(Vec3::Distance(h->GetTransform()->Position(), before), 0.01f);
        EXPECT_EQ(MatchSummaryJson()["humans"][0]["deaths"], 1);
    }
    {
        RoundMatch m(MapType::Deathmatch, PlayerType::Human);
        ASSERT_NE(m.level, nullptr);
        EXPECT_EQ(Level::RespawnDelay(), 0.0f);
        Human* h = m.H(0);
        Nextbot* bot = m.Bot(0);
        h->GetDamage(100, bot);
        bot->GetDamage(100, m.player);
        m.harness.StepSeconds(3.0f);
        EXPECT_TRUE(h->IsDead()) << "deathmatch deaths wait for the next round";
        EXPECT_TRUE(bot->IsDead());
        // What the next round does for every dead agent.
        m.level->RespawnNextbot(bot);
        m.level->RespawnHuman(*h);
        m.harness.Step();
        m.harness.Step();
        EXPECT_FALSE(bot->IsDead()) << "at once";
        EXPECT_TRUE(bot->GetGameObject()->ActiveSelf());
        m.harness.StepSeconds(1.05f);
        EXPECT_FALSE(h->IsDead()) << "a human after its second";
        EXPECT_TRUE(h->GetGameObject()->ActiveSelf());
    }
}

// The player's kill of a computer human pays score and rank experience by the player's
// side; only a nextbot's kill counts for the quest.
TEST(KillAccounting, ThePlayersSideDecidesTheRankAndTheQuest) {
    struct Case {
        PlayerType side;
        int humanKills, nextbotKills, quests;
    };
    for (const Case& c : {Case{PlayerType::Human, 2, 0, 0}, Case{PlayerType::Nextbot, 0, 2, 1}}) {
        SCOPED_TRACE(EnumName(c.side));
        RoundMatch m(MapType::BigCity, c.side);
        ASSERT_NE(m.level, nullptr);
        int quests = 0;
        Actions::Quests::OnTaskComplete = [&](QuestType kind, const std::any& value) {
            if (kind == QuestType::Kill && std::any_cast<PlayerType>(value) == PlayerType::Human) ++quests;
        };
        m.H(0)->GetDamage(100, m.player);
        m.H(0)->GetDamage(100, m.player);  // a dead human takes no second kill
        Actions::Quests::OnTaskComplete = nullptr;
        EXPECT_EQ(Saves::State().PlayerScore, 1);
        EXPECT_EQ(Saves::State().PlayerHumanKills, c.humanKills);
        EXPECT_EQ(Saves::State().PlayerNextbotKills, c.nextbotKills);
        EXPECT_EQ(quests, c.quests);
        EXPECT_EQ(m.player->PlayerInfo()->Score, 1);
        EXPECT_EQ(m.player->KillsInMatch, 1);
    }
}

// Falling into the volume under the map kills a human and the player at once, and
// nobody scores. A nextbot passing through is left alone.
TEST(KillAccounting, TheKillVolumeCreditsNobody) {
    RoundMatch m;
    ASSERT_NE(m.level, nullptr);
    m.harness.StepSeconds(Configuration::Data().PlayerNonDamageTime() + 0.1f);
    GameObject* volume = nullptr;
    for (Transform* t : m.level->GetTransform()->GetComponentsInChildren<Transform>(true))
        if (t->GetGameObject()->Name() == "KillVolume") volume = t->GetGameObject();
    ASSERT_NE(volume, nullptr);
    const Vector3 in = volume->GetTransform()->Position();
    auto dropInto = [&](Component* c) {
        auto* controller = c->GetComponent<CharacterController>();
        if (controller) controller->SetEnabled(false);
        c->GetTransform()->SetPosition(in);
        if (controller) controller->SetEnabled(true);
    };
    dropInto(m.H(0));
    dropInto(m.player);
    m.harness.StepSeconds(0.1f);
    EXPECT_TRUE(m.H(0)->IsDead());
    EXPECT_TRUE(m.player->IsDead());
    // The nextbot comes in after them: standing where they fell, its touch could take them
    // first (and be credited with a kill of its own).
    m.Bot(0)->ForceMoveToPoint(in);
    m.harness.StepSeconds(0.1f);
    EXPECT_FALSE(m.Bot(0)->IsDead());
    int scores = m.player->PlayerInfo()->Score;
    for (const auto& n : m.level->Nextbots) scores += n->PlayerInfo()->Score;
    for (const auto& h : m.level->Humans) scores += h->PlayerInfo()->Score;
    EXPECT_EQ(scores, 0);
    EXPECT_EQ(Saves::State().PlayerScore, 0);
}

// Mission and sandbox maps: the countdown runs but no round clock follows on a mission
// map; a sandbox map has no countdown at all. The wave clock and its texts as the
// mission controller drives them.
TEST(RoundCountdown, MissionAndSandboxMapsAndTheWaveClock) {
    {
        RoundMatch m(MapType::Sandbox);
        ASSERT_NE(m.level, nullptr);
        m.StartRound();
        m.harness.Step();
        EXPECT_FALSE(m.hud->StartTimerActive());
        m.harness.StepSeconds(8.0f);
        EXPECT_EQ(m.hud->RoundTimerShown(), "");
        EXPECT_EQ(m.roundStarts, 0);
    }
    RoundMatch m(MapType::BigCity_Mission);
    ASSERT_NE(m.level, nullptr);
    m.StartRound();
    m.player->IsInvulnerable = true;  // the first wave comes for the player meanwhile
    m.harness.Step();
    EXPECT_TRUE(m.hud->StartTimerActive());
    m.PastCountdown(2.0f);
    EXPECT_EQ(m.roundStarts, 1);
    EXPECT_EQ(m.hud->RoundTimerShown(), "") << "missions run their own clocks";
    EXPECT_EQ(m.Status(), StatusOfGame::Game);

    bool ended = false;
    m.hud->StartMissionWaveTimer(125, 1, [&] { ended = true; });
    m.harness.Step();
    EXPECT_EQ(m.hud->RoundTimerShown(), "02:05");
    EXPECT_EQ(m.hud->WaveTextShown(), "Wave 2");
    m.harness.StepSeconds(10.0f);
    const std::string shown = m.hud->RoundTimerShown();
    m.hud->PauseMissionTimer(true);
    m.harness.StepSeconds(5.0f);
    EXPECT_EQ(m.hud->RoundTimerShown(), shown) << "a paused clock keeps its value";
    m.hud->PauseMissionTimer(false);
    m.harness.StepSeconds(116.0f);
    EXPECT_TRUE(ended);
    EXPECT_FLOAT_EQ(m.hud->WaveProgressShown(), 124.0f / 125.0f);

    m.hud->SetWaveEnemiesCount(3, -1);
    EXPECT_EQ(m.hud->WaveEnemiesShown(), "3");
    m.hud->SetWaveEnemiesCount(3, 10);
    EXPECT_EQ(m.hud->WaveEnemiesShown(), "3/10");
    m.hud->HideAllTimers();
    EXPECT_EQ(m.hud->WaveTextShown(), "");
    EXPECT_EQ(m.hud->RoundTimerShown(), "");
}

// A player of the nextbot side runs with the pack on an ordinary map: a computer nextbot
// beside it does not take it for prey, so it lives through the round.
TEST(RoundClock, NextbotSidePlayerIsNotHuntedByItsOwnSide) {
    RoundMatch m(MapType::Deathmatch, PlayerType::Nextbot);
    ASSERT_NE(m.level, nullptr);
    m.StartRound();
    m.PastCountdown(1.0f);
    for (const auto& h : m.level->Humans) h->GetGameObject()->SetActive(false);
    m.Bot(0)->ForceMoveToPoint(m.player->GetTransform()->Position() + Vector3(1.5f, 0, 0));
    m.harness.StepSeconds(3.0f);
    EXPECT_NE(m.Bot(0)->Target(), static_cast<IPlayer*>(m.player));
    EXPECT_FALSE(m.player->IsDead());
}

// The report lists the run's error lines, the first ones only and each cut short, with the
// count of them all.
TEST(MatchReport, ListsTheErrorLinesCappedWithTheirCount) {
    RoundMatch m;
    ASSERT_NE(m.level, nullptr);
    Log::ResetErrors();
    nlohmann::json report = MatchSummaryJson();
    ASSERT_TRUE(report["errors"].is_array());
    EXPECT_TRUE(report["errors"].empty());
    EXPECT_EQ(report["errors_count"], 0);

    Log::SetQuiet(true);
    Log::Info("an ordinary line");
    Log::Error("Map resource is missing: Maps/Map_Nowhere");
    Log::Error(std::string(5000, 'x'));
    for (int i = 0; i < 200; ++i) Log::Errorf("repeated every frame: {0}", i);
    Log::SetQuiet(false);
    report = MatchSummaryJson();
    ASSERT_EQ(report["errors"].size(), Log::kErrorLinesKept);
    EXPECT_EQ(report["errors"][0], "Map resource is missing: Maps/Map_Nowhere");
    EXPECT_EQ(report["errors"][1].get<std::string>().size(), Log::kErrorLineLength);
    EXPECT_EQ(report["errors"][2], "repeated every frame: 0");
    EXPECT_EQ(report["errors_count"], 202);
    Log::ResetErrors();
}

// An error line with bytes that are not UTF-8 (a damaged file's quoted) or cut inside a
// character still gives a report that can be written: those bytes read as "?".
TEST(MatchReport, ErrorLinesThatAreNotUtf8StillWrite) {
    RoundMatch m;
    ASSERT_NE(m.level, nullptr);
    Log::ResetErrors();
    Log::SetQuiet(true);
    Log::Error("bad byte \x97 in a quoted token");
    Log::Error(std::string(Log::kErrorLineLength - 1, 'x') + "\xE2\x80\x94 cut inside the dash");
    Log::Error("caf\xC3\xA9 stays as it is");
    Log::SetQuiet(false);
    const nlohmann::json report = MatchSummaryJson();
    EXPECT_NO_THROW((void)report.dump());
    ASSERT_EQ(report["errors"].size(), 3u);
    EXPECT_EQ(report["errors"][0], "bad byte ? in a quoted token");
    EXPECT_EQ(report["errors"][1], std::string(Log::kErrorLineLength - 1, 'x') + "?");
    EXPECT_EQ(report["errors"][2], "caf\xC3\xA9 stays as it is");
    Log::ResetErrors();
}
