// Shots in flight: bullets that never step over thin walls or bodies, the
// shooter's own body, rockets' arming and blast, the steered rocket's view,
// the helicopter rocket's damage, the laser, the shooting props, the HUD's hit
// marker and the shots of the match report.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "CharacterFixture.h"
#include "engine/testing/Harness.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UI.h"
#include "game/agents/AgentTemplates.h"
#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/data/Configuration.h"
#include "game/match/MatchFixture.h"
#include "game/match/MatchSummary.h"
#include "game/match/MatchTemplates.h"
#include "game/player/Car.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/player/PlayerContent.h"
#include "game/player/input/PlayerJoystick.h"
#include "game/player/weapons/ControlledRocketCamera.h"
#include "game/player/weapons/ExplosiveBarrel.h"
#include "game/player/weapons/GasTank.h"
#include "game/player/weapons/HelicopterRocket.h"
#include "game/player/weapons/Laser.h"
#include "game/player/weapons/Projectile.h"
#include "game/player/weapons/ProjectileScript.h"
#include "game/player/weapons/ProjectileTemplates.h"
#include "game/player/weapons/ShootingTarget.h"
#include "game/ui/Interface.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/WeaponFeedback.h"

using namespace engine;
using namespace game;

namespace {

/// A bare physics scene with the configuration and the weapons' templates.
struct Range {
    // The harness is a member, so it is already built when this body runs, and it outlives the
    // destructor body that puts the old asset root back. The root and the configuration path have
    // to be set before Load, and the templates registered before a test instantiates a shot by its
    // path.
    Range() {
        previousRoot = MatchFixture::SwapAssetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
        Configuration::SetPath(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
        Configuration::Load();
        RegisterProjectileTemplates();
        // A centre at -0.5 with a height of 1 puts the top of the floor at y = 0, the height at
        // which the tests place feet. It reaches from -100 to 100, so shots that start at z = -50
        // are still over it.
        Block("floor", {0, -0.5f, 0}, {200, 1, 200}, "Concrete");
    }
    ~Range() { MatchFixture::SwapAssetRoot(previousRoot); }

    // The position is the centre of the box, not its base. The tag matters as much as the size:
    // the tests find a hit on a "Concrete" block by counting "Impact_Concrete" effects.
    static GameObject* Block(const std::string& name, Vector3 centre, Vector3 size, const char* tag) {
        GameObject* o = GameObject::Create(name);
        o->SetTag(tag);
        o->GetTransform()->SetPosition(centre);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
    static Nextbot* Bot(Vector3 feet) {
        GameObject* o = BuildNextbotObject(nullptr);
        o->GetTransform()->SetPosition(feet);
        return o->GetComponent<Nextbot>();
    }
    // Launches a shot along its velocity, which also gives it its heading, so the velocity must
    // not be zero. The prefab must carry a Rigidbody, as the result is used unchecked.
    GameObject* Fire(const std::string& path, Vector3 from, Vector3 velocity, GameObject* shooter = nullptr) {
        GameObject* shot = content::Instantiate(path, nullptr, from, Quat::LookRotation(velocity));
        // Bullets carry a Projectile and rockets a ProjectileScript, so the shooter is handed to
        // whichever component is there. With no shooter given, the reference is reset to null.
        if (auto* p = shot->GetComponent<Projectile>()) p->FromPlayer.Reset(shooter);
        if (auto* r = shot->GetComponent<ProjectileScript>()) r->FromPlayer.Reset(shooter);
        shot->GetComponent<Rigidbody>()->SetVelocity(velocity);
        Physics::SyncTransforms();
        return shot;
    }
    /// Living objects with this name (effects are named after their kind).
    static int Count(const std::string& name) {
        int n = 0;
        // Each comparison adds 0 or 1. The name has to match exactly, so an object with a longer
        // name is not counted.
        for (GameObject* o : Scene::Current()->AllObjects(true)) n += o->Name() == name;
        return n;
    }

    std::string previousRoot;
    Harness harness;
};

/// A direct match with the local player (Backrooms), as the player tests use.
struct ShotMatch : MatchFixture {
    ShotMatch() {
        level = Start(MapType::Backrooms, PlayerType::Human);
        player = Player::Instance();
        hud = Interface::Instance()->Windows().Game.Get();
    }
    // Waits out the time during which the player takes no damage, plus 0.1 s of margin. Tests that
    // measure damage to the local player need this first.
    void Unprotect() { harness.StepSeconds(Configuration::Data().PlayerNonDamageTime() + 0.1f); }
    Vector3 Chest() const { return player->GetTransform()->Position() + Vector3(0, 1.2f, 0); }
    Level* level = nullptr;
    Player* player = nullptr;
    GameWindow* hud = nullptr;
};

}  // namespace

TEST(Bullets, FastBulletsStopAtAThinWallOrABodyFromFiftyMetres) {
    struct Case {
        float speed;
        bool wall;  // a 0.1 m concrete wall with a nextbot behind it, or the nextbot in the open
    };
    // At 4000 m/s even a hundredth of a second covers 40 m, 400 times the wall's thickness, so
    // comparing positions from step to step would miss both the wall and the body.
    for (Case c : {Case{400, true}, Case{1500, true}, Case{4000, true}, Case{400, false}, Case{4000, false}}) {
        SCOPED_TRACE(testing::Message() << c.speed << " m/s, " << (c.wall ? "wall" : "body"));
        Range r;
        if (c.wall) Range::Block("wall", {0, 1.5f, 0}, {6, 3, 0.1f}, "Concrete");
        // Behind the wall the bot stands 2 m further along the same line, so a bullet that got
        // through would hurt it. In the open it stands at the origin itself.
        Nextbot* bot = Range::Bot({0, 0, c.wall ? 2.0f : 0.0f});
        Physics::SyncTransforms();
        // The Ref becomes empty once the bullet is destroyed, which is how the loop below and the
        // last check see its end.
        Ref<GameObject> bullet(r.Fire("Prefabs/Projectiles/Bullet", {0, 1.3f, -50}, {0, 0, c.speed}));
        ASSERT_TRUE(bullet.Get());
        // Read before the flight, because the bullet and its multiplier are gone after the hit.
        const float damage = Configuration::Data().BulletDamageSize() * bullet->GetComponent<Projectile>()->DamageMult;
        float furthest = -50;
        // The slowest bullet needs 0.125 s for its 50 m, so the cap of 60 steps ends the loop only
        // if a bullet fails to disappear.
        for (int i = 0; i < 60 && bullet.Get(); ++i) {
            r.harness.Step();
            // The step may have removed the bullet, so it is looked up again before its position
            // is read.
            if (bullet.Get()) furthest = std::max(furthest, bullet->GetTransform()->Position().z);
        }
        if (c.wall) {
            // The wall is 0.1 m thick and centred on z = 0, so 0.05 is its far face.
            EXPECT_LE(furthest, 0.05f) << "the bullet passed the wall";
            EXPECT_EQ(Range::Count("Impact_Concrete"), 1);
            EXPECT_FLOAT_EQ(bot->Health(), 100.0f);
        } else {
            EXPECT_LE(furthest, 0.1f) << "the bullet passed through the body";
            EXPECT_EQ(Range::Count("Impact_Blood"), 1);
            // An exact value rather than "less than 100": the same bullet must not count twice
            // against one body.
            EXPECT_FLOAT_EQ(bot->Health(), 100.0f - damage);
        }
        EXPECT_FALSE(bullet.Get()) << "a bullet that hit a tagged surface is removed";
    }
}

TEST(Bullets, TheShootersOwnBodyNeverStopsAShotFromTheCamera) {
    using namespace character_test;
    CharacterFixture f;
    RegisterProjectileTemplates();
    Configuration::Load();
    // Centred at z = 12 and 0.2 m thick, the wall has its near face at 11.9, where the impact is
    // expected below.
    Block("wall", {0, 1.5f, 12}, {8, 3, 0.2f})->GetGameObject()->SetTag("Concrete");
    Physics::SyncTransforms();
    Weapon* w = f.Equip(4);
    ASSERT_NE(w, nullptr);
    // The effects are compared with this earlier count, so the test asks for exactly one new
    // impact.
    const int before = Range::Count("Impact_Concrete");
    w->Fire(0.0f);
    f.harness.StepFrames(20);
    EXPECT_EQ(Range::Count("Impact_Concrete"), before + 1) << "the shot must reach the wall, not stop in the capsule";
    for (GameObject* o : Scene::Current()->AllObjects(true)) {
        if (o->Name() == "Impact_Concrete") {
            EXPECT_NEAR(o->GetTransform()->Position().z, 11.9f, 0.05f);
        }
    }
}

TEST(Rockets, ATouchBeforeArmingDoesNotExplodeOneAfterDoes) {
    struct Case {
        float wallAt;
        bool armedOnStart;
        int explosions;
    };
    // At 60 m/s the near wall's face, 1.35 m away, is reached after about 0.02 s, and the far
    // one's, 29.85 m away, after about 0.5 s. Arming has to fall between the two, and the one
    // second run below covers both.
    for (Case c : {Case{1.5f, false, 0}, Case{1.5f, true, 1}, Case{30.0f, false, 1}}) {
        SCOPED_TRACE(testing::Message() << "wall at " << c.wallAt << (c.armedOnStart ? ", armed on start" : ""));
        Range r;
        Range::Block("wall", {0, 1.5f, c.wallAt}, {6, 3, 0.3f}, "Concrete");
        GameObject* rocket = content::Instantiate("Prefabs/Projectiles/Rocket", nullptr, {0, 1.3f, 0}, Quat::Identity);
        // Set before the first step, so the rocket already has the switch when it starts to fly.
        rocket->GetComponent<ProjectileScript>()->canExplodeOnStart = c.armedOnStart;
        rocket->GetComponent<Rigidbody>()->SetVelocity({0, 0, 60});
        r.harness.StepSeconds(1.0f);
        EXPECT_EQ(Range::Count("ExplosionEffect"), c.explosions);
    }
}

// The player's launcher at a nextbot from close by to far off: every hit bursts, however
// young the rocket, and no dud is left lying. On a floor high over the map, FIRE tapped.
TEST(Rockets, TheLaunchersRocketBurstsOnAHitAtAnyRange) {
    for (float metres : {1.5f, 3.0f, 5.0f, 8.0f, 12.0f, 20.0f}) {
        SCOPED_TRACE(testing::Message() << metres << " m");
        ShotMatch m;
        ASSERT_NE(m.player, nullptr);
        // This is the health left after one burst, not the loss: a rocket's blast is worth five
        // bullets.
        const float damage = 100.0f - Configuration::Data().BulletDamageSize() * 5.0f;
        m.hud->ShowPlayerHUD(true);
        m.hud->StartGame();
        m.harness.StepSeconds(5.2f);
        m.player->PickUpLoot(LootType::Weapon_2);
        Range::Block("roof", {0, 79.5f, 0}, {80, 1, 80}, "Concrete");
        auto* controller = m.player->GetComponent<CharacterController>();
        // The controller is off while the player is moved and comes back on at the new place, 0.05
        // m above the top of the roof at y = 80.
        controller->SetEnabled(false);
        m.player->GetTransform()->SetPosition({0, 80.05f, -10});
        controller->SetEnabled(true);
        Nextbot* bot = m.level->Nextbots[0].Get();
        // With its routines stopped and its agent off, the bot stays at the distance it is given
        // below.
        bot->StopAllRoutines();
        bot->GetComponent<NavMeshAgent>()->SetEnabled(false);
        m.harness.StepSeconds(1.0f);  // the launcher comes up
        Transform* eye = m.player->MainCamera()->GetTransform();
        Vector3 ahead = eye->Forward();
        // Dropping the height and normalising again keeps the distance true on the level. With a
        // camera tilted downward, the unflattened direction would put the bot nearer than the
        // metres of the case.
        ahead.y = 0;
        ahead = glm::normalize(ahead);
        bot->GetTransform()->SetPosition(Vector3(eye->Position().x, 80.0f, eye->Position().z) + ahead * metres);
        Physics::SyncTransforms();
        m.harness.Step();
        // Makes sure that nothing has hurt the bot yet, so the loss measured later belongs to the
        // one shot.
        ASSERT_FLOAT_EQ(bot->Health(), 100.0f);
        const int shots = m.player->CharacterCore()->shotsInMatch;
        ui::Button* fire = m.hud->FireButton();
        PointerEvent e;
        // Press and release carry the same id, which makes them one finger. Two frames lie between
        // them, and the count below must rise by exactly one.
        e.id = 4;
        e.position = fire->GetComponent<ui::RectTransform>()->ScreenRect().Center();
        e.phase = PointerPhase::Down;
        Input::FeedPointer(e);
        m.harness.StepFrames(2);
        e.phase = PointerPhase::Up;
        Input::FeedPointer(e);
        m.harness.StepSeconds(1.0f);
        ASSERT_EQ(m.player->CharacterCore()->shotsInMatch, shots + 1);
        EXPECT_FLOAT_EQ(bot->Health(), damage);
        int rockets = 0;
        // A rocket already on its way out does not count as a dud; one that is merely lying there
        // does.
        for (GameObject* o : Scene::Current()->AllObjects(true)) rockets += o->Name() == "Rocket" && !o->IsDestroying();
        EXPECT_EQ(rockets, 0) << "no dud lies about";
    }
}

TEST(Rockets, TheBlastHurtsEveryNextbotInsideAndNeverTouchesThePlayer) {
    Range r;
    Range::Block("wall", {0, 1.5f, 10}, {10, 3, 0.3f}, "Concrete");
    // The rocket bursts at about (0, 1.3, 9.85); its template's radius is 6 m.
    Nextbot* inside[] = {Range::Bot({1.5f, 0, 8}), Range::Bot({-3.5f, 0, 7}), Range::Bot({2.5f, 0, 6})};
    // About 9.4 m from the burst, well beyond the 6 m radius. The three inside are about 2.7, 4.7
    // and 4.8 m away, measured to their feet.
    Nextbot* outside = Range::Bot({5, 0, 2});
    inside[2]->SetHealth(30.0f);  // the third dies and credits the shooter
    auto cube = [](const char* name, Vector3 at, const char* tag) {
        GameObject* o = Range::Block(name, at, {0.5f, 0.5f, 0.5f}, tag);
        o->AddComponent<Rigidbody>()->SetMass(5.0f);
        return o->GetComponent<Rigidbody>();
    };
    // About 3.9 m from the burst and the crate about 2.6 m, both within the radius. It is
    // therefore the tag and not the distance that must keep this cube still.
    Rigidbody* playerCube = cube("player", {3.5f, 0.3f, 8.5f}, "Player");
    Rigidbody* crate = cube("crate", {-2, 0.3f, 8.5f}, "Untagged");
    GameObject* stand = GameObject::Create("stand");
    stand->GetTransform()->SetPosition({0, 0, -10});
    GameObject* shooter = BuildHumanObject(stand->GetTransform());  // the rocket leaves from inside its capsule
    Physics::SyncTransforms();
    // The cubes start with their undersides 0.05 m above the floor, so they get a few frames to
    // settle before the shot.
    r.harness.StepFrames(3);
    r.Fire("Prefabs/Projectiles/Rocket", {0, 1.3f, -10}, {0, 0, 60}, shooter);
    // The wall's face is 19.85 m from the start, about 0.33 s at 60 m/s, which leaves time for the
    // push to show.
    r.harness.StepSeconds(0.5f);
    ASSERT_EQ(Range::Count("ExplosionEffect"), 1);
    const float damage = Configuration::Data().BulletDamageSize() * 5.0f;
    // A blast as strong as a whole body fells every one inside.
    const bool fells = damage >= 100.0f;
    for (int i : {0, 1}) {
        if (fells) EXPECT_TRUE(inside[size_t(i)]->IsDead());
        else EXPECT_FLOAT_EQ(inside[size_t(i)]->Health(), 100.0f - damage);
    }
    EXPECT_TRUE(inside[2]->IsDead());
    // The third bot, with 30 health, dies in both cases. The other two add to the score only when
    // the configured damage fells a full body, hence 3 or 1.
    EXPECT_EQ(shooter->GetComponent<Human>()->PlayerInfo()->Score, fells ? 3 : 1) << "the kills are credited to the shooter";
    EXPECT_FLOAT_EQ(outside->Health(), 100.0f);
    // Height is left out, so the small drop onto the floor is not taken for a push.
    auto sideways = [](Rigidbody* rb, Vector3 start) {
        const Vector3 d = rb->GetTransform()->Position() - start;
        return std::hypot(d.x, d.z);
    };
    EXPECT_LT(sideways(playerCube, {3.5f, 0.3f, 8.5f}), 0.02f) << "objects tagged Player are never pushed";
    EXPECT_GT(sideways(crate, {-2, 0.3f, 8.5f}), 0.3f) << "the blast pushes other bodies";
}

TEST(Laser, EndsAtTheFirstHitOrFiveHundredMetresAheadAndSwitchesOff) {
    Range r;
    // A turn of 90 degrees about y points the laser along +x, which is why its free end is
    // expected at x = 500.
    GameObject* laser = content::Instantiate("Prefabs/Effects/Laser", nullptr, {0, 1, 0}, Quat::Euler(0, 90, 0));
    r.harness.Step();
    const LineRenderer* line = laser->GetComponent<LineRenderer>();
    ASSERT_EQ(line->points.size(), 2u);
    EXPECT_NEAR(Vec3::Distance(line->points[1], Vector3(500, 1, 0)), 0.0f, 1e-3f);
    Range::Block("wall", {20, 1, 0}, {1, 4, 4}, "Concrete");
    Physics::SyncTransforms();
    r.harness.Step();
    // The wall's centre at 20 less half its width gives 19.5. The same line object has moved its
    // end from 500, so the end is worked out again while the laser is on.
    EXPECT_NEAR(line->points[1].x, 19.5f, 1e-3f);
    r.harness.StepSeconds(0.35f);
    // The laser is switched off rather than destroyed, so the plain pointer can still be asked
    // here.
    EXPECT_FALSE(laser->ActiveSelf());
}

TEST(ShootingProps, BarrelsExplodeInAChainTargetsTipOverGasTanksBurstAfterTheirFuse) {
    Range r;
    auto place = [](const std::string& path, Vector3 at) { return content::Instantiate(path, nullptr, at, Quat::Identity); };
    // Barrels and the tank are held by Ref because they vanish when they burst; the target only
    // tips over and stays, so a plain pointer is enough.
    Ref<ExplosiveBarrel> first(place("Prefabs/Props/ExplosiveBarrel", {0, 0, 10})->GetComponent<ExplosiveBarrel>());
    Ref<ExplosiveBarrel> second(place("Prefabs/Props/ExplosiveBarrel", {1.0f, 0, 10})->GetComponent<ExplosiveBarrel>());
    Nextbot* bot = Range::Bot({-2, 0, 10});
    ShootingTarget* target = place("Prefabs/Props/Target", {-20, 0, 10})->GetComponent<ShootingTarget>();
    Ref<GasTank> tank(place("Prefabs/Props/GasTank", {20, 0, 10})->GetComponent<GasTank>());
    Physics::SyncTransforms();
    r.harness.StepFrames(2);

    // Three lanes 20 m apart give each shot its own prop. The 10 m take 0.025 s at 400 m/s, so the
    // four frames below are enough for the hits.
    r.Fire("Prefabs/Projectiles/Bullet", {0, 0.5f, 0}, {0, 0, 400});
    r.Fire("Prefabs/Projectiles/Bullet", {-20, 1.3f, 0}, {0, 0, 400});
    r.Fire("Prefabs/Projectiles/Bullet", {20, 0.6f, 0}, {0, 0, 400});
    r.harness.StepFrames(4);
    EXPECT_FALSE(first.Get()) << "the barrel that was shot went off";
    // Alive here and gone half a second later: the neighbour's own delay must lie between these
    // two checks.
    EXPECT_TRUE(second.Get()) << "its neighbour follows a moment later";
    EXPECT_LT(bot->Health(), 100.0f);
    EXPECT_TRUE(target->IsHit());
    ASSERT_TRUE(tank.Get());
    EXPECT_TRUE(tank->IsHit());
    r.harness.StepSeconds(0.5f);
    EXPECT_FALSE(second.Get());
    // The dot product is 1 for a target standing upright and 0 for one lying flat; below 0.2 means
    // it has tipped by more than about 78 degrees.
    EXPECT_LT(Vec3::Dot(target->GetTransform()->Up(), Vec3::Up), 0.2f) << "the target lies on its back";
    EXPECT_TRUE(tank.Get()) << "the fuse is still burning";
    r.harness.StepSeconds(1.0f);
    EXPECT_FALSE(tank.Get());
    // Two barrels and one tank make three bursts.
    EXPECT_GE(Range::Count("ExplosionEffect"), 3);
}

TEST(SteeredRocket, TakesTheViewAndGivesEverythingBackOnTheFrameItIsGone) {
    ShotMatch m;
    ASSERT_NE(m.player, nullptr);
    m.harness.StepFrames(5);
    Character* character = m.player->CharacterCore();
    PlayerJoystick* joystick = PlayerJoystick::Instance();
    Transform* hands = m.player->GetTransform()->Find("CameraRoot/MainCamera/Hands");
    ASSERT_TRUE(character && joystick && hands);
    // Sent along the longest free way out of the room.
    const Vector3 eye = m.Chest();
    Vector3 forward = Vec3::Forward;
    float longest = 0.0f;
    for (Vector3 d : {Vec3::Forward, Vec3::Back, Vec3::Right, Vec3::Left}) {
        RaycastHit hit;
        // The ray begins 0.6 m out so that it does not start within the player. A ray that meets
        // nothing counts as 200 m free.
        const float free = Physics::Raycast(eye + d * 0.6f, d, hit, 200.0f) ? hit.distance : 200.0f;
        // The comma joins both assignments into one statement, so both depend on the condition. On
        // a tie the earlier direction is kept.
        if (free > longest) longest = free, forward = d;
    }
    Ref<GameObject> rocket(content::Instantiate("Prefabs/Projectiles/ControlledRocket", nullptr, eye + forward, Quat::LookRotation(forward)));
    m.harness.Step();
    Ref<ControlledRocketCamera> camera(FindObjectOfType<ControlledRocketCamera>());
    ASSERT_TRUE(camera.Get());
    EXPECT_FALSE(m.hud->PlayerHUDShown());
    EXPECT_FALSE(joystick->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(character->LockRotate);
    EXPECT_FALSE(hands->GetGameObject()->ActiveSelf());

    ASSERT_TRUE(rocket.Get());
    // A finger dragged right on the look area turns the rocket, not the player.
    const float playerYaw = m.player->GetTransform()->EulerAngles().y;
    const float rocketYaw = rocket->GetTransform()->EulerAngles().y;
    const Vector2 spot{760, 520};
    auto feed = [](PointerPhase phase, Vector2 at, Vector2 delta) {
        PointerEvent e;
        e.id = 7;
        e.phase = phase;
        e.position = at;
        e.delta = delta;
        Input::FeedPointer(e);
    };
    // The finger lands in a step of its own, so the moves that follow belong to a touch already
    // taken up.
    feed(PointerPhase::Down, spot, Vector2(0));
    m.harness.Step();
    for (int i = 1; i <= 5; ++i) {
        // Position and delta have to agree: five moves of 30 pixels end 150 to the right, where
        // the finger lifts.
        feed(PointerPhase::Move, spot + Vector2(30.0f * i, 0), Vector2(30, 0));
        m.harness.Step();

    }
    feed(PointerPhase::Up, spot + Vector2(150, 0), Vector2(0));
    m.harness.Step();
    // DeltaAngle gives the signed shortest turn, so a yaw that passes 360 does not upset the
    // check: from 350 to 10 degrees is +20.
    EXPECT_GT(Mathf::DeltaAngle(rocketYaw, rocket->GetTransform()->EulerAngles().y), 1.0f) << "the rocket turned right";
    EXPECT_FLOAT_EQ(m.player->GetTransform()->EulerAngles().y, playerYaw) << "the player's own view stays";
    m.harness.StepFrames(4);
    // Points from the camera to the rocket, so a positive product with the rocket's forward means
    // that the camera is behind it.
    const Vector3 behind = rocket->GetTransform()->Position() - camera->GetTransform()->Position();
    EXPECT_GT(Vec3::Dot(behind, rocket->GetTransform()->Forward()), 0.5f) << "the view follows from behind";
    EXPECT_LT(Vec3::Magnitude(behind), 6.0f);
    // It flies along its nose until it strikes the room's wall and is removed.
    int frames = 0;
    // The cap of 1200 frames keeps a rocket that never strikes from hanging the test; the
    // assertion after the loop tells that case apart.
    while (camera.Get() && frames++ < 60 * 20) {
        m.harness.Step();
        // The step may have ended the flight, and from then on the HUD is meant to be back, so
        // these checks hold only while the camera lives.
        if (camera.Get()) {
            ASSERT_FALSE(m.hud->PlayerHUDShown()) << "given back early, frame " << frames;
            ASSERT_TRUE(character->LockRotate);
        }
    }
    ASSERT_FALSE(camera.Get()) << "the rocket never ended";
    // No step runs between the end of the loop and these checks, so everything must have been
    // handed back in the very frame in which the camera went.
    EXPECT_FALSE(rocket.Get());
    EXPECT_TRUE(m.hud->PlayerHUDShown());
    EXPECT_TRUE(joystick->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(character->LockRotate);
    EXPECT_TRUE(hands->GetGameObject()->ActiveSelf());
}

TEST(HelicopterRocket, HurtsTheLocalPlayerByTwentySixAHumanByFiftyADriverByThirtyFive) {
    enum class Victim { Player, Human, Driver };
    struct Case {
        Victim victim;
        float damage;
    };
    // Each victim gets a fresh match, so damage from one case cannot carry over into the next.
    for (Case c : {Case{Victim::Player, 26.0f}, Case{Victim::Human, 50.0f}, Case{Victim::Driver, 35.0f}}) {
        SCOPED_TRACE(int(c.victim));
        ShotMatch m;
        ASSERT_NE(m.player, nullptr);
        m.Unprotect();
        IPlayer* victim = m.player;
        Vector3 at = m.player->GetTransform()->Position();
        if (c.victim == Victim::Human) {
            Human* h = m.level->Humans.empty() ? nullptr : m.level->Humans[0].Get();
            ASSERT_NE(h, nullptr);
            victim = h;
            at = h->GetTransform()->Position();
        } else if (c.victim == Victim::Driver) {
            // A car built by hand: the collider tagged "CarDriver" is on a child seat 1 m up, and
            // the car stands 3 m to the side of where the player was.
            GameObject* car = GameObject::Create("Car");
            car->GetTransform()->SetPosition(at + Vector3(3, 0, 0));
            GameObject* seat = GameObject::Create("Seat", car->GetTransform());
            seat->SetTag("CarDriver");
            seat->GetTransform()->SetLocalPosition({0, 1, 0});
            seat->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
            m.player->GetInCar(car->AddComponent<Car>());
            // Only the aim moves to the car. The victim is still the player, whose health is what
            // the driver's 35 is measured on.
            at = car->GetTransform()->Position();
        }
        Physics::SyncTransforms();
        const float before = victim->Health();
        // Straight down beside the victim: the floor sets it off within a metre of the body.
        GameObject* rocket = content::Instantiate(HelicopterRocket::TemplatePath, nullptr, at + Vector3(0.6f, 1.8f, 0),
                                                  Quat::LookRotation(Vec3::Down));
        // At 40 m/s the rocket covers its 1.8 m in about 0.045 s, far inside the half second given
        // to it.
        rocket->GetComponent<Rigidbody>()->SetVelocity({0, -40, 0});
        Ref<GameObject> live(rocket);
        m.harness.StepSeconds(0.5f);
        EXPECT_FALSE(live.Get());
        EXPECT_FLOAT_EQ(before - victim->Health(), c.damage);
    }
}

TEST(HitMarker, ShowsBrieflyWhenThePlayersShotHurtsAParticipantOnly) {
    ShotMatch m;
    ASSERT_NE(m.player, nullptr);
    m.harness.StepFrames(5);
    auto* feedback = m.hud->GetComponent<WeaponFeedback>();
    ASSERT_NE(feedback, nullptr);
    Nextbot* bot = m.level->Nextbots[0].Get();
    auto shootAt = [&](GameObject* shooter) {
        // From 3 m away on a side with no wall in between (the rooms are small).
        const Vector3 target = bot->GetTransform()->Position() + Vector3(0, 1.3f, 0);
        // Stays the choice when all four sides are blocked.
        Vector3 dir = Vec3::Forward;
        // The ray starts 0.8 m from the bot's middle, clear of its body, and runs 2.5 m to 3.3 m,
        // just past the 3 m at which the bullet starts.
        for (Vector3 d : {Vec3::Forward, Vec3::Back, Vec3::Right, Vec3::Left})
            if (!Physics::Raycast(target - d * 0.8f, -d, 2.5f)) {
                dir = d;
                break;
            }
        GameObject* shot = content::Instantiate("Prefabs/Projectiles/Bullet", nullptr, target - dir * 3.0f,
                                                Quat::LookRotation(dir));
        shot->GetComponent<Projectile>()->FromPlayer.Reset(shooter);
        shot->GetComponent<Rigidbody>()->SetVelocity(dir * 400.0f);
    };
    Human* human = m.level->Humans.empty() ? nullptr : m.level->Humans[0].Get();
    ASSERT_NE(human, nullptr);
    // The other shooter goes first, while the counter is still at 0, so a marker wrongly shown for
    // it cannot hide behind the player's own hit.
    shootAt(human->GetGameObject());
    m.harness.StepFrames(3);
    EXPECT_LT(bot->Health(), 100.0f);
    EXPECT_EQ(feedback->HitsShown(), 0) << "another shooter's hit is not the player's";
    shootAt(m.player->GetGameObject());
    m.harness.StepFrames(3);
    EXPECT_EQ(feedback->HitsShown(), 1);
    EXPECT_TRUE(feedback->MarkerShown());
    m.harness.StepSeconds(0.3f);
    EXPECT_FALSE(feedback->MarkerShown());
}

TEST(MatchReport, CountsThePlayersShots) {
    ShotMatch m;
    ASSERT_NE(m.player, nullptr);
    Character* c = m.player->CharacterCore();
    c->SwitchWeeapon(4);
    m.harness.StepSeconds(1.0f);
    // The trigger phases as a held button would send them: Started once, Performed on each frame,
    // Canceled on release.
    c->TryToFire(InputPhase::Started);
    for (int i = 0; i < 30; ++i) {
        c->TryToFire(InputPhase::Performed);
        m.harness.Step();
    }
    c->TryToFire(InputPhase::Canceled);
    const nlohmann::json report = MatchSummaryJson();
    EXPECT_GT(report["player"]["shots"].get<int>(), 0);
    // The report must repeat the character's own counter, not merely some number above zero.
    EXPECT_EQ(report["player"]["shots"].get<int>(), c->shotsInMatch);
}

// The projectile tunables file: numbers and switches are kept, a member of another kind
// is left out by name, and a file that cannot be read or parsed gives nothing (the
// built-in values stand), each with one line that says what is wrong.
TEST(ProjectileTunables, BadMembersAndDamagedFilesAreNamedAndTheRestIsKept) {
    engine::Harness harness;
    const std::string path = harness.DataDir() + "/projectiles.json";
    struct Case {
        const char* what;
        std::string text;
        const char* said;  // in the log line; "" for none
        int members;       // members kept in "rocket"
    };
    // In the "not finite" case 1e39 is valid JSON but lies beyond the largest float, about 3.4e38.
    // In the cases that keep 1 member, the healthy "power" beside the bad radius must survive.
    const Case cases[] = {
        {"good", R"({"rocket": {"radius": 6.5, "armedOnStart": true}})", "", 2},
        {"a string", R"({"rocket": {"radius": "far", "power": 250}})", "rocket.radius", 1},
        {"not finite", R"({"rocket": {"radius": 1e39, "power": 250}})", "rocket.radius", 1},
        {"group not an object", R"({"rocket": [1, 2]})", "rocket is not an object", 0},
        {"cut short", R"({"rocket": {"radius": )", "line 1, column", 0},
        {"too deep", std::string(80, '[') + std::string(80, ']'), "nested deeper", 0},
        {"a list", "[1]", "not an object", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before it is read. Opening it again for the next case empties the file first.
        std::ofstream(path) << c.text;
        std::string said;
        auto old = Log::SetListener([&](Log::Level, std::string_view l) { said += std::string(l) + "\n"; });
        nlohmann::json t;
        ReadProjectileTunables(path, t);
        // The listener writes to a local string by reference, so the old one has to be back before
        // that string goes out of scope.
        Log::SetListener(old);
        ASSERT_TRUE(t.is_object());
        // Asking contains first matters, as the [] operator on a JSON object that can be changed
        // would insert a missing "rocket".
        EXPECT_EQ(t.contains("rocket") ? int(t["rocket"].size()) : 0, c.members);
        // A fragment is enough for a faulty file, while a good one must log nothing at all.
        if (*c.said) EXPECT_NE(said.find(c.said), std::string::npos) << said;
        else EXPECT_EQ(said, "");
    }
    nlohmann::json t;
    // This path was never written, so it stands for a missing file; the result has to be empty.
    ReadProjectileTunables(path + ".gone", t);
    EXPECT_TRUE(t.empty());
    std::string shipped;
    {
        nlohmann::json j;
        auto old = Log::SetListener([&](Log::Level, std::string_view l) { shipped += std::string(l); });
        ReadProjectileTunables(std::string(FLATFACE_BINARY_DIR) + "/assets/weapons/projectiles.json", j);
        Log::SetListener(old);
        // The blast test above places its nextbots around this radius of 6 m, so a change to the
        // shipped value also calls for new positions there.
        EXPECT_FLOAT_EQ(j["rocket"]["radius"].get<float>(), 6.0f);
    }
    EXPECT_EQ(shipped, "") << "the shipped file reads clean";
}
