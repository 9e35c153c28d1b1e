/*
 * Plays the player through whole matches: taking damage and dying, respawning, pickups, wings
 * jumps, run energy and the cameras of the three sides. PlayerMatch starts a level, finds the
 * player and the HUD, and silences the nextbots, so a test decides itself who touches whom. Time
 * passes through the harness steps; where no step stands between two calls, both fall into the
 * same frame, and several checks depend on that. A fresh player ignores damage at first, so tests
 * that want a hit to count call Unprotect before it. Singletons, input axes and the screen size
 * are reached through statics, so tests that change axes or the screen size put them back.
 */
#include <gtest/gtest.h>

#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"
#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/match/MatchFixture.h"
#include "game/player/Car.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/player/input/PlayerJoystick.h"
#include "game/ui/Interface.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/RespawnWindow.h"
#include "game/ui/match/SpectatingWindow.h"
#include "game/ui/menu/MenuWindow.h"

using namespace engine;
using namespace game;

namespace {

// A running match with shortcuts for the damage tests. The pointers are borrowed from the level
// and the singletons: nothing here deletes them, and they are of use only while this fixture
// lives.
struct PlayerMatch : MatchFixture {
    // The level must be started before the player and the HUD are looked up, as both are read from
    // their singletons afterwards. Stopping the routines is skipped for a null level, so a test
    // can still report that with an ASSERT.
    explicit PlayerMatch(PlayerType side = PlayerType::Human, MapType map = MapType::Backrooms) {
        level = Start(map, side);
        player = Player::Instance();
        hud = Interface::Instance()->Windows().Game.Get();
        // These tests place and touch the nextbots by hand: their own hunt stays off.
        if (level)
            for (const auto& n : level->Nextbots)
                if (Nextbot* bot = n.Get()) bot->StopAllRoutines();
    }
    /// Past the protection window of a fresh player.
    void Unprotect() { harness.StepSeconds(Configuration::Data().PlayerNonDamageTime() + 0.1f); }
    // The collider sits on the nextbot's first child, not on its root. Passing it to
    // OnTriggerEnter plays a touch at an exact moment, without waiting for physics to find the
    // overlap.
    Collider& BodyOf(Nextbot* bot) { return *bot->GetGameObject()->Children()[0]->GetComponent<Collider>(); }
    Nextbot* Bot(int i) { return level->Nextbots[size_t(i)].Get(); }

    Level* level = nullptr;
    Player* player = nullptr;
    GameWindow* hud = nullptr;
};

}  // namespace

// The protection windows and the states that ignore damage, each against a fresh player.
TEST(PlayerDamage, IgnoredWhileProtectedOrSuppressed) {
    // A plain function pointer is enough for the setup, since the lambdas capture nothing and get
    // the match as their argument.
    struct Case {
        const char* name;
        void (*setup)(PlayerMatch&);
    };
    const Case cases[] = {
        {"before the non-damage time has passed", [](PlayerMatch& m) { m.harness.StepSeconds(1.0f); }},
        {"during the start-of-round countdown (which also holds the timer)",
         [](PlayerMatch& m) {
             // The wait is one second longer than the protection, so if the timer ran during the
             // countdown the player would be vulnerable by now and the case would fail.
             m.hud->SetStartTimerActive(true);
             m.harness.StepSeconds(Configuration::Data().PlayerNonDamageTime() + 1.0f);
         }},
        {"while invulnerable", [](PlayerMatch& m) { m.Unprotect(), m.player->IsInvulnerable = true; }},
        {"at round end", [](PlayerMatch& m) { m.Unprotect(), Interface::Instance()->SetGameStatus(StatusOfGame::RoundEnd); }},
    };
    // Each case gets its own match, since the protection timer, the invulnerable flag and the game
    // status would otherwise leak into the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerMatch m;
        ASSERT_NE(m.player, nullptr);
        c.setup(m);
        // Both ways in are tried: a nextbot's touch through the trigger, then a direct hit with no
        // attacker. Full health afterwards means that neither got through, and the zero score that
        // the touch earned nothing.
        m.player->OnTriggerEnter(m.BodyOf(m.Bot(0)));
        m.player->GetDamage(30, nullptr);
        EXPECT_FLOAT_EQ(m.player->Health(), 100.0f);
        EXPECT_EQ(m.Bot(0)->PlayerInfo()->Score, 0);
    }
}

TEST(PlayerDamage, CountdownEndsThenTheProtectionTimeRuns) {
    PlayerMatch m;
    m.hud->SetStartTimerActive(true);
    m.harness.StepSeconds(10.0f);
    EXPECT_FALSE(m.player->CanGetDamage());
    m.hud->SetStartTimerActive(false);
    // Half a second short of the protection time, counted from the countdown's end. The 0.6 s step
    // below then lands 0.1 s past it, so the switch is pinned to a window of 0.6 s.
    m.harness.StepSeconds(Configuration::Data().PlayerNonDamageTime() - 0.5f);
    EXPECT_FALSE(m.player->CanGetDamage()) << "the protection counts from the end of the countdown";
    m.harness.StepSeconds(0.6f);
    EXPECT_TRUE(m.player->CanGetDamage());
}

TEST(PlayerDamage, TwoTouchesInOneFrameKillOnceAndCreditTheFirst) {
    PlayerMatch m;
    m.Unprotect();
    m.player->OnTriggerEnter(m.BodyOf(m.Bot(0)));
    // No step since the first touch: the player is already dead when this one arrives, so the
    // second nextbot must get no point.
    m.player->OnTriggerEnter(m.BodyOf(m.Bot(1)));
    EXPECT_TRUE(m.player->IsDead());
    EXPECT_FLOAT_EQ(m.player->Health(), 0.0f);
    EXPECT_EQ(m.Bot(0)->PlayerInfo()->Score, 1);
    EXPECT_EQ(m.Bot(1)->PlayerInfo()->Score, 0);
}

TEST(PlayerDamage, NoAttackerKillsWithoutPushOrPoint) {
    PlayerMatch m;
    m.Unprotect();
    const Vector3 before = m.player->GetTransform()->Position();
    m.player->GetDamage(1000, nullptr);
    EXPECT_TRUE(m.player->IsDead());
    m.harness.StepSeconds(0.3f);
    const Vector3 after = m.player->GetTransform()->Position();
    // Only the horizontal distance counts, so a body that settles in height does not fail the
    // check.
    EXPECT_LT(glm::length(Vector2(after.x - before.x, after.z - before.z)), 1e-3f);
    for (const auto& n : m.level->Nextbots) EXPECT_EQ(n->PlayerInfo()->Score, 0);
}

// The push is spread over frames rather than applied at once, so the test waits a full second,
// well past its end, and measures the total.
TEST(PlayerDamage, AHitPushesAwayFromTheAttackerForAThirdOfASecond) {
    PlayerMatch m;
    m.Unprotect();
    Nextbot* bot = m.Bot(0);
    const Vector3 p0 = m.player->GetTransform()->Position();
    // The direction from attacker to player is (3, -5, 0), of length sqrt(34) or about 5.83.
    // Dropping the height leaves about 0.514 on X, so a frame moves 0.051 and 18 frames about
    // 0.93. Normalising again after the drop would give 1.8 and fail.
    bot->GetTransform()->SetPosition(p0 + Vector3(-3, 5, 0));  // behind on X and far above
    m.player->GetDamage(30, bot);
    EXPECT_FLOAT_EQ(m.player->Health(), 70.0f);
    m.harness.StepSeconds(1.0f);
    const Vector3 moved = m.player->GetTransform()->Position() - p0;
    // 0.1 × the unit direction with its height dropped (not re-normalised), on the frame of the
    // hit and every frame while less than 0.3 s passed: 18 frames at 60 Hz.
    EXPECT_NEAR(moved.x, 18 * 0.1f * 3.0f / std::sqrt(34.0f), 0.06f);
    EXPECT_NEAR(moved.z, 0.0f, 0.05f);
}

// Unlike the tests that call OnTriggerEnter themselves, this one lets physics report the overlap,
// so it also covers the colliders and the trigger setup.
TEST(PlayerDamage, ANextbotWalkingIntoTheHumanKillsItThroughTheTrigger) {
    PlayerMatch m;
    m.Unprotect();
    Nextbot* bot = m.Bot(0);
    // With its agent on, the nextbot could be steered away from the spot where the next line puts
    // it.
    bot->GetComponent<NavMeshAgent>()->SetEnabled(false);
    bot->GetTransform()->SetPosition(m.player->GetTransform()->Position() + Vector3(0.3f, 0, 0));
    m.harness.StepFrames(3);
    EXPECT_TRUE(m.player->IsDead());
    EXPECT_EQ(bot->PlayerInfo()->Score, 1);
}

// The controls and the HUD must go in the frame of the death, so they are checked before any step.
// The window comes later: shut at 1.9 s, open at 2.1 s.
TEST(PlayerDamage, DeathRoutineHandsOverToTheRespawnWindow) {
    PlayerMatch m;
    m.Unprotect();
    m.player->GetDamage(100, nullptr);
    PlayerJoystick* joystick = PlayerJoystick::Instance();
    ASSERT_NE(joystick, nullptr);
    EXPECT_FALSE(joystick->Interactive());
    EXPECT_FALSE(m.hud->PlayerHUDShown());
    RespawnWindow* respawn = Interface::Instance()->Windows().Respawn.Get();
    m.harness.StepSeconds(1.9f);
    EXPECT_FALSE(respawn->Opened());
    m.harness.StepSeconds(0.2f);
    EXPECT_TRUE(respawn->Opened());
    EXPECT_EQ(Renderer::ColorFilter(), Color(1, 0, 0, 1)) << "the screen faded to red";
    m.player->GetDamage(100, nullptr);
    EXPECT_FLOAT_EQ(m.player->Health(), 0.0f) << "the dead take no damage";

    m.player->Respawn();
    EXPECT_FLOAT_EQ(m.player->Health(), 100.0f);
    EXPECT_TRUE(joystick->Interactive());
    EXPECT_EQ(Renderer::ColorFilter(), Color(1, 1, 1, 1));
    // The player was vulnerable before its death, so full health after this hit shows that Respawn
    // starts the protection anew.
    m.player->GetDamage(100, nullptr);
    EXPECT_FLOAT_EQ(m.player->Health(), 100.0f) << "protected again after a respawn";
}

// The human's view falls over on death (its camera motions keep playing around the fall)
// and stands up again on respawn.
TEST(PlayerDamage, TheHumansCameraFallsOnDeathAndStandsOnRespawn) {
    PlayerMatch m;
    m.Unprotect();
    Transform* cam = m.player->MainCamera()->GetTransform();
    // A copy taken before the hit; cam itself goes on following the live camera.
    const Vector3 standing = cam->Position();
    m.player->GetDamage(100, nullptr);
    m.harness.StepSeconds(0.8f);
    EXPECT_LT(cam->Position().y, standing.y - 0.9f) << "the head dropped";
    // DeltaAngle brings the roll into a signed range around zero, so 280 degrees reads as -80 and
    // a fall to either side passes.
    EXPECT_GT(std::fabs(Mathf::DeltaAngle(0.0f, cam->EulerAngles().z)), 60.0f) << "and rolled over";
    m.harness.StepSeconds(1.5f);
    m.player->Respawn();
    m.harness.StepFrames(2);
    // The local position is compared because Respawn moves the player elsewhere on this map, which
    // makes the world height from before useless.
    EXPECT_LT(std::fabs(cam->LocalPosition().y), 0.05f) << "back at eye height";
    EXPECT_LT(std::fabs(Mathf::DeltaAngle(0.0f, cam->EulerAngles().z)), 2.0f);
}

// The driver's object is inactive while in the car, yet hits must still reach its health. A lethal
// one has to undo the ride on both sides, the player's car and the car's driver, and wake the
// object again, or the body would stay hidden.
TEST(PlayerDamage, DrivingALethalHitLeavesTheCarFirstANonLethalOnePushesNothing) {
    PlayerMatch m;
    m.Unprotect();
    GameObject* carObject = GameObject::Create("Car");
    carObject->GetTransform()->SetPosition(m.player->GetTransform()->Position());
    Car* car = carObject->AddComponent<Car>();
    m.player->GetInCar(car);
    EXPECT_FALSE(m.player->GetGameObject()->ActiveSelf());
    EXPECT_EQ(car->Driver(), m.player);

    // 30 of 100 health: the player survives and must still be seated.
    m.player->GetDamage(30, m.Bot(0));
    EXPECT_FLOAT_EQ(m.player->Health(), 70.0f);
    EXPECT_EQ(m.player->CurrentCar(), car);

    m.player->GetDamage(100, m.Bot(0));
    EXPECT_TRUE(m.player->IsDead());
    EXPECT_EQ(m.player->CurrentCar(), nullptr);
    EXPECT_TRUE(m.player->GetGameObject()->ActiveSelf());
    EXPECT_EQ(car->Driver(), nullptr);
    // Out beside the driver's door.
    EXPECT_LT(glm::distance(m.player->GetTransform()->Position(), car->ExitPoint()), 0.3f);
}

TEST(PlayerDamage, InDeathmatchTheDeathOpensTheSpectatingViewInsteadOfTheRespawnOffer) {
    PlayerMatch m(PlayerType::Human, MapType::Deathmatch);
    ASSERT_NE(m.level, nullptr);
    m.Unprotect();
    m.player->GetDamage(100, nullptr);
    // The same delay after which the respawn window opens on an ordinary map, so the two endings
    // can be told apart here.
    m.harness.StepSeconds(2.1f);
    const WindowsPreset& w = Interface::Instance()->Windows();
    EXPECT_TRUE(w.Spectating.Get() && w.Spectating->Opened());
    // A window that does not exist counts as not opened, hence the null check before asking it.
    EXPECT_FALSE(w.Respawn.Get() && w.Respawn->Opened());
}

TEST(PlayerRespawn, DeathmatchUsesTheSidesSpawnPointAndElsewhereARandomPoint) {
    for (PlayerType side : {PlayerType::Human, PlayerType::Nextbot, PlayerType::SuperTitan}) {
        SCOPED_TRACE(EnumName(side));
        PlayerMatch m(side, MapType::Deathmatch);
        // High above the map, so a Respawn that moved nobody could not pass by chance.
        m.player->GetTransform()->SetPosition({0, 50, 0});
        m.player->Respawn();
        Transform* spawn = side == PlayerType::Human ? m.level->PlayerSpawnPoint() : m.level->NextbotSpawnPoint();
        EXPECT_LT(glm::distance(m.player->GetTransform()->Position(), spawn->Position()), 1e-3f);
    }
    PlayerMatch m(PlayerType::Human, MapType::Labyrinth);
    const Vector3 spawn = m.level->PlayerSpawnPoint()->Position();
    int away = 0;
    // A random point may happen to fall within one unit of the spawn point, so one such landing in
    // five is tolerated.
    for (int i = 0; i < 5; ++i) {
        m.player->Respawn();
        away += glm::distance(m.player->GetTransform()->Position(), spawn) > 1.0f;
    }
    EXPECT_GE(away, 4) << "ordinary maps respawn at random mesh points";
}

// The index is not simply the number in the name: Weapon_17 to Weapon_19 share the slots 1, 4 and
// 3 with other weapons, and Weapon_20 takes 17. Kinds that are no weapon give -1, which callers
// must check before using it as a slot.
TEST(PlayerPickup, WeaponIndexTable) {
    const std::pair<LootType, int> table[] = {
        {LootType::Jump, -1},      {LootType::Weapon_1, 1},   {LootType::Weapon_2, 2},    {LootType::Weapon_9, 9},
        {LootType::Weapon_16, 16}, {LootType::Weapon_17, 1},  {LootType::Weapon_18, 4},   {LootType::Weapon_19, 3},
        {LootType::None, -1},      {LootType::Weapon_20, 17}, {LootType::Weapon_ControlledRocket, 18},
        {LootType::InfinitySpeed, -1}, {LootType::Wings, -1},
    };
    for (auto [type, index] : table) EXPECT_EQ(WeaponIndexOf(type), index) << EnumName(type);
}

TEST(PlayerPickup, MagazinesForTheSameWeaponAndTheFirstPickupBonus) {
    // Searches the store for a rifle or SMG with a valid slot. Weapon_2 is left out because the
    // test picks it up second: were it also the first, that pickup would be for the weapon in hand
    // and follow the other rule.
    auto rifleOrSmg = [] {
        for (const StoreWeaponPreset& w : Configuration::Data().GetStoreWeapons())
            if ((w.Type == StoreWeaponType::Rifle || w.Type == StoreWeaponType::SMG) && WeaponIndexOf(w.Weapon) > 0 &&
                w.Weapon != LootType::Weapon_2)
                return w.Weapon;
        return LootType::None;
    };
    {
        SCOPED_TRACE("no menu weapon");
        PlayerMatch m;
        Character* c = m.player->CharacterCore();
        m.player->PickUpLoot(LootType::Weapon_2);
        EXPECT_EQ(c->CurrentWeaponId(), 2);
        // 9 for a newly taken weapon; the same pickup again adds 10, giving 19.
        EXPECT_EQ(c->Magazines(2), 9);
        m.player->PickUpLoot(LootType::Weapon_2);
        EXPECT_EQ(c->Magazines(2), 19) << "the weapon in hand gets 10 more";
        m.player->PickUpLoot(LootType::Weapon_ControlledRocket);
        EXPECT_EQ(c->Magazines(18), 9);
        m.player->PickUpLoot(LootType::Weapon_1);
        m.player->PickUpLoot(LootType::Weapon_17);
        EXPECT_EQ(c->CurrentWeaponId(), 1) << "Weapon_17 is the same slot as Weapon_1";
        EXPECT_EQ(c->Magazines(1), 1);
        m.player->PickUpLoot(LootType::None);
        EXPECT_EQ(c->CurrentWeaponId(), 1);
    }
    const LootType rifle = rifleOrSmg();
    ASSERT_NE(rifle, LootType::None);
    for (bool firstIsRifle : {true, false}) {
        SCOPED_TRACE(firstIsRifle ? "menu weapon, first switch to a rifle" : "menu weapon, first switch to a pistol");
        PlayerMatch m;
        // Must be set before the first pickup, since having a menu weapon is what changes the
        // magazine count given then.
        Interface::Instance()->Windows().Menu->SelectedWeapon = LootType::Weapon_1;
        Character* c = m.player->CharacterCore();
        const LootType first = firstIsRifle ? rifle : LootType::Weapon_1;
        m.player->PickUpLoot(first);
        // A rifle or SMG as the first switch gets 1 magazine and the pistol 0, where the match
        // without a menu weapon gave 9 for Weapon_2. The next switch is back to 9 either way.
        EXPECT_EQ(c->Magazines(WeaponIndexOf(first)), firstIsRifle ? 1 : 0);
        m.player->PickUpLoot(LootType::Weapon_2);
        EXPECT_EQ(c->Magazines(2), 9) << "the bonus is given once; later switches follow the no-bonus rule";
    }
}

TEST(PlayerPickup, BonusesAndTheRememberedKind) {
    PlayerMatch m(PlayerType::Nextbot);
    m.player->PickUpLoot(LootType::Weapon_3);
    m.player->PickUpLoot(LootType::Jump);
    EXPECT_EQ(m.player->LastLootType(), LootType::Weapon_3) << "a jump pickup is not remembered";
    EXPECT_FLOAT_EQ(m.player->JumpTime, Configuration::Data().JumpTime());
    m.player->PickUpLoot(LootType::InfinitySpeed);
    EXPECT_TRUE(m.player->InfinitySpeed);
    m.player->CancelAllBonuses();
    EXPECT_FALSE(m.player->InfinitySpeed);
    // CancelAllBonuses ended the effect but left the remembered kind, so AddMagazine can give the
    // speed again.
    m.player->AddMagazine();
    EXPECT_TRUE(m.player->InfinitySpeed) << "add-ammo repeats the last kind, here the speed bonus";
    // Cleared because the earlier Jump pickup already filled it; otherwise the check after Wings
    // would pass even if Wings added nothing.
    m.player->JumpTime = 0;
    m.player->PickUpLoot(LootType::Wings);
    EXPECT_EQ(m.player->LastLootType(), LootType::Wings);
    EXPECT_FLOAT_EQ(m.player->JumpTime, Configuration::Data().JumpTime());
}

TEST(PlayerJump, ShortJumpWithoutWingsTimeAndWingsTimeSpentOnlyWhileHeld) {
    PlayerMatch m(PlayerType::Nextbot);
    m.harness.StepSeconds(0.5f);
    m.player->Jump(true);
    EXPECT_FALSE(m.player->JumpActive()) << "no wings time: a short hop";
    m.player->Jump(false);

    m.player->PickUpLoot(LootType::Wings);
    const float full = m.player->JumpTime;
    m.player->Jump(true);
    EXPECT_TRUE(m.player->JumpActive());
    m.harness.StepSeconds(1.0f);
    m.player->Jump(false);
    // One second held costs one second of the time. The tolerance of 0.05 is three frames at 60
    // Hz.
    EXPECT_NEAR(m.player->JumpTime, full - 1.0f, 0.05f);
    m.harness.StepSeconds(2.0f);
    EXPECT_NEAR(m.player->JumpTime, full - 1.0f, 0.05f) << "released: nothing is spent";
    m.player->Jump(true);
    // About full - 1 seconds are left, so holding for full seconds surely uses them up, and the
    // time must stop at exactly zero.
    m.harness.StepSeconds(full);
    EXPECT_FLOAT_EQ(m.player->JumpTime, 0.0f);
    EXPECT_FALSE(m.player->JumpActive()) << "the long jump ends when the time runs out";
}

TEST(PlayerRunEnergy, DrainsAtFullDeflectionRefillsIdleAndNeverDrainsWithTheSpeedBonus) {
    PlayerMatch m(PlayerType::Nextbot);
    Input::SetAxis("Horizontal", 0.0f);
    Input::SetAxis("Vertical", 1.0f);
    // Half the energy in 6.25 s is a drain of 0.08 per second. The next 6.5 s would take 0.52 from
    // the remaining 0.5, which shows the stop at zero.
    m.harness.StepSeconds(6.25f);
    EXPECT_NEAR(m.player->RunEnergy(), 0.5f, 0.01f);
    m.harness.StepSeconds(6.5f);
    EXPECT_FLOAT_EQ(m.player->RunEnergy(), 0.0f);
    EXPECT_FLOAT_EQ(m.hud->RunEnergyShown(), 0.0f);
    Input::SetAxis("Vertical", 0.5f);
    m.harness.StepSeconds(2.5f);
    EXPECT_NEAR(m.player->RunEnergy(), 0.5f, 0.01f) << "below 0.9 deflection it refills at 0.2 per second";
    m.player->PickUpLoot(LootType::InfinitySpeed);
    // Full deflection again, which would drain without the bonus. From 0.5 the energy must end at
    // exactly 1, so it is neither spent nor allowed past its maximum.
    Input::SetAxis("Vertical", 1.0f);
    m.harness.StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(m.player->RunEnergy(), 1.0f);
    Input::SetAxis("Vertical", 0.0f);
}

TEST(PlayerCamera, SuperTitanCameraStaysInFrontOfAWallAndReturnsWhenItIsGone) {
    PlayerMatch m(PlayerType::SuperTitan, MapType::Sandbox);
    Camera* cam = m.player->MainCamera();
    ASSERT_NE(cam, nullptr);
    m.harness.Step();
    // The camera hangs under the head, and its two reference points are the camera's siblings
    // there, found by name.
    Transform* head = cam->GetTransform()->Parent();
    Transform* point = nullptr;
    Transform* fetch = nullptr;
    for (GameObject* child : head->GetGameObject()->Children()) {
        if (child->Name() == "SuperTitanCameraPoint") point = child->GetTransform();
        if (child->Name() == "CameraFetchPoint") fetch = child->GetTransform();
    }
    ASSERT_TRUE(point && fetch);
    EXPECT_NEAR(m.player->CameraRayDistance(), glm::distance(fetch->Position(), point->Position()), 1e-3f);
    EXPECT_LT(glm::distance(cam->GetTransform()->Position(), point->Position()), 1e-3f) << "open sky: on its point";

    // A wall across the line from the body to the camera point, halfway.
    const Vector3 a = fetch->Position(), b = point->Position();
    const Vector3 dir = glm::normalize(b - a);
    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform()->SetPositionAndRotation((a + b) * 0.5f, Quat::LookRotation(dir));
    wall->AddComponent<BoxCollider>()->SetSize({20, 20, 0.5f});
    m.harness.Step();
    const Vector3 c = cam->GetTransform()->Position();
    const float along = glm::dot(c - a, dir);
    // The wall is 0.5 thick and centred halfway, so its near face is 0.25 before the middle. For a
    // line of 10 units that is 4.75, and the camera belongs at 3.75.
    const float wallFace = glm::distance(a, b) * 0.5f - 0.25f;
    EXPECT_NEAR(along, wallFace - 1.0f, 0.05f) << "one unit back from the hit point, toward the body";
    // What is left after removing the part along the line is the sideways offset; the camera may
    // slide along the line but not leave it.
    EXPECT_LT(glm::length((c - a) - dir * along), 1e-2f) << "on the line";

    Destroy(wall);
    m.harness.StepFrames(2);
    EXPECT_LT(glm::distance(cam->GetTransform()->Position(), point->Position()), 1e-3f);
}

TEST(PlayerCamera, NextbotViewsAndTheirFace) {
    PlayerMatch m(PlayerType::Nextbot);
    m.harness.Step();
    EXPECT_TRUE(m.player->ThirdPersonView());
    Camera* cam = m.player->MainCamera();
    GameObject* face = nullptr;
    for (GameObject* child : m.player->GetGameObject()->Children())
        if (child->Name() == "Face") face = child;
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->ActiveSelf());
    EXPECT_GT(glm::length(cam->GetTransform()->LocalPosition()), 1.0f) << "behind and above the face";
    m.player->SwitchCameraView();
    EXPECT_FALSE(face->ActiveSelf());
    // Switching puts the camera right on its parent in the same call, without a step, and hides
    // the face that would otherwise fill the view.
    EXPECT_EQ(cam->GetTransform()->LocalPosition(), Vector3(0.0f));
}

// The default view of a nextbot player keeps the middle of the screen, where the hunted
// run, clear of its own face: the face's top edge stays well under the centre, under the
// lowest ceiling (Backrooms) and in the open, on a laptop, a wide phone and a 4:3 tablet.
TEST(PlayerCamera, TheNextbotsOwnFaceLeavesTheMiddleOfTheViewClear) {
    for (const MapType map : {MapType::Backrooms, MapType::Sandbox}) {
        PlayerMatch m(PlayerType::Nextbot, map);
        ASSERT_TRUE(m.player->ThirdPersonView());
        GameObject* face = nullptr;
        for (GameObject* child : m.player->GetGameObject()->Children())
            if (child->Name() == "Face") face = child;
        ASSERT_NE(face, nullptr);
        const SpriteRenderer* sprite = face->GetComponent<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        for (const auto& [w, h] : {std::pair{1280, 720}, {2340, 1080}, {1440, 1080}}) {
            SCOPED_TRACE("map " + std::to_string(int(map)) + " at " + std::to_string(w) + "x" + std::to_string(h));
            Screen::width = w;
            Screen::height = h;
            m.harness.StepFrames(3);
            const Camera* cam = m.player->MainCamera();
            const Transform* view = cam->GetTransform();
            // The billboard's upper corners, turned to face the camera about the vertical.
            Vector3 across = view->Right();
            // Flattened and normalised again, so that a camera looking down does not shorten the
            // half width. With a pivot of 0.5 the factor below is half the sprite's width.
            across.y = 0;
            across = glm::normalize(across) * (sprite->size.x * (1 - sprite->pivot.x));
            const Vector3 top = face->GetTransform()->Position() + Vector3(0, sprite->size.y * (1 - sprite->pivot.y), 0);
            for (const Vector3 corner : {top - across, top + across}) {
                const Vector3 p = cam->WorldToScreenPoint(corner);
                // A point behind the camera has no meaningful screen position, so its height would
                // prove nothing.
                ASSERT_GT(p.z, 0.0f);
                // Screen heights count from the bottom: at 720 pixels the corners must stay below
                // 302, while the centre is at 360.
                EXPECT_LT(p.y, h * 0.42f) << "the face reaches " << p.y / h << " of the height";
            }
        }
        // The size is static and would carry over to the next map's match and to later tests.
        Screen::width = 1280;
        Screen::height = 720;
    }
}

// The nextbot's view behind its face pulls in in front of a wall behind it, and goes back when
// the wall is gone; at the Deathmatch start nothing stands between the head and the view.
TEST(PlayerCamera, TheNextbotsThirdPersonViewStaysInFrontOfObstacles) {
    {
        PlayerMatch m(PlayerType::Nextbot, MapType::Deathmatch);
        m.harness.StepFrames(3);
        Transform* cam = m.player->MainCamera()->GetTransform();
        const Vector3 head = cam->Parent()->Position();
        // Triggers are ignored, as they do not block the view.
        EXPECT_FALSE(Physics::Linecast(head, cam->Position(), 1, QueryTriggerInteraction::Ignore))
            << "the view starts behind a block";
    }
    PlayerMatch m(PlayerType::Nextbot, MapType::Sandbox);
    m.harness.StepFrames(3);
    Transform* cam = m.player->MainCamera()->GetTransform();
    Transform* head = cam->Parent();
    const Vector3 free = cam->Position();
    const float reach = glm::distance(head->Position(), free);
    // With the wall at half the reach, this leaves room for both bounds below: at a reach of 2 the
    // camera must land between 0.5 and 0.8.
    ASSERT_GT(reach, 2.0f);
    const Vector3 dir = glm::normalize(free - head->Position());
    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform()->SetPositionAndRotation(head->Position() + dir * (reach * 0.5f), Quat::LookRotation(dir));
    wall->AddComponent<BoxCollider>()->SetSize({20, 20, 0.4f});
    m.harness.StepFrames(2);
    const float along = glm::dot(cam->Position() - head->Position(), dir);
    EXPECT_LT(along, reach * 0.5f - 0.2f) << "in front of the wall";
    // The lower bound keeps the view from collapsing into the head.
    EXPECT_GT(along, 0.5f);
    EXPECT_FALSE(Physics::Linecast(head->Position(), cam->Position(), 1, QueryTriggerInteraction::Ignore));
    Destroy(wall);
    m.harness.StepFrames(2);
    EXPECT_LT(glm::distance(cam->Position(), free), 0.05f) << "back on its point";
}

// A nextbot player is on the nextbots' side: their touches do not kill it, a human's shot does.
TEST(PlayerDamage, NextbotsDoNotKillTheNextbotSidesPlayer) {
    PlayerMatch m(PlayerType::Nextbot, MapType::Labyrinth);
    m.Unprotect();
    ASSERT_FALSE(m.level->Nextbots.empty());
    ASSERT_FALSE(m.level->Humans.empty());
    // The nextbot's hit comes first and must leave no trace; the same damage from a human right
    // after proves that the player was not merely protected.
    m.player->GetDamage(100, m.Bot(0));
    EXPECT_FLOAT_EQ(m.player->Health(), 100.0f);
    m.player->GetDamage(100, m.level->Humans[0].Get());
    EXPECT_TRUE(m.player->IsDead());
}

TEST(PlayerDamage, FallingUnderTheMapKillsWithNoKiller) {
    PlayerMatch m;
    m.Unprotect();
    Human* human = m.level->Humans[0].Get();
    const Vector3 below = m.player->GetTransform()->Position() + Vector3(0, -30, 0);
    m.player->GetTransform()->SetPosition(below);
    // Five units to the side, so the two bodies do not collide while both are under the map.
    human->ForceMoveToPoint(below + Vector3(5, 0, 0));
    m.harness.StepFrames(3);
    EXPECT_TRUE(m.player->IsDead());
    EXPECT_TRUE(human->IsDead());
    for (const auto& n : m.level->Nextbots) EXPECT_EQ(n->PlayerInfo()->Score, 0);
    // Health stops at zero and the dead bodies stay at the kill volume instead of falling on.
    EXPECT_EQ(m.player->Health(), 0.0f);
    EXPECT_EQ(human->Health(), 0.0f);
    const float heldAt = m.player->GetTransform()->Position().y;
    // Ten seconds of free fall at 9.81 would cover about 490 units, so staying near the held
    // height shows that the bodies really stopped.
    m.harness.StepSeconds(10.0f);
    EXPECT_NEAR(m.player->GetTransform()->Position().y, heldAt, 0.5f);
    EXPECT_GT(human->GetTransform()->Position().y, below.y - 5.0f);
    EXPECT_EQ(m.player->Health(), 0.0f);
}
