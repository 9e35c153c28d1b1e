// Allies on the sandbox map, spawned the way the sandbox spawner does it: idle and
// unhurt until the fight begins, a nextbot picked and walked to, the blow landing
// through the attack animation, 400 health, removal a second after death; and where
// the level's sandbox spawns put things.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "game/agents/Allies.h"
#include "game/agents/AttackTrigger.h"
#include "game/agents/Nextbot.h"
#include "game/match/MatchFixture.h"
#include "game/match/MatchSummary.h"
#include "game/player/Player.h"

using namespace engine;
using namespace game;

namespace {

struct SandboxMatch : MatchFixture {
    SandboxMatch() {
        level = Start(MapType::Sandbox, PlayerType::Human);
        player = Player::Instance();
    }
    Allies* Ally(int id) {
        GameObject* o = level->Sandbox().SandboxSpawnAllies(id);
        return o ? o->GetComponent<Allies>() : nullptr;
    }
    /// A nextbot at `offset` from the player, listed; still (its routines stopped) but
    /// fighting, so it can be hurt and does not walk away.
    Nextbot* StillNextbot(const Vector3& offset) {
        const Vector3 at = player->GetTransform()->Position() + offset;
        NavMeshHit hit;
        const Vector3 p = NavMesh::SamplePosition(at, hit, 5.0f, NavMesh::AllAreas) ? hit.position : at;
        Nextbot* bot = level->SpawnNextbot(Configuration::Data().Nextbots()[3], p, 0);
        level->Nextbots.emplace_back(bot);
        harness.Step();
        bot->StopAllRoutines();
        bot->SandboxCanMove = true;
        return bot;
    }
    float Distance(Component* a, Component* b) const {
        return Vec3::Distance(a->GetTransform()->Position(), b->GetTransform()->Position());
    }
    Level* level = nullptr;
    Player* player = nullptr;
};

}  // namespace

// Placed before the fight: it neither moves nor takes damage. Once the fight begins it
// walks to the nextbot, stops within 1.1 m, and the nextbot loses 30 only when the
// attack state reaches its hit time (not when the strike starts).
TEST(AlliesFight, IdleUntilTheFightThenWalksUpAndStrikesThroughTheAnimation) {
    SandboxMatch m;
    ASSERT_NE(m.level, nullptr);
    Allies* ally = m.Ally(0);
    ASSERT_NE(ally, nullptr);
    EXPECT_FLOAT_EQ(ally->Health(), 400.0f);
    EXPECT_EQ(ally->PlayerType(), PlayerType::Human);
    Nextbot* bot = m.StillNextbot({0, 0, 14});
    bot->SandboxCanMove = false;  // the fight has not begun
    const Vector3 start = ally->GetTransform()->Position();
    m.harness.StepSeconds(2.0f);
    EXPECT_LT(Vec3::Distance(ally->GetTransform()->Position(), start), 0.05f) << "still before the fight";
    EXPECT_EQ(ally->Target(), nullptr);
    ally->GetDamage(100, bot);
    EXPECT_FLOAT_EQ(ally->Health(), 400.0f) << "invulnerable before the fight";

    ASSERT_GT(m.Distance(ally, bot), 3.0f) << "it has to walk";
    bot->SandboxCanMove = true;
    ally->SandboxCanMove = true;
    m.harness.Step();
    EXPECT_EQ(ally->Target(), static_cast<IPlayer*>(bot));
    Animator* animator = ally->GetComponentInChildren<Animator>();
    ASSERT_NE(animator, nullptr);
    bool sawAttackBeforeHit = false;
    for (int i = 0; i < 60 * 15 && bot->Health() >= 100.0f; ++i) {
        m.harness.Step();
        if (bot->Health() >= 100.0f && animator->GetCurrentAnimatorStateInfo(0).IsName("Attack")) {
            sawAttackBeforeHit = true;
            EXPECT_LE(m.Distance(ally, bot), Allies::AttackDistance + 0.05f) << "strikes from 1.2 m";
        }
    }
    EXPECT_FLOAT_EQ(bot->Health(), 70.0f) << "one blow of 30";
    EXPECT_TRUE(sawAttackBeforeHit) << "the blow comes through the attack state";
    EXPECT_TRUE(ally->AttackActive());
    EXPECT_GE(m.Distance(ally, bot), 0.5f) << "stops short of the body";
}

// An ally placed while the fight is on joins at once; a target that dies is dropped and
// another living nextbot is picked.
TEST(AlliesFight, JoinsARunningFightAndPicksAnotherNextbotWhenItsTargetDies) {
    SandboxMatch m;
    ASSERT_NE(m.level, nullptr);
    Nextbot* a = m.StillNextbot({-3, 0, 12});
    Nextbot* b = m.StillNextbot({3, 0, 12});
    Allies* ally = m.Ally(0);
    ASSERT_NE(ally, nullptr);
    m.harness.Step();
    m.harness.Step();
    EXPECT_TRUE(ally->SandboxCanMove) << "a nextbot already fights";
    IPlayer* first = ally->Target();
    ASSERT_TRUE(first == a || first == b);
    Nextbot* other = first == a ? b : a;
    static_cast<Nextbot*>(dynamic_cast<Nextbot*>(first))->Death();
    m.harness.StepSeconds(0.5f);
    EXPECT_EQ(ally->Target(), static_cast<IPlayer*>(other));
}

// 400 health: three touches of 100 leave it standing, the fourth kills; no score for the
// killer. A humanoid becomes a ragdoll, the other kind plays "Death"; both are gone (object
// and list entry) one second after death, not before.
TEST(AlliesDeath, FourTouchesKillAndTheBodyGoesAfterASecond) {
    for (int id : {0, 1}) {
        SandboxMatch m;
        ASSERT_NE(m.level, nullptr);
        Nextbot* bot = m.StillNextbot({0, 0, 30});
        Allies* ally = m.Ally(id);
        ASSERT_NE(ally, nullptr);
        m.harness.Step();
        ASSERT_TRUE(ally->SandboxCanMove);
        for (int i = 0; i < 3; ++i) ally->GetDamage(100, bot);
        EXPECT_FALSE(ally->IsDead()) << id;
        ally->GetDamage(100, bot);
        EXPECT_TRUE(ally->IsDead()) << id;
        EXPECT_EQ(bot->PlayerInfo()->Score, 0) << "no kill credit";
        Ref<GameObject> object(ally->GetGameObject());
        Rigidbody* body = object->GetComponentInChildren<Rigidbody>(true);
        ASSERT_NE(body, nullptr);
        Animator* animator = object->GetComponentInChildren<Animator>(true);
        m.harness.StepSeconds(0.5f);
        ASSERT_TRUE(object.Get()) << id;
        if (id == 0) {
            EXPECT_FALSE(body->IsKinematic()) << "ragdoll";
        } else {
            EXPECT_TRUE(body->IsKinematic());
            EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Death"));
        }
        EXPECT_EQ(m.level->Allies.size(), 1u);
        m.harness.StepSeconds(0.6f);
        EXPECT_FALSE(object.Get()) << id;
        EXPECT_TRUE(m.level->Allies.empty()) << id;
    }
}

// Spawns in front of the player: nextbots, toilets and allies on the navigation mesh near
// 6 m ahead (never inside a wall); exactly 6 m ahead where no walkable point is in reach;
// building pieces exactly 8 m ahead, cars 6 m ahead within 2 m on x and z; all listed.
TEST(SandboxSpawns, InFrontOfThePlayerOnTheMeshAndFallbacks) {
    SandboxMatch m;
    ASSERT_NE(m.level, nullptr);
    const Configuration& config = Configuration::Data();
    Transform* t = m.player->GetTransform();
    const Vector3 p = t->Position();
    Vector3 f = t->Forward();
    f.y = 0;
    f = Vec3::Normalized(f);
    for (int i = 0; i < 10; ++i) {
        const Vector3 point = m.level->Sandbox().SandboxWalkablePoint();
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition(point, hit, 0.2f, NavMesh::AllAreas)) << "on the mesh";
        Vector3 flat = point - (p + f * 6.0f);
        flat.y = 0;
        EXPECT_LT(Vec3::Magnitude(flat), 60.0f);
    }
    Nextbot* bot = m.level->Sandbox().SandboxSpawnNextbot(config.Nextbots()[2]);
    ASSERT_NE(bot, nullptr);
    Nextbot* toilet = m.level->Sandbox().SandboxSpawnToilet(config.SkibidiToilets()[0]);
    ASSERT_NE(toilet, nullptr);
    EXPECT_TRUE(toilet->IsToilet());
    EXPECT_EQ(m.level->Nextbots.size(), 2u);
    EXPECT_EQ(bot->PlayerType(), PlayerType::Nextbot);
    ASSERT_NE(m.level->Sandbox().SandboxSpawnAllies(1), nullptr);
    EXPECT_EQ(m.level->Allies.size(), 1u);
    const nlohmann::json report = MatchSummaryJson();
    ASSERT_EQ(report["allies"].size(), 1u);
    EXPECT_EQ(report["allies"][0]["kind"], "Allies_1");
    EXPECT_EQ(report["allies"][0]["health"], 400.0f);

    GameObject* piece = m.level->Sandbox().SandboxSpawnConstructObject(config.ConstructObjects()[0]);
    ASSERT_NE(piece, nullptr);
    EXPECT_LT(Vec3::Distance(piece->GetTransform()->Position(), p + f * 8.0f), 1e-3f);
    GameObject* car = m.level->Sandbox().SandboxSpawnCar(config.Cars()[0]);
    ASSERT_NE(car, nullptr);
    const Vector3 d = car->GetTransform()->Position() - (p + f * 6.0f);
    EXPECT_LE(std::abs(d.x), 2.0f + 1e-3f);
    EXPECT_LE(std::abs(d.z), 2.0f + 1e-3f);
    EXPECT_EQ(m.level->Cars.size(), 2u);
    EXPECT_EQ(m.level->Sandbox().SandboxSpawnAllies(99), nullptr) << "a missing item spawns nothing";
    EXPECT_EQ(m.level->Allies.size(), 1u);

    // Far off the map nothing walkable is within reach: exactly 6 m ahead.
    auto* controller = m.player->GetComponent<CharacterController>();
    if (controller) controller->SetEnabled(false);
    t->SetPosition(p + Vector3(3000, 0, 0));
    EXPECT_LT(Vec3::Distance(m.level->Sandbox().SandboxWalkablePoint(), p + Vector3(3000, 0, 0) + f * 6.0f), 1e-3f);
}

// An attack state's arguments: good ones are taken, a bad one keeps its default and is
// named with what is wrong with it.
TEST(AttackTriggerArguments, BadOnesKeepTheirDefaultAndAreNamed) {
    struct Case {
        const char* json;
        float attackTime, range;
        const char* said;  // "" for no line
    };
    const Case cases[] = {
        {R"({"attackTime": 0.45, "range": 0.8, "damageLayers": 3, "debugTime": false})", 0.45f, 0.8f, ""},
        {R"({"attackTime": "soon", "range": 0.8})", 0.5f, 0.8f, "attackTime: expected a number"},
        {R"({"range": -2})", 0.5f, 0.5f, "range: out of range"},
        {R"({"attackTime": 0.3, "damageLayers": 1.5})", 0.3f, 0.5f, "damageLayers"},
        {R"({"debugTime": 1})", 0.5f, 0.5f, "debugTime: expected true or false"},
        {R"([1, 2])", 0.5f, 0.5f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string said;
        auto old = Log::SetListener([&](Log::Level, std::string_view l) { said += std::string(l) + "\n"; });
        AttackTrigger trigger;
        trigger.Configure(nlohmann::json::parse(c.json));
        Log::SetListener(old);
        EXPECT_FLOAT_EQ(trigger.AttackTime(), c.attackTime);
        EXPECT_FLOAT_EQ(trigger.Range(), c.range);
        if (*c.said) EXPECT_NE(said.find(c.said), std::string::npos) << said;
        else EXPECT_EQ(said, "");
    }
}
