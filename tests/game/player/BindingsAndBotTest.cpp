// The desktop bindings and the autoplay bot, on a real match: both go through the
// player's own input path (joystick axes, look area, the HUD's calls).
#include <string_view>

#include <gtest/gtest.h>

#include "../match/MatchFixture.h"
#include "engine/platform/Input.h"
#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/match/Loot.h"
#include "game/match/LootManager.h"
#include "game/tools/NavMeshTools.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/player/ServiceLocator.h"
#include "game/services/AdManager.h"
#include "game/ui/Interface.h"
#include "game/shell/Map.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/PauseWindow.h"
#include "game/ui/menu/MenuWindow.h"

namespace {
using namespace engine;
using namespace game;

struct HumanMatch : MatchFixture {
    HumanMatch() {
        Input::Reset();
        StartDirectMatch(MapType::Backrooms, PlayerType::Human);
        if (MenuWindow* menu = Interface::Instance()->Windows().Menu.Get()) menu->SelectedWeapon = LootType::Weapon_4;
        harness.Step();
        player = Player::Instance();
    }
    ~HumanMatch() { Input::Reset(); }
    Player* player = nullptr;
};

TEST(PlayerBindings, KeysWalkRunFireAndReload) {
    HumanMatch m;
    ASSERT_NE(m.player, nullptr);
    Character* c = m.player->CharacterCore();
    EXPECT_EQ(ServiceLocator::Current().GameMode().GetPlayerCharacter(), c) << "registered when enabled";
    Input::FeedKey(KeyCode::W, true);
    m.harness.Step();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.6f, 1e-5f) << "walking keys give 60 %";
    EXPECT_FALSE(c->IsRunning());
    Input::FeedKey(KeyCode::LeftShift, true);
    m.harness.Step();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.0f, 1e-5f);
    EXPECT_TRUE(c->IsRunning());
    Input::BeginFrame();
    Input::FeedKey(KeyCode::W, false);
    Input::FeedKey(KeyCode::LeftShift, false);
    m.harness.Step();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f) << "releasing the keys stops";

    // The start weapon arrives half a second after the HUD opens.
    m.harness.StepSeconds(2.0f);
    ASSERT_EQ(c->CurrentWeaponId(), 4);
    Weapon* w = c->GetEquippedWeapon();
    const int shots = w->ShotsCreated();
    Input::FeedKey(KeyCode::Mouse0, true);
    m.harness.StepSeconds(0.5f);
    EXPECT_TRUE(c->Firing());
    EXPECT_GT(w->ShotsCreated(), shots);
    Input::BeginFrame();
    Input::FeedKey(KeyCode::Mouse0, false);
    m.harness.Step();
    EXPECT_FALSE(c->Firing());
    m.harness.StepSeconds(0.2f);
    Input::BeginFrame();
    Input::FeedKey(KeyCode::R, true);
    m.harness.Step();
    EXPECT_TRUE(c->IsReloading());
}

TEST(AutoplayBot, WalksAimsFiresAndReloadsThroughThePlayersInputs) {
    HumanMatch m;
    ASSERT_NE(m.player, nullptr);
    auto& bot = m.harness.GetScene().System<AutoplayBot>();
    // The nextbots hunt on this map: the bot's walk through its phases is what is looked at.
    m.player->IsInvulnerable = true;
    Character* c = m.player->CharacterCore();
    const Vector3 start = m.player->GetTransform()->Position();
    bool aimed = false, reloaded = false, moved = false;
    int shots = 0;
    for (int frame = 0; frame < 60 * 14; ++frame) {
        m.harness.Step();
        shots = c->shotsInMatch;  // every gun's (a pickup on the way may swap the rifle)
        aimed |= c->IsAiming();
        reloaded |= c->IsReloading();
        moved |= glm::distance(m.player->GetTransform()->Position(), start) > 2.0f;
    }
    EXPECT_EQ(bot.CurrentPhase(), AutoplayBot::Phase::Roam);
    EXPECT_TRUE(moved);
    // A lost focus pauses the match; the bot taps Resume like a player.
    m.harness.GetEngine().Focus(false);
    m.harness.StepFrames(10);
    EXPECT_FALSE(Interface::Instance()->Windows().Pause->Opened());
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(aimed);
    EXPECT_GT(shots, 0);
    EXPECT_TRUE(reloaded);
}

// Back from a death the bot stands with empty hands: in deathmatch after the spectating
// window's video respawn, on an open ordinary map after the respawn
// window with nextbots in sight. Each time its thumb takes the joystick again and it walks
// to a gun and fires it (with nothing in its hands it runs rather than "fights").
TEST(AutoplayBot, BackFromADeathItFindsAGunAndFiresAgain) {
    for (MapType map : {MapType::Deathmatch, MapType::DeDust2}) {
        SCOPED_TRACE(EnumName(map));
        MatchFixture m;
        Input::Reset();
        GameObject::Create("Ads")->AddComponent<AdManager>();
        StartDirectMatch(map, PlayerType::Human);
        if (MenuWindow* menu = Interface::Instance()->Windows().Menu.Get()) menu->SelectedWeapon = LootType::Weapon_4;
        m.harness.Step();
        m.harness.GetScene().System<AutoplayBot>();
        Player* p = Player::Instance();
        ASSERT_NE(p, nullptr);
        m.harness.StepSeconds(12.0f);
        int emptyHanded = 0;
        for (int death = 1; death <= 2; ++death) {
            SCOPED_TRACE(death);
            p->IsInvulnerable = false;
            p->GetDamage(100000, nullptr);
            ASSERT_TRUE(p->IsDead());
            for (int i = 0; i < 60 * 40 && p->IsDead(); ++i) m.harness.Step();
            ASSERT_FALSE(p->IsDead()) << "the bot came back";
            // On an ordinary map every other respawn is the video's, with a random gun.
            if (map != MapType::Deathmatch && p->WeaponId() > 0) continue;
            EXPECT_EQ(p->WeaponId(), 0) << "with empty hands";
            ++emptyHanded;
            p->IsInvulnerable = true;
            const int shots = p->CharacterCore()->shotsInMatch;
            const Vector3 spawn = p->GetTransform()->Position();
            m.harness.StepSeconds(45.0f);
            EXPECT_GT(glm::distance(p->GetTransform()->Position(), spawn), 3.0f) << "it walked off";
            EXPECT_GT(p->WeaponId(), 0) << "it picked up a gun";
            EXPECT_GT(p->CharacterCore()->shotsInMatch, shots) << "and fired it";
        }
        EXPECT_GE(emptyHanded, 1) << "a plain respawn came";
        Input::Reset();
    }
}

// The bot goes for what it lacks, not for whatever lies about: on an emptied map a nextbot takes
// the speed boost and the wings, a human the jump pickup, each put 15-20 m off. With fuel, a
// human that runs from a nextbot holds JUMP (the jetpack burns) and buys ARMOR.
TEST(AutoplayBot, GoesForThePickupsItLacksAndJumpsOnTheRun) {
    struct Case { PlayerType side; std::vector<LootType> kinds; };
    for (const Case& k : {Case{PlayerType::Nextbot, {LootType::InfinitySpeed, LootType::Wings}},
                          Case{PlayerType::Human, {LootType::Jump}}}) {
        SCOPED_TRACE(EnumName(k.side));
        MatchFixture m;
        Input::Reset();
        GameObject::Create("Ads")->AddComponent<AdManager>();
        Level* level = m.Start(MapType::BigCity, k.side);
        ASSERT_NE(level, nullptr);
        if (MenuWindow* menu = Interface::Instance()->Windows().Menu.Get()) menu->SelectedWeapon = LootType::Weapon_4;
        m.harness.GetScene().System<AutoplayBot>();
        Player* p = Player::Instance();
        ASSERT_NE(p, nullptr);
        // Nobody to chase or run from, and no pickups but the ones laid here.
        for (const Ref<Human>& h : level->Humans) h->GetGameObject()->SetActive(false);
        for (const Ref<Nextbot>& n : level->Nextbots) n->GetGameObject()->SetActive(false);
        m.harness.StepSeconds(6.0f);
        LootManager* loot = LootManager::Instance();
        ASSERT_NE(loot, nullptr);
        loot->ForceClear();
        m.harness.StepSeconds(0.2f);
        loot->StopAllRoutines();
        for (Loot* l : loot->AliveLoot()) m.harness.GetScene().Destroy(l->GetGameObject());
        ASSERT_TRUE(p->GetGameObject()->ActiveInHierarchy());
        const Vector3 here = p->GetTransform()->Position();
        float a = 0.0f;
        for (LootType kind : k.kinds) {
            Vector3 at = NavMeshTools::RandomPoint(here + Vector3(std::sin(a), 0, std::cos(a)) * 17.0f, 2.0f, "Loot");
            ASSERT_NE(loot->SpawnLoot(kind, at), nullptr);
            a += 2.5f;
        }
        auto taken = [&] {
            const bool fuel = p->JumpTime > 0.0f;
            return k.side == PlayerType::Nextbot ? fuel && p->InfinitySpeed : fuel;
        };
        for (int i = 0; i < 60 * 40 && !taken(); ++i) m.harness.Step();
        EXPECT_TRUE(taken()) << "it went for them";
        if (k.side == PlayerType::Human && taken()) {
            const float fuel = p->JumpTime;
            p->IsInvulnerable = true;
            Nextbot* bot = level->Nextbots[0].Get();
            bot->GetGameObject()->SetActive(true);
            bot->ForceMoveToPoint(NavMeshTools::RandomPoint(p->GetTransform()->Position() + Vector3(5, 0, 0), 1.0f, "Loot"));
            bool armour = false;
            for (int i = 0; i < 60 * 10; ++i) {
                m.harness.Step();
                armour = armour || Interface::Instance()->Windows().Game->ArmorTimerShown();
            }
            EXPECT_LT(p->JumpTime, fuel) << "the jetpack burned: JUMP was held";
            EXPECT_TRUE(armour);
        }
        Input::Reset();
    }
}

// The bot plays each side only as the HUD lets a player: it fires by holding FIRE, aims by
// the AIM button, takes the add-ammo reward only where AMMO shows, and in the mazes it keeps
// going (a path that brings no progress for two seconds is given up).
TEST(AutoplayBot, PlaysEachSideThroughItsHudAndKeepsMovingInMazes) {
    struct Case { MapType map; PlayerType side; };
    for (const Case& k : {Case{MapType::Backrooms, PlayerType::Nextbot}, Case{MapType::Labyrinth, PlayerType::Nextbot},
                          Case{MapType::Labyrinth, PlayerType::SuperTitan}, Case{MapType::Hotel, PlayerType::Human}}) {
        SCOPED_TRACE(EnumName(k.map) + " " + EnumName(k.side));
        MatchFixture m;
        Input::Reset();
        StartDirectMatch(k.map, k.side);
        if (MenuWindow* menu = Interface::Instance()->Windows().Menu.Get()) menu->SelectedWeapon = LootType::Weapon_4;
        m.harness.Step();
        auto& bot = m.harness.GetScene().System<AutoplayBot>();
        Player* p = Player::Instance();
        ASSERT_NE(p, nullptr);
        GameWindow* hud = Interface::Instance()->Windows().Game.Get();
        Character* c = p->CharacterCore();
        bool aimed = false, fireHeld = false, ammoShown = false;
        const float seconds = 60.0f;
        for (int frame = 0; frame < int(60 * seconds); ++frame) {
            m.harness.Step();
            aimed |= c->HoldingButtonAim;
            fireHeld |= hud->FireHeld();
            ammoShown |= hud->AddAmmoButtonShown();
        }
        const bool human = k.side == PlayerType::Human;
        EXPECT_EQ(aimed, human) << "only the human has an AIM button";
        EXPECT_EQ(fireHeld, k.side != PlayerType::Nextbot) << "firing is a thumb on FIRE";
        EXPECT_EQ(ammoShown, human) << "the add-ammo reward is the human side's";
        if (k.side == PlayerType::Nextbot) {
            EXPECT_LT(p->Travel().LongestStillSeconds(), seconds * 0.1f) << "stood still too long";
            EXPECT_GT(p->Travel().DistanceMetres(), 120.0f);
        }
        Input::Reset();
        (void)bot;
    }
}

// On the titan's mission the bot plays the titan as a player would: it turns to the toilets
// it can see from the camera high behind the giant's head and fires its launcher from
// there, and the first wave ends by its rockets.
TEST(AutoplayBot, EndsTheTitansFirstWaveWithItsLauncher) {
    MatchFixture m;
    Input::Reset();
    StartDirectMatch(MapType::BigCity_Mission, PlayerType::SuperTitan);
    m.harness.Step();
    GameWindow* hud = Interface::Instance()->Windows().Game.Get();
    hud->ShowPlayerHUD(true);
    hud->StartGame();
    auto& bot = m.harness.GetScene().System<AutoplayBot>();
    Player* p = Player::Instance();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->PlayerType(), PlayerType::SuperTitan);
    Level* level = Map::Instance()->CurrentLevel();
    ASSERT_NE(level, nullptr);
    for (int frame = 0; frame < 60 * 150 && level->Waves().SurvivedWaves() < 1; ++frame) m.harness.Step();
    EXPECT_GE(level->Waves().SurvivedWaves(), 1) << level->Waves().WaveKilledEnemies() << " toilets of the first wave down";
    EXPECT_GE(p->KillsInMatch, 1);
    Input::Reset();
    (void)bot;
}

// The human's mission without invulnerability: the bot clears the two counted waves and lives
// through the timed third, the toilets' rush, within a few attempts (it used to stand its ground,
// backing straight off, and was cornered there on six tries in seven).
TEST(AutoplayBot, LivesThroughTheHumansTimedWaveWithoutInvulnerability) {
    MatchFixture m;
    Input::Reset();
    // A short fixed match: this seed's third wave brings the fast toilets early.
    Random::InitState(2);
    StartDirectMatch(MapType::Lloydminster_Mission, PlayerType::Human);
    if (MenuWindow* menu = Interface::Instance()->Windows().Menu.Get()) menu->SelectedWeapon = LootType::Weapon_4;
    m.harness.Step();
    GameWindow* hud = Interface::Instance()->Windows().Game.Get();
    hud->ShowPlayerHUD(true);
    hud->StartGame();
    m.harness.GetScene().System<AutoplayBot>();
    ASSERT_FALSE(Player::DebugInvulnerable());
    const size_t logBefore = MissionWaves::WaveLog.size() - 1;
    auto passed = [&](int wave) {
        for (size_t i = logBefore; i < MissionWaves::WaveLog.size(); ++i)
            if (MissionWaves::WaveLog[i].wave == wave && std::string_view(MissionWaves::WaveLog[i].result) == "passed") return true;
        return false;
    };
    for (int frame = 0; frame < 60 * 300 && !passed(3); ++frame) m.harness.Step();
    std::string played;
    for (size_t i = logBefore; i < MissionWaves::WaveLog.size(); ++i)
        played += Format(" {0}:{1}", MissionWaves::WaveLog[i].wave, MissionWaves::WaveLog[i].result);
    ASSERT_TRUE(passed(3)) << "waves played:" << played;
    EXPECT_LE(MissionWaves::WaveLog.back().attempt - MissionWaves::WaveLog[logBefore].attempt, 2) << "attempts:" << played;
    Input::Reset();
}
}  // namespace
