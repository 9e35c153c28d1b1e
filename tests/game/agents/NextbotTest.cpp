// Nextbots on real maps: detection, chase and its end, touch kills, the hop, sandbox
// and mission targets, the toilet's attack animation, helicopter rockets, damage,
// kill credit and death on each kind of map, and the report's figures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/resources/Resources.h"
#include "game/agents/HealthBar.h"
#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/data/Actions.h"
#include "game/data/Saves.h"
#include "game/match/LootManager.h"
#include "game/match/MatchFixture.h"
#include "game/match/MatchSummary.h"
#include "game/player/Movement.h"
#include "game/player/Player.h"
#include "game/player/weapons/HelicopterRocket.h"
#include "game/ui/Interface.h"

using namespace engine;
using namespace game;

namespace {

/// An ally stand-in: a participant tagged "Allies" (the allies' own class comes later).
class TestAlly : public PlayersCore {
public:
    TestAlly() : PlayersCore(game::PlayerType::Human) {}
    void Death() override {}
    void GetDamage(float size, IPlayer*) override { _health -= size; }
    void PickUpLoot(LootType) override {}
};

void Place(Component* c, const Vector3& p) {
    auto* controller = c->GetComponent<CharacterController>();
    if (controller) controller->SetEnabled(false);
    c->GetTransform()->SetPosition(p);
    if (controller) controller->SetEnabled(true);
}

struct NextbotMatch : MatchFixture {
    explicit NextbotMatch(MapType map = MapType::BigCity, PlayerType side = PlayerType::Human) {
        Saves::State().PlayerScore = Saves::State().PlayerHumanKills = Saves::State().PlayerNextbotKills = 0;
        UseBaseBalance();
        level = Start(map, side);
        player = Player::Instance();
        // No pickups: what is tested is the nextbot, not what lies on the ground.
        if (LootManager* loot = LootManager::Instance()) loot->GetGameObject()->SetActive(false);
    }
    /// Past the patrol's start-of-match wait, keeps nextbot 0 alone at a point of the map:
    /// the others are switched off, the humans and the player are put 500 m away (off the
    /// mesh, out of every sphere). The humans stand where a test puts them (their own walking,
    /// flight and jetpack off), so what is tested is the nextbot.
    Nextbot* Lone() {
        Release();
        Nextbot* bot = level->Nextbots[0].Get();
        for (size_t i = 1; i < level->Nextbots.size(); ++i) level->Nextbots[i]->GetGameObject()->SetActive(false);
        for (const auto& h : level->Humans) {
            h->StopAllRoutines();
            h->SetEnabled(false);
            Place(h.Get(), Far());
        }
        Place(player, Far() + Vector3(0, 0, 50));
        // Open ground around it, so the tests' offsets (up to 13 m) lie on the nextbots' mesh in
        // sight, wherever this configuration's random stream puts it.
        const int agent = bot->GetComponent<NavMeshAgent>()->agentTypeID;
        for (int tries = 0; tries < 60; ++tries) {
            home = level->GetRandomMapPoint(false);
            bool open = true;
            for (const Vector3 off : {Vector3(4, 0, 0), Vector3(8, 0, 0), Vector3(0, 0, 6), Vector3(13, 0, 0)}) {
                NavMeshHit hit;
                open = open && NavMesh::SamplePosition(home + off, hit, 0.3f, NavMesh::AllAreas, agent) &&
                       !Physics::Linecast(home + Vector3(0, 1.2f, 0), home + off + Vector3(0, 1.2f, 0), 1);
            }
            if (open) break;
        }
        bot->ForceMoveToPoint(home);
        harness.Step();
        harness.Step();
        return bot;
    }
    /// A point `offset` from where nextbot 0 stands now.
    Vector3 By(const Vector3& offset) const { return level->Nextbots[0]->GetTransform()->Position() + offset; }
    Vector3 Far() const { return home + Vector3(500, 0, 0); }
    /// Past the start-of-match wait of the patrol (5.5 s after the game status turned Game).
    void Release() { harness.StepSeconds(6.0f); }
    Human* H(int i) { return level->Humans[size_t(i)].Get(); }

    Level* level = nullptr;
    Player* player = nullptr;
    Vector3 home{0};
};

}  // namespace

// The walking and chasing speeds: configured, 0.1 faster on the Deathmatch map and for
// toilets, exactly the rewrite for a mission nextbot that asks for one; and the chase
// stays a little below the player's run (escaping takes running) but above its walk.
TEST(NextbotSpeeds, ConfiguredDeathmatchToiletAndRewrite) {
    struct Case {
        MapType map;
        bool toilet;
        float bonus;
    };
    for (const Case k : {Case{MapType::BigCity, false, 0.0f}, Case{MapType::Deathmatch, false, 0.1f},
                         Case{MapType::BigCity, true, 0.1f}}) {
        SCOPED_TRACE(EnumName(k.map) + (k.toilet ? " toilet" : ""));
        NextbotMatch m(k.map);
        ASSERT_NE(m.level, nullptr);
        const Configuration& c = Configuration::Data();
        Nextbot* bot = k.toilet ? Resources::Instantiate("Prefabs/Toilets/ToiletNextbot", m.level->GetTransform())
                                      ->GetComponent<Nextbot>()
                                : m.level->Nextbots[0].Get();
        EXPECT_FLOAT_EQ(bot->DefaultSpeed(), c.NextbotDefaultSpeed() + k.bonus);
        EXPECT_FLOAT_EQ(bot->FollowSpeed(), c.NextbotFollowSpeed(k.map) + k.bonus);
        const Movement* move = m.player->CharacterMovement();
        ASSERT_NE(move, nullptr);
        // A threat to a walker, but a runner with the standard rifle (0.92 of the run) keeps a head start.
        EXPECT_GE(bot->FollowSpeed(), 0.7f * move->speedRunning);
        EXPECT_LT(bot->FollowSpeed(), 0.92f * move->speedRunning);
        EXPECT_GT(bot->FollowSpeed(), move->speedWalking);
        if (k.toilet) {
            bot->MissionSetup(150, 1, false, true, 7.25f);
            EXPECT_FLOAT_EQ(bot->FollowSpeed(), 7.25f);
        }
    }
}

// A body entering the sphere becomes the target (a later one replaces it, a dead one is
// ignored); the chase runs at the chasing speed and ends at 13 m with the target dropped.
TEST(NextbotChase, FirstBodyInTheSphereIsTheTargetAndThirteenMetresLoseIt) {
    NextbotMatch m;
    ASSERT_NE(m.level, nullptr);
    Nextbot* bot = m.Lone();
    EXPECT_EQ(bot->Target(), nullptr);

    Human* dead = m.H(2);
    dead->SetHealth(0);
    Place(dead, m.By(Vector3(4, 0, 0)));
    m.harness.Step();
    EXPECT_EQ(bot->Target(), nullptr) << "a dead body is no target";

    Place(m.H(0), m.By(Vector3(8, 0, 0)));
    m.harness.Step();
    EXPECT_EQ(bot->Target(), static_cast<IPlayer*>(m.H(0)));
    Place(m.H(1), m.By(Vector3(0, 0, 6)));
    m.harness.Step();
    EXPECT_EQ(bot->Target(), static_cast<IPlayer*>(m.H(1))) << "a newcomer replaces the target";
    m.harness.StepSeconds(0.35f);  // the patrol looks for a target every 0.3 s
    EXPECT_FLOAT_EQ(bot->GetComponent<NavMeshAgent>()->speed, bot->FollowSpeed());

    // Exactly 13 m away (measured from the nextbot as it stands) ends the chase.
    const Vector3 at = bot->GetTransform()->Position();
    Place(m.H(0), m.Far());
    Place(m.H(1), at + Vector3(13.0f, 0, 0));
    m.harness.Step();
    m.harness.Step();
    EXPECT_EQ(bot->Target(), nullptr);
}

// The touch at striking distance kills the target with 100 from the nextbot: a computer
// human, and the local player once its protection is over; the report counts the kills.
TEST(NextbotChase, TouchKillsAHumanAndThePlayer) {
    NextbotMatch m;
    ASSERT_NE(m.level, nullptr);
    Nextbot* bot = m.Lone();
    Place(m.H(0), m.By(Vector3(5, 0, 0)));
    m.harness.StepSeconds(3.0f);
    EXPECT_TRUE(m.H(0)->IsDead()) << "caught and touched";
    EXPECT_EQ(bot->PlayerInfo()->Score, 1);
    EXPECT_EQ(bot->Target(), nullptr);

    Place(m.player, bot->GetTransform()->Position() + Vector3(0, 0, 4));
    m.harness.StepSeconds(3.0f);
    EXPECT_TRUE(m.player->IsDead());
    EXPECT_EQ(bot->PlayerInfo()->Score, 2);

    const nlohmann::json report = MatchSummaryJson();
    const nlohmann::json& entry = report["nextbots"][0];
    EXPECT_EQ(entry["score"], 2);
    EXPECT_GE(entry["kills"].get<int>(), 1) << "the player's death is credited to the match kills";
    EXPECT_EQ(entry["deaths"], 0);
    EXPECT_GT(entry["distance_m"].get<float>(), 1.0f);
    EXPECT_GT(entry["chase_s"].get<float>(), 0.0f);
}

// A target standing more than 1 m above within 5 m makes the face hop: it rises 1.5 m,
// strikes once at the top and comes back down.
TEST(NextbotChase, HopReachesOneAndAHalfMetresAndComesBack) {
    NextbotMatch m;
    ASSERT_NE(m.level, nullptr);
    Nextbot* bot = m.Lone();
    bot->StopAllRoutines();
    Transform* face = bot->PreviewRoot();
    const float start = face->LocalPosition().y;
    bot->Jump();
    float top = start;
    for (int i = 0; i < 70; ++i) {
        m.harness.Step();
        top = std::max(top, face->LocalPosition().y);
    }
    EXPECT_NEAR(top, start + 1.5f, 0.1f);
    EXPECT_FLOAT_EQ(face->LocalPosition().y, start);
    EXPECT_FALSE(bot->Jumping());
}

// A target pressed into a corner of the maze, where the nextbot's ground stops short of the
// humans' (its body stands 1.4 m off), is still struck: the face lunges the rest of the way.
// A target it cannot strike (here one shielded from harm) does not hold it there: the chase is
// given up within seconds and the patrol goes on.
TEST(NextbotChase, StrikesATargetInACornerAndGivesUpOneItCannotHurt) {
    NextbotMatch m(MapType::Labyrinth);
    ASSERT_NE(m.level, nullptr);
    Nextbot* bot = m.Lone();
    int next = 0;
    for (const Vector3 corner : {Vector3(-46.9f, 0.08f, 47.0f), Vector3(47.0f, 0.08f, -46.9f)}) {
        SCOPED_TRACE(corner.x);
        Human* h = m.H(next++);
        bot->ForceMoveToPoint(corner + Vector3(corner.x > 0 ? -2.5f : 2.5f, 0, corner.z > 0 ? -2.5f : 2.5f));
        m.harness.StepSeconds(0.5f);
        Place(h, corner);
        m.harness.StepSeconds(5.0f);
        EXPECT_TRUE(h->IsDead()) << "struck in the corner; the nextbot stands "
                                 << Vec3::Distance(bot->GetTransform()->Position(), h->GetTransform()->Position())
                                 << " m off";
        EXPECT_FALSE(bot->Lunging());
        EXPECT_NEAR(bot->PreviewRoot()->LocalPosition().x, 0.0f, 1e-4f) << "the face is back";
    }

    // One the strike cannot hurt: the nextbot leaves it within the chase's give-up time.
    class Shielded : public PlayersCore {
    public:
        Shielded() : PlayersCore(game::PlayerType::Human) {}
        void GetDamage(float, IPlayer*) override {}
        void PickUpLoot(LootType) override {}
    };
    GameObject* o = GameObject::Create("Shielded", m.level->GetTransform());
    o->SetTag("Human");
    o->AddComponent<CapsuleCollider>()->SetRadius(0.35f);
    auto* shielded = o->AddComponent<Shielded>();
    const Vector3 corner(-46.9f, 0.08f, 47.0f);
    o->GetTransform()->SetPosition(corner);
    bot->ForceMoveToPoint(corner + Vector3(1.0f, 0, -1.2f));
    bot->SetTarget(shielded);
    m.harness.StepSeconds(Nextbot::ChaseGiveUpSeconds + 3.0f);
    EXPECT_EQ(bot->Target(), nullptr);
    m.harness.StepSeconds(4.0f);
    EXPECT_GT(Vec3::Distance(bot->GetTransform()->Position(), corner), 3.0f) << "it walks on";
}

// Before the fight begins the speed randomiser sets the agent's speed; once a sandbox
// nextbot chases, it runs at the chase speed, whatever the randomiser left.
TEST(NextbotTargets, SandboxChaseRunsAtTheChaseSpeed) {
    NextbotMatch m(MapType::Sandbox);
    ASSERT_NE(m.level, nullptr);
    for (int k = 0; k < 3; ++k) {
        const Vector3 near = m.player->GetTransform()->Position() + Vector3(6.0f + 2.0f * float(k), 0, 0);
        Nextbot* bot = m.level->SpawnNextbot(Configuration::Data().Nextbots()[size_t(k)], near, k);
        ASSERT_NE(bot, nullptr);
        m.level->Nextbots.emplace_back(bot);
    }
    m.harness.StepSeconds(3.0f);
    for (const auto& bot : m.level->Nextbots)
        EXPECT_NE(bot->GetComponent<NavMeshAgent>()->speed, bot->FollowSpeed()) << "the randomiser ran";
    // Past the player's spawn grace: a body in it is no target.
    for (int i = 0; i < 1200 && m.player->Untouchable(); ++i) m.harness.Step();
    ASSERT_FALSE(m.player->Untouchable());
    for (const auto& bot : m.level->Nextbots) bot->SandboxCanMove = true;
    m.harness.StepSeconds(0.5f);
    for (const auto& bot : m.level->Nextbots) {
        ASSERT_NE(bot->Target(), nullptr);
        EXPECT_FLOAT_EQ(bot->GetComponent<NavMeshAgent>()->speed, bot->FollowSpeed());
    }
}

// The face turns to the camera; the chase sound is the kind's own, fully 3D, and pauses
// out of earshot.
TEST(NextbotChase, FaceTurnsToTheCameraAndTheSoundFadesWithDistance) {
    NextbotMatch m;
    ASSERT_NE(m.level, nullptr);
    Nextbot* a = m.level->Nextbots[0].Get();
    Nextbot* b = m.level->Nextbots[1].Get();
    m.harness.Step();
    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    Vector3 to = cam->GetTransform()->Position() - a->PreviewRoot()->Position();
    to.y = 0;
    Vector3 fwd = a->PreviewRoot()->Forward();
    fwd.y = 0;
    EXPECT_GT(Vec3::Dot(Vec3::Normalized(to), Vec3::Normalized(fwd)), 0.99f);

    AudioSource* sa = a->GetComponent<AudioSource>();
    AudioSource* sb = b->GetComponent<AudioSource>();
    ASSERT_TRUE(sa && sb && sa->clip && sb->clip);
    EXPECT_NE(sa->clip, sb->clip);
    EXPECT_TRUE(sa->loop);
    EXPECT_FLOAT_EQ(sa->spatialBlend, 1.0f);
    ASSERT_NE(AudioListener::Active(), nullptr);
    const Vector3 ear = AudioListener::Active()->GetTransform()->Position();
    a->ForceMoveToPoint(ear + Vector3(sa->maxDistance + 50, 0, 0));
    a->GetTransform()->SetPosition(ear + Vector3(sa->maxDistance + 50, 0, 0));
    m.harness.Step();
    EXPECT_FALSE(sa->isPlaying());
    EXPECT_LT(sa->RolloffAt(sa->maxDistance * 0.5f), sa->RolloffAt(sa->minDistance));
}

// Sandbox: passive and invulnerable until the fight begins; then it hunts the player,
// and once an ally exists it always turns to an ally instead.
TEST(NextbotTargets, SandboxWaitsThenPrefersAlliesOverThePlayer) {
    NextbotMatch m(MapType::Sandbox);
    ASSERT_NE(m.level, nullptr);
    const Vector3 near = m.player->GetTransform()->Position() + Vector3(6, 0, 0);
    Nextbot* bot = m.level->SpawnNextbot(Configuration::Data().Nextbots()[3], near, 0);
    ASSERT_NE(bot, nullptr);
    m.level->Nextbots.emplace_back(bot);
    m.harness.StepSeconds(2.0f);
    EXPECT_EQ(bot->Target(), nullptr);
    bot->GetDamage(50, m.player);
    EXPECT_FLOAT_EQ(bot->Health(), 100.0f) << "passive sandbox nextbots take no damage";

    bot->SandboxCanMove = true;
    m.harness.Step();
    m.harness.Step();
    EXPECT_EQ(bot->Target(), static_cast<IPlayer*>(m.player));

    GameObject* allyObject = GameObject::Create("Ally", m.level->GetTransform());
    allyObject->SetTag("Allies");
    auto* ally = allyObject->AddComponent<TestAlly>();
    allyObject->GetTransform()->SetPosition(near + Vector3(0, 0, 5));
    m.level->Allies.emplace_back(allyObject);
    m.harness.Step();
    m.harness.Step();
    EXPECT_EQ(bot->Target(), static_cast<IPlayer*>(ally));
    bot->GetDamage(30, m.player);
    EXPECT_FLOAT_EQ(bot->Health(), 70.0f);
}

// Mission: released nextbots chase the player at once at their rewritten speed; two hits
// in one frame cost health once, and the health bar shows it.
TEST(NextbotTargets, MissionNextbotChasesThePlayerAndTakesOneHitAFrame) {
    NextbotMatch m(MapType::BigCity_Mission);
    ASSERT_NE(m.level, nullptr);
    const Vector3 near = m.player->GetTransform()->Position() + Vector3(8, 0, 0);
    Nextbot* bot = m.level->SpawnNextbot(Configuration::Data().Nextbots()[1], near, 0);
    ASSERT_NE(bot, nullptr);
    bot->MissionSetup(200, 1.5f, true, true, 5.0f);
    m.harness.Step();
    EXPECT_EQ(bot->Target(), nullptr) << "a mission nextbot waits for its wave";
    bot->StartMoving();
    m.harness.Step();
    m.harness.Step();
    EXPECT_EQ(bot->Target(), static_cast<IPlayer*>(m.player));
    EXPECT_FLOAT_EQ(bot->GetComponent<NavMeshAgent>()->speed, 5.0f);
    EXPECT_FLOAT_EQ(bot->GetTransform()->LocalScale().x, 1.5f);

    bot->GetDamage(40, m.player);
    bot->GetDamage(40, m.player);
    EXPECT_FLOAT_EQ(bot->Health(), 160.0f);
    m.harness.Step();
    bot->GetDamage(40, m.player);
    EXPECT_FLOAT_EQ(bot->Health(), 120.0f);
    auto* bar = bot->GetComponentInChildren<HealthBar>();
    ASSERT_NE(bar, nullptr) << "shown";
    EXPECT_FLOAT_EQ(bar->healthImage->fillAmount, 0.6f);
    m.harness.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(bar->deltaImage->fillAmount, 0.6f) << "the trail caught up";
}

// A toilet's touch only starts its attack animation; the 30 damage lands when the attack
// state reaches its hit time, once per pass.
TEST(NextbotToilet, AttackLandsThroughTheAnimationOncePerPass) {
    NextbotMatch m(MapType::Sandbox);
    ASSERT_NE(m.level, nullptr);
    m.harness.StepSeconds(Configuration::Data().PlayerNonDamageTime() + 0.2f);
    const Vector3 p = m.player->GetTransform()->Position();
    GameObject* o = Resources::Instantiate("Prefabs/Toilets/ToiletNextbot", m.level->GetTransform(), p + Vector3(0, 0, 4));
    Nextbot* toilet = o->GetComponent<Nextbot>();
    toilet->Set(Configuration::Data().SkibidiToilets()[0], p + Vector3(0, 0, 4), 0, false);
    m.harness.Step();
    toilet->StopAllRoutines();
    toilet->SandboxCanMove = true;
    toilet->SetTarget(m.player);
    // Out of body contact (that kills by itself), inside the strike.
    Place(m.player, toilet->GetTransform()->Position() + Vector3(0, 0, 1.4f));
    m.harness.Step();

    toilet->TryToTouchPlayer();
    m.harness.Step();
    Animator* animator = o->GetComponentInChildren<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    EXPECT_FLOAT_EQ(m.player->Health(), 100.0f) << "nothing before the hit time";
    m.harness.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(m.player->Health(), 70.0f);
    m.harness.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(m.player->Health(), 70.0f) << "one hit per pass";
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
}

// A helicopter fires nothing while the sandbox fight has not begun; then rockets leave
// its muzzle towards the target, pushed along it, owned by the helicopter.
TEST(NextbotHelicopter, FiresRocketsOnlyOnceTheFightBegan) {
    NextbotMatch m(MapType::Sandbox);
    ASSERT_NE(m.level, nullptr);
    ASSERT_TRUE(Resources::HasTemplate(Nextbot::RocketTemplate));
    const Vector3 p = m.player->GetTransform()->Position();
    GameObject* o = Resources::Instantiate("Prefabs/Players/HelicopterNextbot", m.level->GetTransform(), p + Vector3(12, 0, 0));
    Nextbot* heli = o->GetComponent<Nextbot>();
    heli->Set(Configuration::Data().Nextbots()[4], p + Vector3(12, 0, 0), 0, false);
    m.level->Nextbots.emplace_back(heli);
    m.harness.Step();
    heli->SetTarget(m.player);
    m.harness.StepSeconds(5.0f);
    EXPECT_EQ(heli->RocketsFired, 0);
    EXPECT_TRUE(FindObjectsOfType<HelicopterRocket>().empty());

    heli->SandboxCanMove = true;
    heli->StopAllRoutines();
    heli->SetTarget(m.player);
    heli->FireRocket();
    ASSERT_EQ(heli->RocketsFired, 1);
    const auto rockets = FindObjectsOfType<HelicopterRocket>();
    ASSERT_EQ(rockets.size(), 1u);
    HelicopterRocket* r = rockets[0];
    EXPECT_EQ(r->owner.Get(), heli) << "its hits are the helicopter's";
    EXPECT_LT(Vec3::Distance(r->GetTransform()->Position(), heli->IOSAttackRoot()->Position()), 1e-3f);
    const Vector3 aim = m.player->GetTransform()->Position() + Vector3(0, 1, 0) - heli->IOSAttackRoot()->Position();
    Rigidbody* body = r->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(Vec3::Magnitude(body->Velocity()), 30.0f / body->Mass(), 0.05f) << "an impulse of 30";
    EXPECT_GT(Vec3::Dot(Vec3::Normalized(body->Velocity()), Vec3::Normalized(aim)), 0.99f);
    EXPECT_GT(Vec3::Dot(r->GetTransform()->Forward(), Vec3::Normalized(aim)), 0.99f);
    // Its own routine keeps firing once it may.
    heli->StartMoving();
    m.harness.StepSeconds(4.5f);
    EXPECT_GE(heli->RocketsFired, 2);
}

// Death on each kind of map: ordinary maps deactivate and respawn it (100 health, moving
// again), Deathmatch keeps it down, sandbox and mission maps remove it (a mission counts
// the kill for the wave; a toilet plays its death for 2 s first).
TEST(NextbotDeath, EachKindOfMap) {
    {
        NextbotMatch m(MapType::BigCity);
        ASSERT_NE(m.level, nullptr);
        Nextbot* bot = m.level->Nextbots[0].Get();
        bot->Death();
        EXPECT_FALSE(bot->GetGameObject()->ActiveSelf());
        m.harness.StepSeconds(Configuration::Data().NextbotRespawnTime() + 0.1f);
        EXPECT_TRUE(bot->GetGameObject()->ActiveSelf());
        EXPECT_FLOAT_EQ(bot->Health(), 100.0f);
        EXPECT_EQ(m.level->Nextbots.size(), 25u);
        m.harness.StepSeconds(7.0f);
        EXPECT_TRUE(bot->ExpectedToMove()) << "moving again";
    }
    {
        NextbotMatch m(MapType::Deathmatch);
        ASSERT_NE(m.level, nullptr);
        Nextbot* bot = m.level->Nextbots[0].Get();
        bot->Death();
        m.harness.StepSeconds(Configuration::Data().NextbotRespawnTime() + 2.0f);
        EXPECT_FALSE(bot->GetGameObject()->ActiveSelf());
        EXPECT_EQ(m.level->Nextbots.size(), 15u);
    }
    {
        NextbotMatch m(MapType::Sandbox);
        ASSERT_NE(m.level, nullptr);
        Nextbot* bot = m.level->SpawnNextbot(Configuration::Data().Nextbots()[0], m.player->GetTransform()->Position(), 0);
        m.level->Nextbots.emplace_back(bot);
        Ref<Nextbot> ref(bot);
        bot->Death();
        m.harness.Step();
        EXPECT_FALSE(ref);
        EXPECT_TRUE(m.level->Nextbots.empty());

        GameObject* o = Resources::Instantiate("Prefabs/Toilets/ToiletNextbot", m.level->GetTransform());
        Ref<Nextbot> toilet(o->GetComponent<Nextbot>());
        toilet->Set(Configuration::Data().SkibidiToilets()[1], m.player->GetTransform()->Position(), 1, false);
        m.level->Nextbots.emplace_back(toilet.Get());
        toilet->Death();
        m.harness.StepSeconds(1.0f);
        ASSERT_TRUE(toilet) << "the toilet plays its death first";
        EXPECT_TRUE(o->GetComponentInChildren<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Death"));
        EXPECT_TRUE(m.level->Nextbots.empty());
        m.harness.StepSeconds(1.2f);
        EXPECT_FALSE(toilet);
    }
    {
        NextbotMatch m(MapType::BigCity_Mission);
        ASSERT_NE(m.level, nullptr);
        Nextbot* bot = m.level->SpawnNextbot(Configuration::Data().Nextbots()[0], m.player->GetTransform()->Position(), 0);
        bot->MissionSetup(50, 1, false, false, 0);
        m.level->Nextbots.emplace_back(bot);
        const int before = m.level->Waves().WaveKilledEnemies();
        Ref<Nextbot> ref(bot);
        bot->GetDamage(60, m.player);
        m.harness.Step();
        EXPECT_FALSE(ref);
        EXPECT_EQ(m.level->Waves().WaveKilledEnemies(), before + 1);
    }
}

// Killing a nextbot as the human player pays the score and 2 human-rank experience; a
// kill by a computer human only raises that human's score.
TEST(NextbotDeath, KillCredit) {
    NextbotMatch m;
    ASSERT_NE(m.level, nullptr);
    Nextbot* a = m.level->Nextbots[0].Get();
    Nextbot* b = m.level->Nextbots[1].Get();
    int killQuests = 0;
    Actions::Quests::OnTaskComplete = [&killQuests](QuestType kind, const std::any& value) {
        if (kind == QuestType::Kill && std::any_cast<PlayerType>(value) == PlayerType::Nextbot) ++killQuests;
    };
    a->GetDamage(60, m.player);
    EXPECT_FLOAT_EQ(a->Health(), 40.0f);
    a->GetDamage(60, m.player);
    EXPECT_TRUE(a->IsDead());
    EXPECT_EQ(killQuests, 1) << "the player's nextbot kill counts for the kill-nextbots quests";
    EXPECT_EQ(Saves::State().PlayerScore, 1);
    EXPECT_EQ(Saves::State().PlayerHumanKills, 2);
    EXPECT_EQ(Saves::State().PlayerNextbotKills, 0);
    EXPECT_EQ(m.player->PlayerInfo()->Score, 1);
    a->GetDamage(60, m.player);
    EXPECT_EQ(Saves::State().PlayerScore, 1) << "a dead nextbot takes no more hits";

    b->GetDamage(100, m.H(0));
    EXPECT_EQ(m.H(0)->PlayerInfo()->Score, 1);
    EXPECT_EQ(Saves::State().PlayerScore, 1);
    EXPECT_EQ(killQuests, 1) << "a computer human's kill is not the player's";
    Actions::Quests::OnTaskComplete = nullptr;

    Interface::Instance()->SetGameStatus(StatusOfGame::RoundEnd);
    Nextbot* c = m.level->Nextbots[2].Get();
    c->GetDamage(100, m.player);
    EXPECT_FALSE(c->IsDead()) << "hits are ignored at round end";
}
