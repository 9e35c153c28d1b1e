#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

#include "engine/physics/Physics.h"
#include "engine/ui/UI.h"
#include "game/agents/Human.h"
#include "game/agents/SimpleWeapon.h"
#include "game/data/Actions.h"
#include "game/match/MapBuilder.h"
#include "game/match/Loot.h"
#include "game/match/LootManager.h"
#include "game/match/MatchSummary.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/services/AdManager.h"
#include "game/match/MatchFixture.h"
#include "../services/ScriptedAdProvider.h"

using namespace engine;
using namespace game;

namespace {

int AliveIn(const LootManager::LootList& list) {
    int n = 0;
    for (const auto& r : list)
        if (r.Get() && !r->GetGameObject()->IsDestroying()) ++n;
    return n;
}

/// The first computer human still alive.
Human* SomeHuman(Level& level) {
    for (const auto& h : level.Humans)
        if (h.Get() && !h->IsDead()) return h.Get();
    return nullptr;
}

struct Counts {
    int loots, shotguns, launchers, wings, weapons20;
};

struct StockCase {
    MapType map;
    PlayerType side;
    Counts expected;
};

}  // namespace

class LootStock : public ::testing::TestWithParam<StockCase> {};

// Each side and map keeps its generators' lists topped up to their counts, and
// every pickup is the generated model of what it gives.
TEST_P(LootStock, GeneratorsFillTheirLists) {
    const StockCase& c = GetParam();
    MatchFixture f;
    ASSERT_NE(f.Start(c.map, c.side), nullptr);
    f.harness.StepFrames(90);
    LootManager* manager = LootManager::Instance();
    ASSERT_NE(manager, nullptr);
    // Humans walk over pickups while the lists fill: what is listed is what the generators keep.
    EXPECT_EQ(int(manager->Loots().size()), c.expected.loots);
    EXPECT_EQ(int(manager->Shotguns().size()), c.expected.shotguns);
    EXPECT_EQ(int(manager->Launchers().size()), c.expected.launchers);
    EXPECT_EQ(int(manager->Wings().size()), c.expected.wings);
    EXPECT_EQ(int(manager->Weapons20().size()), c.expected.weapons20);
    for (Loot* loot : manager->AliveLoot()) {
        EXPECT_EQ(loot->GetGameObject()->Name(), "Loot_" + EnumName(loot->LootKind()));
        auto* renderer = loot->GetGameObject()->GetComponentInChildren<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_NE(renderer->mesh, nullptr);
        EXPECT_EQ(loot->IsAdPickup(), IsAdLootKind(loot->LootKind()));
        // A paid pickup says so in the world; the others carry no label.
        auto* label = loot->GetGameObject()->GetComponentInChildren<engine::ui::WorldText>(true);
        EXPECT_EQ(label != nullptr, loot->IsAdPickup());
        if (label) {
            ASSERT_NE(label->Label(), nullptr);
            EXPECT_EQ(label->Label()->GetText(), "VIDEO");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, LootStock,
                         ::testing::Values(StockCase{MapType::Labyrinth, PlayerType::Human, {14, 6, 8, 0, 5}},
                                         StockCase{MapType::BigCity, PlayerType::Human, {14, 4, 5, 0, 0}},
                                         StockCase{MapType::BigCity, PlayerType::Nextbot, {30, 0, 0, 10, 0}},
                                         StockCase{MapType::BigCity, PlayerType::SuperTitan, {0, 0, 0, 0, 0}}),
                         [](const ::testing::TestParamInfo<StockCase>& i) {
                             return EnumName(i.param.map) + "_" + EnumName(i.param.side);
                         });

// A human walking into a shotgun takes it and a new one fills the slot; a taken
// launcher stays listed, so its slot is not filled again this round.
TEST(Loot, TakenShotgunIsReplacedTakenLauncherIsNot) {
    MatchFixture f;
    Level* level = f.Start(MapType::BigCity, PlayerType::Human);
    ASSERT_NE(level, nullptr);
    f.harness.StepFrames(60);
    LootManager* manager = LootManager::Instance();
    ASSERT_EQ(int(manager->Shotguns().size()), 4);
    Human* human = SomeHuman(*level);
    ASSERT_NE(human, nullptr);

    Ref<Loot> shotgun = manager->Shotguns()[0];
    human->ForceMoveToPoint(shotgun->GetTransform()->Position());
    f.harness.StepFrames(3);
    EXPECT_FALSE(shotgun.Get() && !shotgun->GetGameObject()->IsDestroying()) << "the shotgun was not taken";
    f.harness.StepFrames(5);
    EXPECT_EQ(AliveIn(manager->Shotguns()), 4);

    const int launchersAlive = AliveIn(manager->Launchers());
    Ref<Loot> launcher;
    for (const auto& r : manager->Launchers())
        if (r.Get() && !r->IsAdPickup()) launcher = r;
    ASSERT_TRUE(launcher.Get());
    human->ForceMoveToPoint(launcher->GetTransform()->Position());
    f.harness.StepFrames(8);
    EXPECT_FALSE(launcher.Get());
    EXPECT_EQ(int(manager->Launchers().size()), 5);
    EXPECT_LT(AliveIn(manager->Launchers()), launchersAlive);
    EXPECT_GE(LootManager::TakenByWho().humans, 2);
}

// Computer humans take the pickups they walk into: jetpack fuel and their four weapons.
TEST(Loot, ComputerHumansTakeWeaponsAndJetpackFuel) {
    MatchFixture f;
    Level* level = f.Start(MapType::BigCity, PlayerType::Human);
    ASSERT_NE(level, nullptr);
    f.harness.StepFrames(2);
    LootManager* manager = LootManager::Instance();
    for (LootType kind : {LootType::Jump, LootType::Weapon_3, LootType::Weapon_4, LootType::Weapon_1}) {
        SCOPED_TRACE(EnumName(kind));
        Human* human = SomeHuman(*level);
        ASSERT_NE(human, nullptr);
        Ref<Loot> loot = manager->SpawnLoot(kind, human->GetTransform()->Position());
        ASSERT_TRUE(loot.Get());
        f.harness.StepFrames(3);
        EXPECT_FALSE(loot.Get());
        if (kind == LootType::Jump) {
            EXPECT_GT(human->JumpTime(), 0.0f);
        } else {
            ASSERT_NE(human->CurrentWeapon(), nullptr);
            EXPECT_EQ(human->CurrentWeapon()->WeaponType(), kind);
        }
    }
    // What was taken shows in the match report.
    const nlohmann::json summary = MatchSummaryJson();
    EXPECT_GE(summary["pickups"].value("Jump", 0), 1);
    EXPECT_GE(summary["pickups"].value("Weapon_3", 0), 1);
    EXPECT_GE(summary["pickups_by"]["humans"].get<int>(), 4);
    EXPECT_GE(summary["pickups_by_kind"]["humans"].value("Jump", 0), 1) << "by who, per kind";
    EXPECT_EQ(summary["pickups_by_kind"]["player"].value("Jump", 0), 0);
}

// The weapon-pickup quest counts the player's own pickups only, and a nextbot player
// walks over the humans' guns and jetpack fuel: it takes only its speed and wings.
TEST(Loot, OnlyThePlayersOwnPickupsCountAndANextbotTakesOnlyWhatItUses) {
    std::vector<int> quest;
    const Actions::Quests::Handler before = Actions::Quests::OnTaskComplete;
    Actions::Quests::OnTaskComplete = [&quest](QuestType kind, const std::any& value) {
        if (kind == QuestType::PickUpWeapon) quest.push_back(std::any_cast<int>(value));
    };
    for (PlayerType side : {PlayerType::Human, PlayerType::Nextbot}) {
        SCOPED_TRACE(EnumName(side));
        quest.clear();
        MatchFixture f;
        Level* level = f.Start(MapType::BigCity, side);
        ASSERT_NE(level, nullptr);
        f.harness.StepSeconds(1.0f);
        LootManager* manager = LootManager::Instance();
        Player* player = Player::Instance();
        Human* human = SomeHuman(*level);
        ASSERT_NE(human, nullptr);
        Ref<Loot> theirs = manager->SpawnLoot(LootType::Weapon_4, human->GetTransform()->Position());
        f.harness.StepFrames(3);
        EXPECT_FALSE(theirs.Get()) << "the computer human took it";
        EXPECT_TRUE(quest.empty()) << "a computer human's pickup is not the player's";
        for (LootType kind : {LootType::Weapon_3, LootType::Weapon_1, LootType::Jump}) {
            SCOPED_TRACE(EnumName(kind));
            quest.clear();
            Ref<Loot> mine = manager->SpawnLoot(kind, player->GetTransform()->Position());
            f.harness.StepFrames(3);
            const bool human = side == PlayerType::Human;
            EXPECT_EQ(!mine.Get(), human) << "taken by a human player only";
            EXPECT_EQ(player->LastLootType() == kind, human && kind != LootType::Jump);
            EXPECT_EQ(quest, human ? std::vector<int>{int(kind)} : std::vector<int>{});
            if (Loot* l = mine.Get()) {
                manager->RemoveLoot(l);
                Destroy(l->GetGameObject());
            }
            f.harness.Step();
        }
    }
    Actions::Quests::OnTaskComplete = before;
}

// No pickup is placed where a no-pickup volume (layer 21) lies under the point.
TEST(Loot, NothingSpawnsInsideNoPickupVolumes) {
    MatchFixture f;
    ASSERT_NE(f.Start(MapType::BigCity, PlayerType::Human), nullptr);
    LootManager* manager = LootManager::Instance();
    // A thin slab under the whole map: every downward ray from over a point crosses it
    // (a ray that starts inside a volume does not see it, so the slab stays low).
    GameObject* cover = GameObject::Create("NoLootEverywhere");
    cover->GetTransform()->SetPosition({0, -4.5f, 0});
    auto* box = cover->AddComponent<BoxCollider>();
    box->SetSize({4000, 1, 4000});
    box->SetIsTrigger(true);
    cover->SetLayer(NoLootLayer);
    manager->ForceClear();
    f.harness.StepFrames(60);
    EXPECT_TRUE(manager->AliveLoot().empty());
    EXPECT_TRUE(manager->Loots().empty());
    EXPECT_TRUE(manager->Shotguns().empty());

    // Without the cover the stock comes back after the restart.
    engine::Destroy(cover);
    manager->ForceClear();
    f.harness.StepFrames(60);
    EXPECT_EQ(int(manager->Shotguns().size()), 4);
}

// The Construct map's own no-pickup volume: none of its pickups lie in or over it.
TEST(Loot, MapNoPickupVolumesStayEmpty) {
    MatchFixture f;
    ASSERT_NE(f.Start(MapType::Construct, PlayerType::Human), nullptr);
    f.harness.StepFrames(60);
    LootManager* manager = LootManager::Instance();
    ASSERT_FALSE(manager->AliveLoot().empty());
    for (Loot* loot : manager->AliveLoot())
        EXPECT_FALSE(Physics::Raycast(loot->GetTransform()->Position() + Vector3(0, 10, 0), Vector3(0, -1, 0), 100.0f,
                                      1 << NoLootLayer, QueryTriggerInteraction::Collide));
}

// A round restart clears the pickups but the Weapon_20 ones, which stay and get 5 new fellows.
TEST(Loot, RestartKeepsTheRareWeaponsAndAddsNewOnes) {
    MatchFixture f;
    ASSERT_NE(f.Start(MapType::Labyrinth, PlayerType::Human), nullptr);
    f.harness.StepFrames(60);
    LootManager* manager = LootManager::Instance();
    const LootManager::LootList old = manager->Weapons20();
    ASSERT_EQ(old.size(), 5u);
    manager->ForceClear();
    f.harness.StepFrames(60);
    EXPECT_EQ(manager->Weapons20().size(), 5u);
    int oldAlive = 0;
    for (const auto& r : old) oldAlive += r.Get() ? 1 : 0;
    EXPECT_GE(oldAlive, 3) << "the previous round's rare weapons should stay (humans may not take them)";
    for (const auto& r : manager->Weapons20())
        for (const auto& o : old) EXPECT_NE(r.Get(), o.Get());
}

// Kept for one restart only: a long match does not pile five more up on the map every round.
TEST(Loot, RareWeaponsFromEarlierRoundsDoNotPileUp) {
    MatchFixture f;
    ASSERT_NE(f.Start(MapType::Labyrinth, PlayerType::Human), nullptr);
    LootManager* manager = LootManager::Instance();
    auto rareOnMap = [&] {
        int n = 0;
        for (Loot* loot : manager->AliveLoot()) n += loot->LootKind() == LootType::Weapon_20;
        return n;
    };
    f.harness.StepFrames(60);
    for (int round = 0; round < 6; ++round) {
        manager->ForceClear();
        f.harness.StepFrames(60);
    }
    EXPECT_EQ(manager->Weapons20().size(), 5u);
    EXPECT_LE(rareOnMap(), 10);
    EXPECT_GE(rareOnMap(), 5);
}

// A paid pickup asks for a video: a closed video consumes it without effect, a
// completed one hands it over. A computer human leaves paid pickups alone.
TEST(Loot, PaidPickupIsGivenOnlyAfterACompletedVideo) {
    MatchFixture f;
    auto* ads = GameObject::Create("Ads")->AddComponent<AdManager>();
    auto scripted = std::make_unique<game::testing::ScriptedAdProvider>();
    game::testing::ScriptedAdProvider* provider = scripted.get();
    ads->SetProvider(std::move(scripted));
    Level* level = f.Start(MapType::BigCity, PlayerType::Human);
    ASSERT_NE(level, nullptr);
    f.harness.StepFrames(2);
    LootManager* manager = LootManager::Instance();
    Player* player = Player::Instance();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(ads->IsRewardedReady());
    const int rocketIndex = WeaponIndexOf(LootType::Weapon_ControlledRocket);

    Human* human = SomeHuman(*level);
    ASSERT_NE(human, nullptr);
    Ref<Loot> ignored = manager->SpawnLoot(LootType::Weapon_ControlledRocket, human->GetTransform()->Position());
    f.harness.StepFrames(3);
    ASSERT_TRUE(ignored.Get());
    EXPECT_TRUE(ignored->CanUse());
    EXPECT_TRUE(provider->shownPlacements.empty());
    engine::Destroy(ignored->GetGameObject());

    Ref<Loot> closed = manager->SpawnLoot(LootType::Weapon_ControlledRocket, player->GetTransform()->Position());
    f.harness.StepFrames(3);
    ASSERT_EQ(provider->shownPlacements.size(), 1u);
    EXPECT_EQ(provider->shownPlacements[0], "RocketLauncher_PickUp");
    ASSERT_TRUE(closed.Get()) << "the pickup waits for the video";
    provider->answerAtOnce = false;  // the next video loads only when the test says so
    provider->Close();
    f.harness.StepFrames(2);
    EXPECT_FALSE(closed.Get());
    EXPECT_FALSE(player->CharacterCore()->IsCurrentWeapon(rocketIndex));

    // No video loaded now: nothing shows and the pickup stays for a later touch.
    ASSERT_FALSE(ads->IsRewardedReady());
    Ref<Loot> waiting = manager->SpawnLoot(LootType::Weapon_ControlledRocket, player->GetTransform()->Position());
    f.harness.StepFrames(3);
    ASSERT_TRUE(waiting.Get());
    EXPECT_TRUE(waiting->CanUse());
    EXPECT_EQ(provider->shownPlacements.size(), 1u);
    engine::Destroy(waiting->GetGameObject());

    provider->Answer(AdUnit::Rewarded);
    Ref<Loot> paid = manager->SpawnLoot(LootType::Weapon_ControlledRocket, player->GetTransform()->Position());
    f.harness.StepFrames(3);
    ASSERT_EQ(provider->shownPlacements.size(), 2u);
    EXPECT_FALSE(player->CharacterCore()->IsCurrentWeapon(rocketIndex));
    provider->Complete();
    f.harness.StepFrames(2);
    EXPECT_FALSE(paid.Get());
    EXPECT_TRUE(player->CharacterCore()->IsCurrentWeapon(rocketIndex));
    EXPECT_EQ(LootManager::TakenByWho().player, 1);
    Time::timeScale = 1.0f;
}
