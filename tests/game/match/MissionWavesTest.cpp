// Mission maps as a player meets them: the waves of the mission settings in
// turn (counted waves end on their last kill, timed waves keep their population
// until their clock runs out, the clock's pause), the wave bar and the kill
// counter, the mission-complete window after the last wave, the respawn window
// after a death (Restart the mission, or Continue it by video), the fail window
// that no flow opens; and the spectating window of a dead deathmatch player with
// its offer and its choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/ui/UI.h"
#include "game/agents/AttackTrigger.h"
#include "game/agents/Nextbot.h"
#include "game/data/Analytics.h"
#include "game/data/DataDir.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/Saves.h"
#include "game/match/MatchFixture.h"
#include "game/match/MatchSummary.h"
#include "game/player/Player.h"
#include "game/services/AdManager.h"
#include "game/services/ScriptedAdProvider.h"
#include "game/ui/Interface.h"
#include "game/ui/match/CompleteWindow.h"
#include "game/ui/match/FailWindow.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/RespawnWindow.h"
#include "game/ui/match/SpectatingWindow.h"
#include "game/ui/match/WavesFillBar.h"
#include "game/ui/menu/MenuWindow.h"

using namespace engine;
using namespace game;
using game::testing::ScriptedAdProvider;

namespace {

void Place(Component* c, const Vector3& p) {
    auto* controller = c->GetComponent<CharacterController>();
    if (controller) controller->SetEnabled(false);
    c->GetTransform()->SetPosition(p);
    if (controller) controller->SetEnabled(true);
}

struct MissionMatch : MatchFixture {
    explicit MissionMatch(MapType map = MapType::Lloydminster_Mission, PlayerType side = PlayerType::Human) {
        SetDataDir(harness.DataDir());
        PlayerPrefs::Reset();
        Saves::EnsureLoaded();
        Saves::State().Coins = 0;
        ads = GameObject::Create("Ads")->AddComponent<AdManager>();
        auto p = std::make_unique<ScriptedAdProvider>();
        provider = p.get();
        ads->SetProvider(std::move(p));
        level = Start(map, side);
        ui = Interface::Instance();
        hud = ui->Windows().Game.Get();
        hud->ShowPlayerHUD(true);
        hud->StartGame();
        harness.Step();
    }
    ~MissionMatch() {
        PlayerPrefs::Reset();
        SetDataDir("");
    }
    Level* CurrentLevel() const { return Map::Instance() ? Map::Instance()->CurrentLevel() : nullptr; }
    /// Runs `steps` with the player protected (a nextbot may stand right beside the spawn),
    /// then takes the protection away.
    template <typename F>
    void Protected(F&& steps) {
        Player::Instance()->IsInvulnerable = true;
        steps();
        Player::Instance()->IsInvulnerable = false;
    }
    /// Through the countdown and the player's protection after it.
    void PastCountdown() { harness.StepSeconds(5.2f + Configuration::Data().PlayerNonDamageTime()); }
    /// Kills one living wave nextbot as the player's shot would.
    void Kill(Nextbot* bot) {
        ASSERT_NE(bot, nullptr);
        bot->GetDamage(100000.0f, Player::Instance());
    }
    std::vector<Nextbot*> Living() const {
        std::vector<Nextbot*> out;
        for (const Ref<Nextbot>& n : CurrentLevel()->Nextbots)
            if (Nextbot* b = n.Get(); b && !b->IsDead()) out.push_back(b);
        return out;
    }
    /// Clears the current counted wave and lets the next one be prepared.
    void ClearWave() {
        for (Nextbot* b : Living()) Kill(b);
        harness.Step();
        harness.Step();
    }
    nlohmann::json Waves() const { return MatchSummaryJson().value("waves", nlohmann::json()); }

    AdManager* ads = nullptr;
    ScriptedAdProvider* provider = nullptr;
    Level* level = nullptr;
    Interface* ui = nullptr;
    GameWindow* hud = nullptr;
};

}  // namespace

// The first counted wave: its four nextbots stand through the countdown, then
// "Wave 1" shows and they move. It ends on its fourth kill only; the kill counter and
// the bar's segment follow the kills. The next wave takes its three kinds from the
// list, one each, and its counter reads 0/3.
TEST(MissionWaves, CountedWaveEndsOnItsLastKillAndTheNextTakesItsList) {
    MissionMatch m;
    ASSERT_NE(m.level, nullptr);
    ASSERT_EQ(m.level->Waves().WavesCount(), 6);
    ASSERT_EQ(m.Living().size(), 4u);
    EXPECT_EQ(m.hud->WaveEnemiesShown(), "0/4");
    WavesFillBar* bar = m.hud->WaveBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->Shown());
    ASSERT_EQ(bar->Count(), 6);

    const Vector3 before = m.Living()[0]->GetTransform()->Position();
    m.harness.StepSeconds(3.0f);
    EXPECT_TRUE(m.hud->StartTimerActive());
    EXPECT_LT(Vec3::Distance(before, m.Living()[0]->GetTransform()->Position()), 0.05f) << "held by the countdown";
    EXPECT_EQ(m.hud->WaveTextShown(), "");
    m.harness.StepSeconds(2.2f);
    EXPECT_EQ(m.hud->WaveTextShown(), "Wave 1");
    EXPECT_EQ(m.hud->RoundTimerShown(), "") << "a counted wave has no clock";

    for (int k = 0; k < 3; ++k) {
        m.Kill(m.Living()[0]);
        m.harness.Step();
    }
    m.harness.StepSeconds(0.5f);
    EXPECT_EQ(m.level->Waves().SurvivedWaves(), 0) << "one nextbot still lives";
    EXPECT_EQ(m.hud->WaveEnemiesShown(), "3/4");
    EXPECT_FLOAT_EQ(bar->Element(0)->wayToWaveImage->Fill(), 0.75f);

    m.Kill(m.Living()[0]);
    m.harness.Step();
    m.harness.Step();
    EXPECT_EQ(m.level->Waves().SurvivedWaves(), 1);
    EXPECT_FLOAT_EQ(bar->Element(0)->wayToWaveImage->Fill(), 1.0f) << "the passed wave's segment is full";
    EXPECT_FLOAT_EQ(bar->Element(1)->wayToWaveImage->Fill(), 0.0f);
    std::multiset<int> kinds;
    for (Nextbot* b : m.Living()) kinds.insert(b->Info().StoreId);
    EXPECT_EQ(kinds, (std::multiset<int>{2, 3, 4}));
    EXPECT_EQ(m.hud->WaveEnemiesShown(), "0/3");
    EXPECT_EQ(m.hud->WaveTextShown(), "Wave 2");
    EXPECT_EQ(m.Waves().value("reached", 0), 2);
}

// The wave bar: one element per wave, the first current and pulsing, the last without a
// segment after it; an unknown icon state is refused and changes nothing.
TEST(MissionWaves, WaveBarElements) {
    MissionMatch m;
    ASSERT_NE(m.level, nullptr);
    WavesFillBar* bar = m.hud->WaveBar();
    ASSERT_EQ(bar->Count(), 6);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(bar->Element(i)->ProgressShown()) << i;
    EXPECT_FALSE(bar->Element(5)->ProgressShown()) << "no segment after the last wave";
    EXPECT_NE(bar->Element(0)->_waveIcon->GetComponent<SizeWave>(), nullptr);
    EXPECT_EQ(bar->Element(1)->_waveIcon->GetComponent<SizeWave>(), nullptr);
    EXPECT_EQ(bar->Element(5)->Picture(), "Textures/UI/Wave_Boss") << "the configured icon of the boss wave";

    WaveImage* first = bar->Element(0);
    const std::string shown = first->Picture();
    EXPECT_FALSE(first->SetIcon(WaveState(9)));
    EXPECT_EQ(first->Picture(), shown);
    EXPECT_TRUE(first->SetIcon(WaveState::Finish));
    EXPECT_FALSE(first->ProgressShown()) << "a finished wave has no segment";

    // Re-initialised (a restart): the old elements go, the counts are the new ones.
    bar->Init(3, {"", "", ""}, {1.0f, 1.0f, 1.4f});
    m.harness.Step();
    EXPECT_EQ(bar->Count(), 3);
    EXPECT_FALSE(bar->Element(2)->ProgressShown());
    EXPECT_EQ(bar->Element(0)->Picture(), "Textures/Waves/Wave_Normal") << "no icon set: the state's picture";
}

// A timed wave keeps its population: a killed nextbot is replaced within a frame. Its
// clock stops while paused; when it runs out every nextbot of the wave vanishes at once
// and the next wave is prepared.
TEST(MissionWaves, TimedWaveRefillsUntilItsClockEndsAndThePauseHoldsIt) {
    MissionMatch m;
    ASSERT_NE(m.level, nullptr);
    // Before the protection ends: a first-wave nextbot may stand right beside the spawn.
    Player::Instance()->IsInvulnerable = true;  // the wave's nextbots run at the player
    WavesFillBar* bar = m.hud->WaveBar();
    const Vector3 iconAtRest = bar->Element(2)->_waveIcon->GetTransform()->LocalScale();
    m.PastCountdown();
    m.ClearWave();
    m.ClearWave();
    ASSERT_EQ(m.level->Waves().SurvivedWaves(), 2);
    m.harness.Step();
    ASSERT_EQ(m.Living().size(), 5u) << "the timed wave's population";
    EXPECT_EQ(m.hud->RoundTimerShown(), "00:45");
    EXPECT_EQ(m.hud->WaveTextShown(), "Wave 3");
    EXPECT_EQ(m.hud->WaveEnemiesShown(), "0") << "a timed wave counts its kills with no total";
    EXPECT_NE(bar->Element(2)->_waveIcon->GetComponent<SizeWave>(), nullptr) << "the current wave pulses";

    m.Kill(m.Living()[0]);
    m.harness.Step();
    m.harness.Step();
    EXPECT_EQ(m.Living().size(), 5u) << "a new one came at once";
    EXPECT_EQ(m.hud->WaveEnemiesShown(), "1");
    EXPECT_EQ(m.level->Waves().SurvivedWaves(), 2);

    m.harness.StepSeconds(20.0f);
    m.hud->PauseMissionTimer(true);
    const std::string frozen = m.hud->RoundTimerShown();
    m.harness.StepSeconds(30.0f);
    EXPECT_EQ(m.hud->RoundTimerShown(), frozen);
    EXPECT_EQ(m.level->Waves().SurvivedWaves(), 2) << "a paused clock does not end the wave";
    m.hud->PauseMissionTimer(false);

    std::vector<Ref<Nextbot>> wave;
    for (Nextbot* b : m.Living()) wave.emplace_back(b);
    m.harness.StepSeconds(23.0f);
    EXPECT_EQ(m.level->Waves().SurvivedWaves(), 2) << "45 s of running clock are not over yet";
    m.harness.StepSeconds(3.0f);
    m.harness.Step();
    EXPECT_EQ(m.level->Waves().SurvivedWaves(), 3);
    for (const Ref<Nextbot>& n : wave) EXPECT_FALSE(n) << "the timed wave's nextbots are gone";
    EXPECT_EQ(m.Living().size(), 6u) << "the counted fourth wave";
    EXPECT_EQ(m.hud->WaveEnemiesShown(), "0/6");
    // Its nextbots carry the wave's health, over the variants' own.
    for (Nextbot* b : m.Living()) EXPECT_FLOAT_EQ(b->MaxHealth(), 180.0f);
    m.harness.StepSeconds(0.5f);
    EXPECT_EQ(bar->Element(2)->_waveIcon->GetComponent<SizeWave>(), nullptr);
    EXPECT_EQ(bar->Element(2)->_waveIcon->GetTransform()->LocalScale(), iconAtRest)
        << "the passed wave's icon is back to its size";
    // The fifth wave is timed again: its counter is its own, not the fourth wave's total.
    m.ClearWave();
    ASSERT_EQ(m.level->Waves().SurvivedWaves(), 4);
    EXPECT_EQ(m.hud->WaveEnemiesShown(), "0");
}

// After the last wave: the status is RoundEnd at once (agents stop), the wave bar and
// the counter go, the complete window appears a second later with its title, and the
// mission's gold is paid and saved once. MENU leaves the match.
TEST(MissionWaves, LastWaveOpensTheCompleteWindowASecondLater) {
    MissionMatch m;
    ASSERT_NE(m.level, nullptr);
    Player::Instance()->IsInvulnerable = true;  // through the timed waves, from the start
    m.PastCountdown();
    CompleteWindow* complete = m.ui->Windows().Complete.Get();
    ASSERT_NE(complete, nullptr);
    for (int guard = 0; guard < 20 && !complete->Opened(); ++guard) {
        if (m.level->Waves().WaveMaxEnemies() >= 0 && m.hud->RoundTimerShown().empty()) m.ClearWave();
        else m.harness.StepSeconds(61.0f);  // a timed wave runs out
    }
    ASSERT_TRUE(complete->Opened());
    EXPECT_EQ(m.ui->GameStatus(), StatusOfGame::RoundEnd);
    EXPECT_FALSE(complete->GetGameObject()->ActiveSelf()) << "shown a second later";
    EXPECT_FALSE(m.hud->WaveBar()->Shown());
    EXPECT_EQ(m.hud->WaveEnemiesShown(), "");
    EXPECT_EQ(Saves::State().Coins, CompleteWindow::MissionReward());
    m.harness.StepSeconds(1.1f);
    EXPECT_TRUE(complete->GetGameObject()->ActiveSelf());
    EXPECT_EQ(complete->TitleText(), "Mission completed!");
    EXPECT_EQ(complete->WavesText(), "Waves cleared: 6/6");
    complete->Show();
    EXPECT_EQ(Saves::State().Coins, CompleteWindow::MissionReward()) << "paid once";
    const nlohmann::json waves = m.Waves();
    EXPECT_EQ(waves.value("outcome", ""), "complete");
    EXPECT_EQ(waves.value("reached", 0), 6);
    ASSERT_FALSE(m.level->Book().Rounds().empty());
    EXPECT_EQ(m.level->Book().Rounds().back().goldPaid, CompleteWindow::MissionReward());
    // Play has ended: standing at the complete window is not standing still in the match.
    const float still = MatchSummaryJson()["player"].value("longest_still_s", 0.0f);
    m.harness.StepSeconds(15.0f);
    EXPECT_EQ(MatchSummaryJson()["player"].value("longest_still_s", 0.0f), still);

    m.Tap(complete->MenuButton());
    EXPECT_FALSE(complete->Opened());
    EXPECT_TRUE(m.ui->Windows().Menu->Opened());
}

// A death opens the respawn window, never the fail window. On a mission map its buttons
// read Restart and Continue beside the waves survived; elsewhere both read Respawn and
// there are no waves to count.
TEST(MissionWaves, DeathOpensTheRespawnWindowWithTheMapsCaptions) {
    struct Case {
        MapType map;
        const char* plain;
        const char* weapon;
        const char* survived;
    };
    for (const Case& c : {Case{MapType::Lloydminster_Mission, "Restart", "Continue", "Survived waves: 1/6"},
                          Case{MapType::BigCity, "Respawn", "Respawn", ""}}) {
        SCOPED_TRACE(EnumName(c.map));
        MissionMatch m(c.map);
        ASSERT_NE(m.level, nullptr);
        m.Protected([&] {
            m.PastCountdown();
            if (IsMissionMap(c.map)) m.ClearWave();
        });
        Player::Instance()->GetDamage(1000.0f, nullptr);
        m.harness.StepSeconds(2.2f);
        RespawnWindow* respawn = m.ui->Windows().Respawn.Get();
        ASSERT_TRUE(respawn->Opened());
        EXPECT_FALSE(m.ui->Windows().Fail->Opened());
        EXPECT_EQ(respawn->TitleText(), "You was killed");
        EXPECT_EQ(respawn->RespawnCaption(), c.plain);
        EXPECT_EQ(respawn->RespawnWithWeaponCaption(), c.weapon);
        EXPECT_EQ(respawn->SurvivedWavesText(), c.survived);
        EXPECT_EQ(m.ui->GameStatus(), StatusOfGame::Game) << "the match is not over while the player chooses";
    }
}

// Restart loses the attempt: the report counts it, and the mission loads again from its
// first wave (the level start is reported, the loading screen shows); the old level's
// countdown handler does not run.
TEST(MissionWaves, RestartAfterADeathLoadsTheMissionAgain) {
    MissionMatch m;
    ASSERT_NE(m.level, nullptr);
    m.Protected([&] {
        m.PastCountdown();
        m.ClearWave();
    });
    Player::Instance()->GetDamage(1000.0f, nullptr);
    m.harness.StepSeconds(2.2f);
    RespawnWindow* respawn = m.ui->Windows().Respawn.Get();
    ASSERT_TRUE(respawn->Opened());
    nlohmann::json waves = m.Waves();
    EXPECT_EQ(waves.value("outcome", ""), "running") << "nothing is lost before the player chooses";
    const int fails = waves.value("fails", -1);
    const int continues = waves.value("continues", -1);

    int starts = 0;
    const EventToken token = Analytics::OnLevelStart.Subscribe([&](int map, PlayerType side) {
        EXPECT_EQ(map, int(MapType::Lloydminster_Mission));
        EXPECT_EQ(side, PlayerType::Human);
        ++starts;
    });
    m.Tap(respawn->RespawnButton());
    Analytics::OnLevelStart.Unsubscribe(token);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(respawn->Opened());
    m.harness.StepSeconds(0.5f);
    Level* fresh = m.CurrentLevel();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, m.level);
    EXPECT_EQ(fresh->Waves().SurvivedWaves(), 0);
    EXPECT_FALSE(Player::Instance()->IsDead());
    waves = m.Waves();
    EXPECT_EQ(waves.value("outcome", ""), "running");
    EXPECT_EQ(waves.value("fails", -1), fails + 1);
    EXPECT_EQ(waves.value("continues", -1), continues);
    EXPECT_GE(waves.value("best_reached", 0), 2);
    // The loading screen starts the round; the countdown's end reaches only the new level.
    m.hud->ShowPlayerHUD(true);
    m.hud->StartGame();
    m.harness.StepSeconds(5.2f);
    EXPECT_EQ(m.hud->WaveTextShown(), "Wave 1");
    EXPECT_EQ(m.Living().size(), 4u);
}

// Continue: the video brings the player back on the same map in the same attempt, the
// waves kept; the mission goes on from the wave it stood at. A video closed early
// leaves the window as it was.
TEST(MissionWaves, ContinueRespawnsInPlaceAndTheWavesGoOn) {
    MissionMatch m;
    ASSERT_NE(m.level, nullptr);
    m.Protected([&] {
        m.PastCountdown();
        m.ClearWave();
    });
    Player::Instance()->GetDamage(1000.0f, nullptr);
    m.harness.StepSeconds(2.2f);
    RespawnWindow* respawn = m.ui->Windows().Respawn.Get();
    ASSERT_TRUE(respawn->Opened());
    const int fails = MissionWaves::MissionFails;
    const int continues = MissionWaves::MissionContinues;

    m.Tap(respawn->RespawnWithWeaponButton());
    ASSERT_FALSE(m.provider->shownPlacements.empty());
    EXPECT_EQ(m.provider->shownPlacements.back(), "RespawnPlayerWithWeapon");
    m.provider->Close();
    m.harness.Step();
    EXPECT_TRUE(respawn->Opened()) << "closed early: still dead";
    EXPECT_TRUE(Player::Instance()->IsDead());

    m.Tap(respawn->RespawnWithWeaponButton());
    m.provider->Complete();
    m.harness.Step();
    EXPECT_FALSE(respawn->Opened());
    EXPECT_FALSE(Player::Instance()->IsDead());
    EXPECT_EQ(m.CurrentLevel(), m.level) << "the map is not loaded again";
    EXPECT_EQ(m.level->Waves().SurvivedWaves(), 1);
    EXPECT_EQ(m.level->Waves().CurrentMissionOutcome(), MissionWaves::MissionOutcome::Running);
    EXPECT_EQ(m.hud->WaveTextShown(), "Wave 2");
    const nlohmann::json waves = m.Waves();
    EXPECT_EQ(waves.value("fails", -1), fails);
    EXPECT_EQ(waves.value("continues", -1), continues + 1);

    m.ClearWave();
    EXPECT_EQ(m.level->Waves().SurvivedWaves(), 2) << "the mission goes on";
}

// A round end on a mission map: "Mission completed!", no way back into the mission (no
// Restart, Continue or face video), the reward of a win, and MENU.
TEST(MissionWaves, RoundEndOnAMissionMapOffersOnlyTheRewardAndMenu) {
    MissionMatch m;
    ASSERT_NE(m.level, nullptr);
    m.PastCountdown();
    RespawnWindow* respawn = m.ui->Windows().Respawn.Get();
    respawn->Show(true);
    ASSERT_TRUE(respawn->Opened());
    EXPECT_EQ(respawn->TitleText(), "Mission completed!");
    for (ui::Button* b : {respawn->RespawnButton(), respawn->RespawnWithWeaponButton(), respawn->RespawnWithSkinButton()})
        EXPECT_FALSE(b->GetGameObject()->ActiveSelf()) << b->GetGameObject()->Name();
    EXPECT_FALSE(respawn->SidePanelShown());
    EXPECT_TRUE(respawn->RewardPanelShown());
    EXPECT_EQ(respawn->RewardGold(), Configuration::Formulas::GetWinReward());
    EXPECT_TRUE(respawn->MenuButton()->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(m.level->CurrentRound, 1) << "a mission has no rounds to count";
}

// The fail window is an end screen no flow opens; opened by hand it still ends the
// attempt: the waves stop, the survived waves are named, RESTART loads the mission again.
TEST(MissionWaves, FailWindowStillEndsTheAttemptAndRestarts) {
    MissionMatch m;
    ASSERT_NE(m.level, nullptr);
    Player::Instance()->IsInvulnerable = true;
    m.PastCountdown();
    m.ClearWave();
    FailWindow* fail = m.ui->Windows().Fail.Get();
    fail->Show();
    ASSERT_TRUE(fail->Opened());
    EXPECT_EQ(m.ui->GameStatus(), StatusOfGame::RoundEnd);
    EXPECT_EQ(fail->SurvivedWavesText(), "Survived waves: 1/6");
    EXPECT_EQ(m.Waves().value("outcome", ""), "failed");
    ASSERT_FALSE(m.level->Book().Rounds().empty());
    EXPECT_EQ(m.level->Book().Rounds().back().reason, RoundEndReason::Mission);
    m.ClearWave();
    EXPECT_EQ(m.level->Waves().SurvivedWaves(), 1) << "a lost mission's waves no longer advance";

    m.Tap(fail->RestartButton());
    m.harness.StepSeconds(0.5f);
    Level* fresh = m.CurrentLevel();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, m.level);
    EXPECT_FALSE(fail->Opened());
    EXPECT_EQ(fresh->Waves().CurrentMissionOutcome(), MissionWaves::MissionOutcome::Running);
}

// Deathmatch: a dead player spectates from the overview camera. The video respawn is
// offered for exactly 5 s; then NEW ROUND and MENU appear. NEW ROUND brings the player
// back in a new round and the overview camera goes.
TEST(Spectating, OfferThenNewRound) {
    MissionMatch m(MapType::Deathmatch);
    ASSERT_NE(m.level, nullptr);
    m.PastCountdown();
    SpectatingWindow* window = m.ui->Windows().Spectating.Get();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(m.level->SpectatingCamera(), nullptr);
    Player::Instance()->GetDamage(1000.0f, nullptr);
    m.harness.StepSeconds(2.1f);
    ASSERT_TRUE(window->Opened());
    EXPECT_FALSE(m.ui->Windows().Respawn->Opened());
    EXPECT_TRUE(m.level->SpectatingCamera()->ActiveSelf());
    EXPECT_TRUE(SpectatingWindow::Shown(window->RespawnAdButton()));
    EXPECT_FALSE(SpectatingWindow::Shown(window->StartNewRoundButton()));
    EXPECT_FALSE(SpectatingWindow::Shown(window->MenuButton()));

    m.harness.StepSeconds(4.8f);
    EXPECT_TRUE(SpectatingWindow::Shown(window->RespawnAdButton())) << "the offer lasts 5 s";
    EXPECT_FALSE(SpectatingWindow::Shown(window->StartNewRoundButton()));
    EXPECT_GT(window->OfferLeft(), 0.0f);
    m.harness.StepSeconds(0.3f);
    EXPECT_FALSE(SpectatingWindow::Shown(window->RespawnAdButton()));
    EXPECT_TRUE(SpectatingWindow::Shown(window->StartNewRoundButton()));
    EXPECT_TRUE(SpectatingWindow::Shown(window->MenuButton()));

    const int round = m.level->CurrentRound;
    m.Tap(window->StartNewRoundButton());
    EXPECT_FALSE(window->Opened());
    EXPECT_FALSE(m.level->SpectatingCamera()->ActiveSelf());
    EXPECT_FALSE(Player::Instance()->IsDead());
    EXPECT_TRUE(m.hud->StartTimerActive()) << "a new round's countdown";
    EXPECT_EQ(m.level->CurrentRound, round) << "no round-end window came between";
}

// The video respawn: an unfinished video changes nothing; a watched one brings the
// player back in the same round. A round end that comes first wins over spectating.
TEST(Spectating, VideoRespawnAndRoundEndFirst) {
    MissionMatch m(MapType::Deathmatch);
    ASSERT_NE(m.level, nullptr);
    m.PastCountdown();
    SpectatingWindow* window = m.ui->Windows().Spectating.Get();
    Player::Instance()->GetDamage(1000.0f, nullptr);
    m.harness.StepSeconds(2.1f);
    ASSERT_TRUE(window->Opened());
    m.Tap(window->RespawnAdButton());
    ASSERT_FALSE(m.provider->shownPlacements.empty());
    EXPECT_EQ(m.provider->shownPlacements.back(), "DeathmatchRespawn");
    m.provider->Close();
    m.harness.Step();
    EXPECT_TRUE(window->Opened()) << "closed early: no respawn";
    EXPECT_TRUE(Player::Instance()->IsDead());
    m.Tap(window->RespawnAdButton());
    m.provider->Complete();
    m.harness.Step();
    EXPECT_FALSE(window->Opened());
    EXPECT_FALSE(Player::Instance()->IsDead());
    EXPECT_FALSE(m.level->SpectatingCamera()->ActiveSelf());
    EXPECT_FALSE(m.hud->StartTimerActive()) << "the same round goes on";

    // The round ends while the player spectates: the round-end window closes the view.
    m.harness.StepSeconds(Configuration::Data().PlayerNonDamageTime() + 0.2f);
    Player::Instance()->GetDamage(1000.0f, nullptr);
    m.harness.StepSeconds(2.1f);
    ASSERT_TRUE(window->Opened());
    m.hud->EndRound(RoundEndReason::Time);
    EXPECT_FALSE(window->Opened());
    EXPECT_FALSE(m.level->SpectatingCamera()->ActiveSelf());
    window->Show();
    EXPECT_FALSE(window->Opened()) << "ignored while the round-end window is open";
}

// The giant boss toilet of the city mission walks on the navigation mesh baked for
// giants, and mission nextbots show their health bars.
TEST(MissionWaves, GiantBossUsesTheGiantMeshAndHealthBarsShow) {
    MissionMatch m(MapType::BigCity_Mission);
    ASSERT_NE(m.level, nullptr);
    Player::Instance()->IsInvulnerable = true;
    m.PastCountdown();
    for (Nextbot* b : m.Living()) {
        Transform* bar = b->GetTransform()->Find("HealthBar");
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->GetGameObject()->ActiveSelf()) << "the mission shows health bars";
        EXPECT_EQ(b->AgentTypeIndex, -1) << "a standard toilet walks the level's mesh";
    }
    for (int guard = 0; guard < 10 && m.level->Waves().SurvivedWaves() < 4; ++guard) {
        if (m.hud->RoundTimerShown().empty()) m.ClearWave();
        else m.harness.StepSeconds(41.0f);
    }
    ASSERT_EQ(m.level->Waves().SurvivedWaves(), 4);
    m.harness.Step();
    ASSERT_EQ(m.Living().size(), 1u);
    Nextbot* boss = m.Living()[0];
    EXPECT_FLOAT_EQ(boss->MaxHealth(), 2000.0f);
    int giant = -1;
    for (int i = 0; i < NavMesh::GetSettingsCount(); ++i)
        if (NavMesh::GetSettingsByIndex(i).name == "Giant") giant = i;
    ASSERT_GE(giant, 0) << "the mission map bakes a giant mesh";
    EXPECT_EQ(boss->AgentTypeIndex, giant);
    NavMeshAgent* agent = boss->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->agentTypeID, NavMesh::GetSettingsByIndex(giant).agentTypeID);
    m.harness.Step();
    EXPECT_TRUE(agent->isOnNavMesh()) << "placed on the giants' streets, not left idle beside them";
}

// A giant boss reaches as far as its body is big: once its wave is released it walks up
// to the player and its strike lands, on the titan's mission as on the human's. (At the
// reach of a standard toilet it stood beside the player and never struck.)
TEST(MissionWaves, GiantBossStrikesThePlayerWithinItsScaledReach) {
    struct Case {
        MapType map;
        PlayerType side;
        float size;
    };
    for (const Case& k : {Case{MapType::BigCity_Mission, PlayerType::SuperTitan, 2.8f},
                          Case{MapType::Lloydminster_Mission, PlayerType::Human, 2.5f}}) {
        SCOPED_TRACE(EnumName(k.map));
        MissionMatch m(k.map, k.side);
        ASSERT_NE(m.level, nullptr);
        Player* player = Player::Instance();
        ASSERT_EQ(player->PlayerType(), k.side);
        player->IsInvulnerable = true;
        m.PastCountdown();
        for (int guard = 0; guard < 10 && m.level->Waves().SurvivedWaves() < m.level->Waves().WavesCount() - 1; ++guard) {
            if (m.hud->RoundTimerShown().empty()) m.ClearWave();
            else m.harness.StepSeconds(61.0f);
        }
        ASSERT_EQ(m.level->Waves().SurvivedWaves(), m.level->Waves().WavesCount() - 1);
        m.harness.Step();
        ASSERT_EQ(m.Living().size(), 1u);
        Nextbot* boss = m.Living()[0];
        EXPECT_FLOAT_EQ(boss->GetTransform()->LocalScale().x, k.size);
        EXPECT_NEAR(boss->StartFightDistance(), 1.6f * k.size, 1e-4f);

        // The player stands still just outside the boss's scaled reach: it closes in and strikes.
        Vector3 away = player->GetTransform()->Position() - boss->GetTransform()->Position();
        away.y = 0;
        away = Vec3::Normalized(away);
        const float stand = boss->StartFightDistance() + 1.0f;
        Place(player, boss->GetTransform()->Position() + away * stand);
        player->IsInvulnerable = false;
        float struckFrom = -1.0f;
        for (int frame = 0; frame < 8 * 60 && struckFrom < 0.0f; ++frame) {
            m.harness.Step();
            if (player->Health() < 100.0f)
                struckFrom = Vec3::Distance(boss->GetTransform()->Position(), player->GetTransform()->Position());
        }
        ASSERT_GT(struckFrom, 0.0f) << "struck within 8 s";
        EXPECT_FLOAT_EQ(player->Health(), 100.0f - AttackTrigger::Damage);
        EXPECT_GT(struckFrom, 1.6f) << "from beyond a standard toilet's reach";
        EXPECT_LT(struckFrom, boss->StartFightDistance() + 1.0f);
    }
}

// The titan starts, and comes back (Continue), where the giants' streets run: never inside
// the wall of a building that the standard mesh, baked for smaller bodies, reaches.
TEST(MissionWaves, TheTitanRespawnsClearOfTheWalls) {
    MissionMatch m(MapType::BigCity_Mission, PlayerType::SuperTitan);
    Player* p = Player::Instance();
    ASSERT_EQ(p->PlayerType(), PlayerType::SuperTitan);
    const float radius = p->GetComponent<CharacterController>()->Radius();
    int inWalls = 0;
    // The mission's spawn first, then a hundred comebacks.
    for (int i = 0; i <= 100; ++i) {
        if (i > 0) p->Respawn();
        m.harness.Step();
        const Vector3 at = p->GetTransform()->Position();
        for (float height : {2.0f, 5.0f})
            if (!Physics::OverlapSphere(at + Vector3(0, height, 0), radius, 1 << 0, QueryTriggerInteraction::Ignore).empty()) {
                ++inWalls;
                ADD_FAILURE() << "in a wall at " << at.x << ", " << at.z;
                break;
            }
    }
    EXPECT_EQ(inWalls, 0);
}
