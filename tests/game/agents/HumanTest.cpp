// Computer humans in a real match: one human and one nextbot are kept, the
// rest of the crowd is put away, and the nextbot is held still where a test
// places it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/agents/AnimationRandomizer.h"
#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/agents/SimpleWeapon.h"
#include "game/data/Saves.h"
#include "game/match/MatchFixture.h"
#include "game/match/MatchSummary.h"
#include "game/player/Player.h"
#include "game/data/Actions.h"
#include "game/ui/Interface.h"

using namespace engine;
using namespace game;

namespace {

struct HumanScene {
    explicit HumanScene(MapType map = MapType::BigCity, PlayerType side = PlayerType::Nextbot, bool playerAway = true) {
        f.UseBaseBalance();
        level = f.Start(map, side);
        if (!level || level->Humans.empty() || level->Nextbots.empty()) return;
        human = level->Humans[0].Get();
        bot = level->Nextbots[0].Get();
        for (size_t i = 1; i < level->Humans.size(); ++i) level->Humans[i]->GetGameObject()->SetActive(false);
        for (size_t i = 1; i < level->Nextbots.size(); ++i) level->Nextbots[i]->GetGameObject()->SetActive(false);
        // Held still: no chase, no steering.
        bot->StopAllRoutines();
        bot->SetEnabled(false);
        if (auto* agent = bot->GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
        player = Player::Instance();
        // The local player stays the killer of record but out of everyone's way.
        if (player && playerAway) player->GetGameObject()->SetActive(false);
        PlaceBot(60.0f);
    }
    bool Ready() const { return level && human && bot && player; }

    /// Puts the nextbot about `distance` m from the human on the mesh, in open sight when it can.
    void PlaceBot(float distance) { bot->GetTransform()->SetPosition(SpotAround(distance)); }
    /// A point about `distance` m from the human on the mesh, in open sight when there is one.
    Vector3 SpotAround(float distance) const {
        const Vector3 here = human->GetTransform()->Position();
        Vector3 best = here + Vector3(distance, 0, 0);
        for (int k = 0; k < 16; ++k) {
            const float a = float(k) * Mathf::PI / 8.0f;
            NavMeshHit hit;
            const Vector3 want = here + Vector3(std::cos(a), 0, std::sin(a)) * distance;
            if (!NavMesh::SamplePosition(want, hit, 1.0f, NavMesh::AllAreas)) continue;
            if (std::fabs(Vec3::Distance(hit.position, here) - distance) > 0.8f) continue;
            if (Physics::Linecast(here + Vector3(0, 1.2f, 0), hit.position + Vector3(0, 1.2f, 0), 1)) continue;
            best = hit.position;
            break;
        }
        return best;
    }
    /// Well inside the human's sight on this map (at most 5 m).
    static float Near() { return std::min(5.0f, Human::SearchRadius() - 1.5f); }
    float BotDistance() const {
        return Vec3::Distance(human->GetTransform()->Position(), bot->GetTransform()->Position());
    }
    void Step(float seconds) { f.harness.StepSeconds(seconds); }

    MatchFixture f;
    Level* level = nullptr;
    Human* human = nullptr;
    Nextbot* bot = nullptr;
    Player* player = nullptr;
};

}  // namespace

// Inside 8 m a human turns and runs (run speed, away from the nextbot, the time not counted as
// standing); once the nextbot is far it calms down and strolls again.
TEST(HumanFlight, FleesWithinEightMetresAndCalmsOnceTheNextbotIsFar) {
    HumanScene s;
    ASSERT_TRUE(s.Ready());
    s.Step(1.0f);
    EXPECT_FALSE(s.human->Fleeing());
    EXPECT_EQ(s.human->TargetNextbot(), nullptr);

    s.PlaceBot(3.0f);
    const float before = s.BotDistance();
    ASSERT_LT(before, Human::SearchRadius());
    s.Step(Human::SearchPeriod + 0.05f);
    EXPECT_EQ(s.human->TargetNextbot(), static_cast<IPlayer*>(s.bot));
    EXPECT_TRUE(s.human->Fleeing());
    EXPECT_FLOAT_EQ(s.human->MoveSpeed(), Configuration::Data().HumanRunSpeed(MapType::BigCity));
    s.Step(1.5f);
    EXPECT_GT(s.BotDistance(), before + 3.0f) << "it ran away";

    s.PlaceBot(40.0f);
    s.Step(12.0f);
    EXPECT_FALSE(s.human->Fleeing());
    EXPECT_EQ(s.human->TargetNextbot(), nullptr);
    EXPECT_LE(s.human->MoveSpeed(), Configuration::Data().HumanRunSpeed(MapType::BigCity));
    EXPECT_GE(s.human->MoveSpeed(), Configuration::Data().HumanDefaultSpeed());
}

// The report: every listed human walks and counts its distance; a dead nextbot is never a target.
TEST(HumanFlight, DeadNextbotsAreNotTargetsAndWalkingIsReported) {
    HumanScene s;
    ASSERT_TRUE(s.Ready());
    s.bot->SetHealth(0.0f);
    s.PlaceBot(4.0f);
    s.Step(3.0f);
    EXPECT_EQ(s.human->TargetNextbot(), nullptr);
    EXPECT_FALSE(s.human->Fleeing());
    const nlohmann::json report = MatchSummaryJson();
    ASSERT_FALSE(report["humans"].empty());
    const nlohmann::json& me = report["humans"][0];
    EXPECT_GT(me["distance_m"].get<float>(), 3.0f);
    EXPECT_LT(me["longest_still_s"].get<float>(), 3.0f);
    for (const char* key : {"name", "kind", "kills", "deaths", "score", "shots"}) EXPECT_TRUE(me.contains(key)) << key;
}

// Pickups: the same weapon again adds rounds, another weapon replaces the old one and its rounds,
// fuel shows the jetpack, other kinds do nothing.
TEST(HumanWeapons, PickUpsAddRoundsSwapWeaponsAndFillTheJetpack) {
    HumanScene s;
    ASSERT_TRUE(s.Ready());
    const int rounds = Configuration::Data().WeaponBulletsCount();
    ASSERT_EQ(s.human->Weapons().size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.human->Weapons()[size_t(i)]->WeaponType(), LootType(i + 1));

    s.human->PickUpLoot(LootType::Weapon_3);
    SimpleWeapon* smg = s.human->CurrentWeapon();
    ASSERT_NE(smg, nullptr);
    EXPECT_EQ(smg->WeaponType(), LootType::Weapon_3);
    EXPECT_TRUE(smg->GetGameObject()->ActiveSelf());
    EXPECT_EQ(smg->BulletsCount(), rounds);
    EXPECT_EQ(s.human->BodyAnimator()->GetInteger("WeaponType"), 2);
    s.Step(0.4f);
    EXPECT_NEAR(s.human->BodyAnimator()->GetLayerWeight(1), 1.0f, 1e-3f);

    s.human->PickUpLoot(LootType::Weapon_3);
    EXPECT_EQ(smg->BulletsCount(), 2 * rounds);

    s.human->PickUpLoot(LootType::Weapon_1);
    EXPECT_EQ(s.human->CurrentWeapon()->WeaponType(), LootType::Weapon_1);
    EXPECT_FALSE(smg->GetGameObject()->ActiveSelf());
    EXPECT_EQ(smg->BulletsCount(), 0) << "the old weapon goes with its rounds";

    s.human->PickUpLoot(LootType::InfinitySpeed);
    EXPECT_EQ(s.human->CurrentWeapon()->WeaponType(), LootType::Weapon_1);

    EXPECT_FALSE(s.human->JetpackObject()->ActiveSelf());
    s.human->PickUpLoot(LootType::Jump);
    EXPECT_TRUE(s.human->JetpackObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(s.human->JumpTime(), Configuration::Data().JumpTime());
}

// Armed with rounds, a human aims at a nextbot in sight and fires projectiles from its muzzle
// that hit it, again and again, without using its rounds up. With no rounds it never aims.
TEST(HumanWeapons, ShootsWithoutUsingRoundsAndNeverAimsEmpty) {
    HumanScene s;
    ASSERT_TRUE(s.Ready());
    s.human->ShowWeapon(0, 0);
    s.PlaceBot(6.0f);
    for (int i = 0; i < 120; ++i) {
        s.f.harness.Step();
        EXPECT_FALSE(s.human->Shooting());
    }
    EXPECT_EQ(s.human->CurrentWeapon(), nullptr) << "an empty weapon is put away";
    EXPECT_EQ(s.human->Stats().shots, 0);

    s.human->PickUpLoot(LootType::Weapon_3);
    const int rounds = s.human->CurrentWeapon()->BulletsCount();
    const float toughness = 1e6f;  // the nextbot outlives the burst
    s.bot->SetHealth(toughness);
    bool aimed = false, projectile = false;
    for (int i = 0; i < 60 * 15 && s.human->Stats().shots < 3; ++i) {
        if (i % 10 == 0) s.PlaceBot(HumanScene::Near());  // keep it close while the human runs
        s.f.harness.Step();
        aimed = aimed || s.human->Shooting();
        if (GameObject* shot = s.human->CurrentWeapon()->LastProjectile(); shot && !projectile) {
            projectile = true;
            const Vector3 v = shot->GetComponent<Rigidbody>()->Velocity();
            EXPECT_GT(Vec3::Magnitude(v), 30.0f);
        }
    }
    EXPECT_TRUE(aimed);
    EXPECT_TRUE(projectile);
    EXPECT_GE(s.human->Stats().shots, 3);
    EXPECT_EQ(s.human->CurrentWeapon()->BulletsCount(), rounds) << "firing never uses rounds";
    s.Step(0.5f);
    EXPECT_LT(s.bot->Health(), toughness) << "the bullets hit the nextbot";
}

// A computer human's bullet takes five times the configured bullet damage from a nextbot.
TEST(HumanWeapons, ABulletTakesFiveTimesTheBulletDamage) {
    HumanScene s;
    ASSERT_TRUE(s.Ready());
    s.human->PickUpLoot(LootType::Weapon_3);
    SimpleWeapon* gun = s.human->CurrentWeapon();
    ASSERT_NE(gun, nullptr);
    s.PlaceBot(6.0f);
    s.human->StopAllRoutines();
    s.human->SetEnabled(false);  // only the one shot below
    s.f.harness.Step();
    const float toughness = 1000.0f;
    s.bot->SetHealth(toughness);
    ASSERT_TRUE(gun->CanShoot(s.bot->GetTransform(), 1.0f));
    gun->Fire(s.bot->GetTransform()->Position(), 1.0f);
    s.Step(0.5f);
    EXPECT_FLOAT_EQ(toughness - s.bot->Health(), Configuration::Data().BulletDamageSize() * 5.0f);
}

// A nextbot player is a target like any nextbot: a computer human's bullets and rockets hurt it
// and kill it, and the kill is the human's.
TEST(HumanWeapons, ShotsAndRocketsHurtANextbotPlayerAndKillIt) {
    for (LootType gun : {LootType::Weapon_1, LootType::Weapon_2}) {
        SCOPED_TRACE(EnumName(gun));
        HumanScene s(MapType::BigCity, PlayerType::Nextbot, false);
        ASSERT_TRUE(s.Ready());
        auto* body = s.player->GetComponent<CharacterController>();
        auto keepNear = [&] {  // the human runs: the player follows it
            body->SetEnabled(false);
            s.player->GetTransform()->SetPosition(s.SpotAround(HumanScene::Near()));
            body->SetEnabled(true);
        };
        keepNear();
        for (int i = 0; i < 60 * 10 && !s.player->CanGetDamage(); ++i) s.f.harness.Step();
        ASSERT_TRUE(s.player->CanGetDamage());
        const float toughness = 1e4f;
        s.player->SetHealth(toughness);
        s.human->PickUpLoot(gun);
        float hurt = 0.0f;
        for (int i = 0; i < 60 * 20 && hurt == 0.0f; ++i) {
            if (i % 10 == 0) keepNear();
            s.f.harness.Step();
            hurt = toughness - s.player->Health();
        }
        ASSERT_GT(s.human->Stats().shots, 0);
        EXPECT_GT(hurt, 0.0f) << "a hit lowers its health";
        const int deaths = s.player->DeathsInMatch;
        s.player->SetHealth(std::min(hurt, 100.0f));
        for (int i = 0; i < 60 * 20 && s.player->DeathsInMatch == deaths; ++i) {
            if (i % 10 == 0) keepNear();
            s.f.harness.Step();
        }
        EXPECT_EQ(s.player->DeathsInMatch, deaths + 1);
        EXPECT_TRUE(s.player->IsDead());
        EXPECT_EQ(s.human->Stats().kills, 1);
    }
}

// The line of fire: clear when the ray ends on the nextbot, blocked by anything on layer 0.
TEST(HumanWeapons, LineOfFireIsBlockedByTheDefaultLayer) {
    HumanScene s;
    ASSERT_TRUE(s.Ready());
    s.human->PickUpLoot(LootType::Weapon_4);
    SimpleWeapon* gun = s.human->CurrentWeapon();
    s.PlaceBot(6.0f);
    s.human->StopAllRoutines();
    s.f.harness.Step();
    Transform* muzzle = gun->ShootPoint();
    const Vector3 target = s.bot->GetTransform()->Position() + Vector3(0, 1, 0);
    ASSERT_TRUE(gun->CanShoot(s.bot->GetTransform(), 1.0f));

    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform()->SetPosition((muzzle->Position() + target) * 0.5f);
    wall->GetTransform()->SetRotation(Quat::LookRotation(target - muzzle->Position()));
    wall->AddComponent<BoxCollider>()->SetSize({3, 3, 0.2f});
    s.f.harness.Step();
    EXPECT_FALSE(gun->CanShoot(s.bot->GetTransform(), 1.0f));
    wall->SetLayer(NextbotBodyLayer);
    s.f.harness.Step();
    EXPECT_TRUE(gun->CanShoot(s.bot->GetTransform(), 1.0f)) << "only layer 0 blocks";
}

// The jetpack waits at least 5 s after the fuel arrives, burns with flames while it lifts, stops
// when fuel or burn time ends, and the human comes down at half the gravity a second.
TEST(HumanJetpack, WaitsFiveSecondsBurnsAndFallsAtHalfGravity) {
    HumanScene s;
    ASSERT_TRUE(s.Ready());
    s.Step(0.5f);
    s.human->PickUpLoot(LootType::Jump);
    ASSERT_EQ(s.human->JetpackFlames().size(), 2u);
    for (int i = 0; i < 60 * 5 - 10; ++i) {
        s.f.harness.Step();
        ASSERT_FALSE(s.human->JumpActive()) << "frame " << i;
    }
    float startY = 0.0f;
    for (int i = 0; i < 60 * 6 && !s.human->JumpActive(); ++i) s.f.harness.Step();
    ASSERT_TRUE(s.human->JumpActive());
    startY = s.human->GetTransform()->Position().y;
    EXPECT_TRUE(s.human->JetpackFlames()[0]->IsEmitting());
    s.Step(1.0f);
    EXPECT_GT(s.human->GetTransform()->Position().y, startY + 3.0f);

    // Burn ends within 8 s; then the flames stop and it falls without speeding up.
    for (int i = 0; i < 60 * 9 && s.human->JetpackFlames()[0]->IsEmitting(); ++i) s.f.harness.Step();
    ASSERT_FALSE(s.human->JetpackFlames()[0]->IsEmitting())
        << s.human->JumpTime() << " " << s.human->JumpActive() << " " << s.human->GetTransform()->Position().y;
    EXPECT_LT(s.human->JumpTime(), Configuration::Data().JumpTime());
    s.f.harness.Step();
    const float y0 = s.human->GetTransform()->Position().y;
    s.Step(0.5f);
    const float y1 = s.human->GetTransform()->Position().y;
    s.Step(0.5f);
    const float y2 = s.human->GetTransform()->Position().y;
    const float halfG = -Physics::Gravity().y * 0.5f;
    if (y2 > startY + 0.5f) {  // still in the air: a constant fall speed
        EXPECT_NEAR((y0 - y1) / 0.5f, halfG, 0.6f);
        EXPECT_NEAR((y1 - y2) / 0.5f, halfG, 0.6f);
    }
    // Up to 80 m high (8 s at 10 m/s) and down at 4.9 m/s: it lands within 20 s.
    for (int i = 0; i < 60 * 20 && s.human->JumpActive(); ++i) s.f.harness.Step();
    EXPECT_FALSE(s.human->JumpActive()) << "landed";
}

namespace {

struct KillCase {
    const char* name;
    PlayerType side;
    int humanKills, nextbotKills;
    bool quest;
};

}  // namespace

class HumanKillCredit : public testing::TestWithParam<KillCase> {};

// A kill by the local player: score and the side's experience, the quest event only for a
// nextbot player; the killer's round score and kills; the ragdoll falls, pushed away.
TEST_P(HumanKillCredit, CreditsTheKillerAndFallsAsARagdoll) {
    const KillCase& c = GetParam();
    HumanScene s(MapType::BigCity, c.side);
    ASSERT_TRUE(s.Ready());
    s.Step(0.5f);
    Saves::State().PlayerScore = Saves::State().PlayerHumanKills = Saves::State().PlayerNextbotKills = 0;
    int quests = 0;
    Actions::Quests::OnTaskComplete = [&](QuestType kind, const std::any& value) {
        if (kind == QuestType::Kill && std::any_cast<PlayerType>(value) == PlayerType::Human) ++quests;
    };
    // The killer stands 3 m to the human's west.
    const Vector3 at = s.human->GetTransform()->Position();
    s.player->GetTransform()->SetPosition(at - Vector3(3, 0, 0));

    s.human->GetDamage(60.0f, s.player);
    EXPECT_FALSE(s.human->IsDead()) << "no reaction before 0";
    EXPECT_TRUE(s.human->BodyParts().front().first->IsKinematic());
    s.human->GetDamage(60.0f, s.player);
    ASSERT_TRUE(s.human->IsDead());
    Actions::Quests::OnTaskComplete = nullptr;

    EXPECT_EQ(Saves::State().PlayerScore, 1);
    EXPECT_EQ(Saves::State().PlayerHumanKills, c.humanKills);
    EXPECT_EQ(Saves::State().PlayerNextbotKills, c.nextbotKills);
    EXPECT_EQ(quests, c.quest ? 1 : 0);
    EXPECT_EQ(s.player->PlayerInfo()->Score, 1);
    EXPECT_EQ(s.human->Stats().deaths, 1);
    EXPECT_FALSE(s.human->Enabled());
    EXPECT_FALSE(s.human->BodyAnimator()->Enabled());
    EXPECT_FALSE(s.human->GetComponent<CharacterController>()->Enabled());
    ASSERT_EQ(s.human->BodyParts().size(), 6u);
    for (const auto& [body, collider] : s.human->BodyParts()) {
        EXPECT_FALSE(body->IsKinematic());
        EXPECT_TRUE(collider->Enabled());
    }
    Transform* torso = s.human->BodyParts().front().first->GetTransform();
    const Vector3 startTorso = torso->Position();
    s.Step(0.5f);
    EXPECT_GT(torso->Position().x - startTorso.x, 0.3f) << "pushed away from the killer";
    EXPECT_LT(torso->Position().y, startTorso.y) << "it falls";

    // Hits on the dead and a second death change nothing.
    s.human->GetDamage(50.0f, s.player);
    EXPECT_EQ(s.player->PlayerInfo()->Score, 1);
}

INSTANTIATE_TEST_SUITE_P(Sides, HumanKillCredit,
                         testing::Values(KillCase{"AsNextbot", PlayerType::Nextbot, 0, 2, true},
                                         KillCase{"AsHuman", PlayerType::Human, 2, 0, false}),
                         [](const testing::TestParamInfo<KillCase>& i) { return std::string(i.param.name); });

// The largest stored score and experience take a kill without wrapping round.
TEST(HumanKillCredit, CountersAtTheirLargestStayThere) {
    HumanScene s(MapType::BigCity, PlayerType::Nextbot);
    ASSERT_TRUE(s.Ready());
    s.Step(0.5f);
    Saves::State().PlayerScore = INT32_MAX;
    Saves::State().PlayerNextbotKills = INT32_MAX - 1;
    s.human->GetDamage(1000.0f, s.player);
    ASSERT_TRUE(s.human->IsDead());
    EXPECT_EQ(Saves::State().PlayerScore, INT32_MAX);
    EXPECT_EQ(Saves::State().PlayerNextbotKills, INT32_MAX);
    Saves::State().PlayerScore = Saves::State().PlayerNextbotKills = 0;
}

// A kill by a computer nextbot counts for it (score, kills) and touches nothing saved; no killer:
// no credit, no push. After the round no hit lands.
TEST(HumanDeath, CreditsComputerKillersAndIgnoresHitsAfterTheRound) {
    HumanScene s;
    ASSERT_TRUE(s.Ready());
    s.Step(0.5f);
    Saves::State().PlayerScore = 0;
    Interface::Instance()->SetGameStatus(StatusOfGame::RoundEnd);
    s.human->GetDamage(500.0f, s.bot);
    EXPECT_FALSE(s.human->IsDead());
    Interface::Instance()->SetGameStatus(StatusOfGame::Game);
    s.human->GetDamage(500.0f, s.bot);
    EXPECT_TRUE(s.human->IsDead());
    EXPECT_EQ(s.bot->PlayerInfo()->Score, 1);
    EXPECT_EQ(s.bot->Stats().kills, 1);
    EXPECT_EQ(Saves::State().PlayerScore, 0);
}

// Ordinary maps: the body lies 1 s, then the object goes away and comes back after the respawn
// delay alive, unarmed, without fuel, walking. Deathmatch: hidden after 1 s for good.
TEST(HumanDeath, RespawnsOnOrdinaryMapsAndStaysHiddenInDeathmatch) {
    {
        HumanScene s;
        ASSERT_TRUE(s.Ready());
        s.Step(0.5f);
        s.human->PickUpLoot(LootType::Weapon_2);
        s.human->PickUpLoot(LootType::Jump);
        s.human->GetDamage(200.0f, nullptr);
        s.Step(0.9f);
        EXPECT_TRUE(s.human->GetGameObject()->ActiveSelf());
        s.Step(0.2f);
        EXPECT_FALSE(s.human->GetGameObject()->ActiveSelf());
        s.Step(Configuration::Data().NextbotRespawnTime() + 0.2f);
        ASSERT_TRUE(s.human->GetGameObject()->ActiveSelf());
        EXPECT_FLOAT_EQ(s.human->Health(), 100.0f);
        EXPECT_TRUE(s.human->Enabled());
        EXPECT_EQ(s.human->CurrentWeapon(), nullptr);
        EXPECT_FLOAT_EQ(s.human->JumpTime(), 0.0f);
        EXPECT_TRUE(s.human->BodyParts().front().first->IsKinematic());
        const Vector3 back = s.human->GetTransform()->Position();
        s.Step(3.0f);
        EXPECT_GT(Vec3::Distance(back, s.human->GetTransform()->Position()), 2.0f) << "walking again";
    }
    {
        HumanScene s(MapType::Deathmatch, PlayerType::Nextbot);
        ASSERT_TRUE(s.Ready());
        s.Step(0.5f);
        s.human->GetDamage(200.0f, nullptr);
        s.Step(0.9f);
        EXPECT_TRUE(s.human->GetGameObject()->ActiveSelf());
        s.Step(0.2f);
        EXPECT_FALSE(s.human->GetGameObject()->ActiveSelf());
        s.Step(Configuration::Data().NextbotRespawnTime() + 2.0f);
        EXPECT_FALSE(s.human->GetGameObject()->ActiveSelf()) << "not back before the next round";
    }
}

// The idle state's randomizer picks a variant in [min, max) each time the state is entered;
// bad arguments keep it quiet.
TEST(HumanAnimation, RandomizerPicksAVariantOnEachEntry) {
    AnimationRandomizer::Register();
    auto controller = AnimatorController::FromJson(R"({
        "parameters": [{"name": "V", "type": "Int", "default": -1}, {"name": "Go", "type": "Trigger"}],
        "layers": [{"name": "Base", "defaultState": "A", "states": [
            {"name": "A", "duration": 1, "loop": true,
             "behaviours": [{"name": "AnimationRandomizer", "min": 2, "max": 5, "param": "V"}]},
            {"name": "B", "duration": 1}],
          "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go"}]},
                          {"from": "B", "to": "A", "hasExitTime": true, "exitTime": 1}]}]})",
                                                   "test");
    Harness h;
    auto* animator = GameObject::Create("A")->AddComponent<Animator>();
    animator->SetController(controller);
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
        animator->Tick(0.1f);
        animator->SetTrigger("Go");
        animator->Tick(0.1f);
        animator->Tick(1.0f);
        animator->Tick(0.1f);
        seen.insert(animator->GetInteger("V"));
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

class HumansOnEveryMap : public testing::TestWithParam<MapType> {};

// Twenty seconds of a real match on each ordinary map as a nextbot: every human walks (more
// than 20 m) and none stands still for 10 s — not at the end of a partial path, not against a
// wall, not on a floor where no path of its own begins.
TEST_P(HumansOnEveryMap, EveryHumanKeepsWalking) {
    MatchFixture f;
    Level* level = f.Start(GetParam(), PlayerType::Nextbot);
    ASSERT_NE(level, nullptr);
    ASSERT_FALSE(level->Humans.empty());
    f.harness.StepSeconds(20.0f);
    const nlohmann::json report = MatchSummaryJson();
    for (const nlohmann::json& h : report["humans"]) {
        EXPECT_GT(h["distance_m"].get<float>(), 20.0f) << h["name"];
        EXPECT_LT(h["longest_still_s"].get<float>(), 10.0f) << h["name"];
    }
}

INSTANTIATE_TEST_SUITE_P(OrdinaryMaps, HumansOnEveryMap,
                         testing::Values(MapType::Labyrinth, MapType::BigCity, MapType::DeDust2,
                                         MapType::Lloydminster, MapType::Backrooms, MapType::Deathmatch,
                                         MapType::Construct, MapType::Hotel),
                         [](const testing::TestParamInfo<MapType>& i) { return EnumName(i.param); });

// A human left where no path of its own begins keeps going: on the roof of the hotel (no
// walkable ground; a jetpack flight can end there) it walks off and drops to the ground, and
// on a landing of the construction site it finds a path from its own feet.
TEST(HumanStranded, WalksOffARoofAndOffALanding) {
    struct Case {
        MapType map;
        Vector3 at;
        const char* name;
    };
    for (const Case& k : {Case{MapType::Hotel, {0.0f, 12.9f, 0.0f}, "hotel roof"},
                          Case{MapType::Hotel, {20.0f, 12.9f, -8.0f}, "hotel roof, east"},
                          Case{MapType::Construct, {-19.18f, 2.6f, -12.93f}, "construct landing"}}) {
        SCOPED_TRACE(k.name);
        HumanScene s(k.map);
        ASSERT_TRUE(s.Ready());
        s.Step(6.0f);
        // Put there as a respawn would: its walk begins there afresh.
        s.human->StopAllRoutines();
        s.human->ForceMoveToPoint(k.at);
        s.human->StartMoving();
        s.PlaceBot(60.0f);
        s.Step(0.5f);
        const Vector3 start = s.human->GetTransform()->Position();
        s.Step(12.0f);
        const Vector3 end = s.human->GetTransform()->Position();
        EXPECT_FALSE(s.human->IsDead());
        EXPECT_GT(Vec3::Distance(start, end), 3.0f);
        if (k.at.y > 12.0f) {
            EXPECT_LT(end.y, 12.0f) << "down from the roof";
        }
    }
}

// A human in the air beside an upper floor (a jetpack flight came down outside the hotel's
// wall) walking towards a corner of that floor falls: the lift over a low ledge works only
// from the ground, and would otherwise hold it up at the floor's height against the wall.
TEST(HumanStranded, FallsBesideAnUpperFloorInsteadOfHovering) {
    HumanScene s(MapType::Hotel);
    ASSERT_TRUE(s.Ready());
    s.Step(6.0f);
    s.human->StopAllRoutines();
    s.human->ForceMoveToPoint({-17.5f, 8.5f, 15.7f});
    s.PlaceBot(60.0f);
    const Vector3 corner(-17.5f, 8.4f, 14.0f);
    for (int i = 0; i < 180; ++i) {
        s.human->MoveToPoint(corner);
        s.f.harness.Step();
    }
    EXPECT_LT(s.human->GetTransform()->Position().y, 4.0f);
}
