// The weapon character: fire spacing, the automatic reload and the add-ammo pulse,
// the titan's refill, magazine arithmetic, walking speed caps and aimed reloads.
#include "engine/testing/Harness.h"
#include "CharacterFixture.h"

#include <functional>

#include "engine/render/Camera.h"

#include "game/player/weapons/WeaponAttachmentManager.h"

namespace character_test {

namespace {

/// Holds fire for `seconds` in steps of `dt`, as the HUD does (Started, then Performed
/// every frame), and returns the times of the shots.
std::vector<double> HoldFire(CharacterFixture& f, float seconds, float dt) {
    std::vector<double> shots;
    Weapon* w = f.character->GetEquippedWeapon();
    // Read before the press, so a shot fired by Started itself is counted in the first step.
    int before = w->ShotsCreated();
    f.character->TryToFire(InputPhase::Started);
    for (float t = 0; t < seconds; t += dt) {
        f.character->TryToFire(InputPhase::Performed);
        f.harness.Step(dt);
        // At most one time is recorded per step, so `dt` must be shorter than the weapon's firing
        // interval. The time is that of the end of the step.
        if (w->ShotsCreated() != before) shots.push_back(Time::time);
        before = w->ShotsCreated();
    }
    f.character->TryToFire(InputPhase::Canceled);
    return shots;
}

}  // namespace

// Covers single-shot and automatic weapons, since holding the button repeats fire on both.
TEST(Character, HeldFireRepeatsAtTheWeaponsRate) {
    struct Case { int slot; bool automatic; };
    for (Case c : {Case{1, false}, Case{13, false}, Case{4, true}, Case{9, true}}) {
        SCOPED_TRACE(c.slot);
        CharacterFixture f;
        Weapon* w = f.Equip(c.slot);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->IsAutomatic(), c.automatic);
        const float dt = 0.001f;
        const std::vector<double> shots = HoldFire(f, 0.9f, dt);
        // Three shots give at least two intervals, so the loop below compares more than the first
        // gap.
        ASSERT_GE(shots.size(), 3u);
        const double interval = 60.0 / w->GetRateOfFire();
        // Both shot times are rounded to 1 ms steps, so a gap may be off by a few steps; 2.5 ms is
        // allowed.
        for (size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], interval, 2.5 * dt);
        // One round per shot, which also shows that no reload or refill happened during the hold.
        EXPECT_EQ(w->GetAmmunitionCurrent(), w->GetAmmunitionTotal() - int(shots.size()));
    }
}

TEST(Character, EmptyingTheLastMagazinePulsesAddAmmoAfterTheDelayOrReloadsFromASpare) {
    for (bool spare : {false, true}) {
        SCOPED_TRACE(spare);
        CharacterFixture f;
        Weapon* w = f.Equip(4);
        auto* am = w->attachmentManager.Get();
        ASSERT_GE(am->magazineArray.size(), 2u);
        // Pointing at the last magazine leaves none after it to load, which is the no-spare case.
        // Otherwise the index stays at the first one.
        if (!spare) am->magazineIndex = int(am->magazineArray.size()) - 1;
        // A single round makes the next shot the one that empties the magazine and starts the
        // delay.
        w->ammunitionCurrent = 1;
        // Drops anything reported during setup, so the later comparisons see only the pulses of
        // this shot.
        f.pulses.clear();
        f.character->TryToFire(InputPhase::Started);  // automatic: the per-frame update fires
        f.harness.Step(0.001f);
        f.character->TryToFire(InputPhase::Canceled);
        ASSERT_FALSE(w->HasAmmunition());
        ASSERT_FLOAT_EQ(w->GetAutomaticallyReloadOnEmptyDelay(), 0.25f);
        // About 0.2 s after the shot the 0.25 s delay is still running, so neither outcome may
        // have started; the further 0.1 s below takes it to about 0.3 s.
        f.harness.StepSeconds(0.2f);
        EXPECT_TRUE(f.pulses.empty());
        EXPECT_FALSE(f.character->IsReloading());
        f.harness.StepSeconds(0.1f);
        if (!spare) {
            EXPECT_EQ(f.pulses, std::vector<bool>{true});
            EXPECT_FALSE(f.character->IsReloading());
            // The reward's magazine stops the pulse; the next press loads it.
            f.character->AddMagazine(1);
            EXPECT_EQ(f.pulses, (std::vector<bool>{true, false}));
            f.character->TryToFire(InputPhase::Started);
            f.character->TryToFire(InputPhase::Performed);
            EXPECT_TRUE(f.character->IsReloading());
            continue;
        }
        EXPECT_TRUE(f.pulses.empty());
        EXPECT_TRUE(f.character->IsReloading());
        // The reload moves on to the next magazine at its start and marks the one it leaves as
        // used, before any rounds are put in.
        EXPECT_EQ(am->magazineIndex, 1);
        EXPECT_TRUE(am->magazineArray[0]->Used);
        // The reload animation's events put the rounds in and end the reload.
        f.harness.StepSeconds(3.0f);
        EXPECT_FALSE(f.character->IsReloading());
        EXPECT_EQ(w->GetAmmunitionCurrent(), w->GetAmmunitionTotal());
    }
}

// The refill must come without a pulse, a reload or the loss of a spare magazine. It is bracketed
// in time: still empty at 0.45 s, full by 0.55 s, which fits twice a 0.25 s delay.
TEST(Character, SuperTitanRefillsSilentlyAfterTwiceTheDelay) {
    CharacterFixture f;
    f.side = PlayerType::SuperTitan;
    Weapon* w = f.Equip(2);
    // With a magazine of one round, a single press empties the weapon.
    ASSERT_EQ(w->GetAmmunitionTotal(), 1);
    const int magazinesBefore = f.character->Magazines(2);
    f.pulses.clear();
    f.character->TryToFire(InputPhase::Started);
    f.character->TryToFire(InputPhase::Performed);
    f.character->TryToFire(InputPhase::Canceled);
    ASSERT_FALSE(w->HasAmmunition());
    f.harness.StepSeconds(0.45f);
    EXPECT_FALSE(w->HasAmmunition());
    f.harness.StepSeconds(0.1f);
    EXPECT_TRUE(w->IsFull());
    EXPECT_TRUE(f.pulses.empty());
    EXPECT_FALSE(f.character->IsReloading());
    EXPECT_EQ(f.character->Magazines(2), magazinesBefore);
}

TEST(Character, MagazineArithmeticNeverGoesNegative) {
    Harness h;
    // `all` counts the rounds of unused magazines; `except` leaves out the loaded one. With three
    // of 30 and the first used, that is 60 and 30. With both of two used, 0 - 30 must give 0, not
    // -30.
    struct Case { std::vector<int> totals; std::vector<bool> used; int all, except; };
    const Case cases[] = {
        {{30, 30, 30}, {false, false, false}, 90, 60},
        {{30, 30, 30}, {true, false, false}, 60, 30},
        {{30, 30}, {true, true}, 0, 0},
        {{8}, {false}, 8, 0},
        {{}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("weapon");
        auto* am = go->AddComponent<WeaponAttachmentManager>();
        for (size_t i = 0; i < c.totals.size(); ++i) {
            // Built by hand without the rig, so the totals and used flags can take combinations
            // that no weapon in play needs to have.
            auto* m = GameObject::Create("mag", go->GetTransform())->AddComponent<Magazine>();
            m->_ammunitionTotal = c.totals[i];
            m->Used = c.used[i];
            am->magazineArray.emplace_back(m);
        }
        EXPECT_EQ(am->GetAllBulletCount(), c.all);
        EXPECT_EQ(am->GetBulletCountExceptCurrent(), c.except);
    }
    // Filling keeps the loaded magazine within 0..its size; 0 fills it.
    GameObject* go = GameObject::Create("weapon");
    auto* am = go->AddComponent<WeaponAttachmentManager>();
    auto* mag = GameObject::Create("mag", go->GetTransform())->AddComponent<Magazine>();
    mag->_ammunitionTotal = 30;
    am->magazineArray.emplace_back(mag);
    auto* w = go->AddComponent<Weapon>();
    w->attachmentManager.Reset(am);
    struct Fill { int start, amount, result; };
    // 28 + 5 = 33 is capped at 30, 3 - 50 = -47 is raised to 0, an amount of 0 means full, and 0 +
    // 1 stays 1.
    for (Fill fill : {Fill{28, 5, 30}, Fill{3, -50, 0}, Fill{3, 0, 30}, Fill{0, 1, 1}}) {
        w->ammunitionCurrent = fill.start;
        w->FillAmmunition(fill.amount);
        EXPECT_EQ(w->GetAmmunitionCurrent(), fill.result) << fill.start << " + " << fill.amount;
    }
    // A weapon without a magazine keeps its count.
    auto* bare = GameObject::Create("bare")->AddComponent<Weapon>();
    // With no attachment manager there is no magazine size to fill to, so even the "fill it up"
    // amount of 0 must leave the 4 rounds alone.
    bare->ammunitionCurrent = 4;
    bare->FillAmmunition(0);
    EXPECT_EQ(bare->GetAmmunitionCurrent(), 4);
}

// Aiming is what refuses the run here: the same stick position is tried with and without the aim
// button held.
TEST(Character, FullStickWalksAtSixtyPercentWhenRunningIsRefused) {
    struct Case { bool aim; float length; bool running; };
    for (Case c : {Case{false, 1.0f, true}, Case{true, 0.6f, false}}) {
        CharacterFixture f;
        f.Equip(4);
        f.character->HoldingButtonAim = c.aim;
        Input::SetAxis("Vertical", 1.0f);
        Input::SetAxis("Horizontal", 0.3f);
        f.harness.Step();
        EXPECT_EQ(f.character->IsRunning(), c.running);
        // The stick (0.3, 1.0) has length about 1.044. While running it passes through unchanged;
        // while aiming it is scaled down to length 0.6, keeping its direction.
        EXPECT_NEAR(glm::length(f.character->GetInputMovement()), c.running ? glm::length(Vector2(0.3f, 1.0f)) : c.length, 1e-4f);
        // Half a stick is never rescaled.
        Input::SetAxis("Vertical", 0.5f);
        Input::SetAxis("Horizontal", 0.0f);
        f.harness.Step();
        // 0.5 is already below the 0.6 walking limit, so it must come through as it is in both
        // cases. The limit is a cap, not a fixed speed.
        EXPECT_NEAR(f.character->GetInputMovement().y, 0.5f, 1e-5f);
    }
}

// The expectation is read from each weapon's own setting, so changing which weapons allow aimed
// reloads does not break the test.
TEST(Character, AimingWhileReloadingNeedsAWeaponThatAllowsIt) {
    for (int slot : {4, 8}) {
        CharacterFixture f;
        Weapon* w = f.Equip(slot);
        f.character->OnTryPlayReload(InputPhase::Performed);
        ASSERT_TRUE(f.character->IsReloading());
        // The button stays held to the end. Aiming must therefore resume by itself after the
        // reload, with no new press.
        f.character->HoldingButtonAim = true;
        f.harness.Step();
        EXPECT_EQ(f.character->IsAiming(), w->CanReloadAimed()) << slot;
        // Once the reload is over, aiming is allowed again.
        f.harness.StepSeconds(4.0f);
        EXPECT_FALSE(f.character->IsReloading());
        EXPECT_TRUE(f.character->IsAiming());
    }
}

TEST(Character, SwitchingRefillsTheLoadedMagazineAndKeepsUsedOnes) {
    CharacterFixture f;
    Weapon* w = f.Equip(3);
    auto* am = w->attachmentManager.Get();
    // Moves to the next magazine and marks the first as used, so the switch away and back can be
    // checked against both a used and a loaded magazine.
    am->ChangeMagazine();
    w->ammunitionCurrent = 2;
    f.Equip(1);
    f.Equip(3);
    // The two rounds left became a full magazine on the way through the other weapon, while the
    // used one was not given back.
    EXPECT_TRUE(w->IsFull());
    EXPECT_TRUE(am->magazineArray[0]->Used);
    // Neither used magazines nor the loaded one count as spares, so none are left here.
    EXPECT_EQ(f.character->Magazines(3), 0);
    const int before = w->GetAllBulletCount();
    f.character->AddMagazine(2);
    EXPECT_EQ(f.character->Magazines(3), 2);
    // Each added magazine brings a full load, so two of them raise the count by twice the magazine
    // size.
    EXPECT_EQ(w->GetAllBulletCount(), before + 2 * w->GetAmmunitionTotal());
    EXPECT_EQ(w->GetBulletCountExceptCurrent(), w->GetAllBulletCount() - w->GetAmmunitionTotal());
    // Out-of-range switches change nothing.
    f.character->SwitchWeeapon(99);
    // A slot that does not exist must leave the current weapon equipped rather than clear it.
    EXPECT_EQ(f.character->CurrentWeaponId(), 3);
}

}  // namespace character_test

namespace character_test {

// Each case starts an action, checks that it blocks firing, then waits for it to end. An animation
// event that never arrives would leave the state set and fail the last check.
TEST(Character, ActionStatesEndWithTheirAnimationEvents) {
    struct Case {
        const char* name;
        int slot;
        std::function<void(Character&)> start;
        std::function<bool(const Character&)> busy;
    };
    // The bolt state has no call of its own, so that case fires one full press to enter it. The
    // cycled reload first lowers the count to 2, so there is room for rounds to go in one by one.
    const Case cases[] = {
        {"inspect", 4, [](Character& c) { c.OnTryInspect(InputPhase::Performed); }, [](const Character& c) { return c.IsInspecting(); }},
        {"melee", 4, [](Character& c) { c.OnTryMelee(InputPhase::Performed); }, [](const Character& c) { return c.IsMeleeing(); }},
        {"grenade", 4, [](Character& c) { c.OnTryThrowGrenade(InputPhase::Performed); }, [](const Character& c) { return c.IsThrowingGrenade(); }},
        {"holster", 4, [](Character& c) { c.OnTryHolster(InputPhase::Performed); }, [](const Character& c) { return c.holstering; }},
        {"bolt", 8, [](Character& c) { c.TryToFire(InputPhase::Started); c.TryToFire(InputPhase::Performed); c.TryToFire(InputPhase::Canceled); },
         [](const Character& c) { return c.IsBolting(); }},
        {"cycled reload", 5, [](Character& c) { c.GetEquippedWeapon()->ammunitionCurrent = 2; c.OnTryPlayReload(InputPhase::Performed); },
         [](const Character& c) { return c.IsReloading(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterFixture f;
        Weapon* w = f.Equip(c.slot);
        f.harness.StepSeconds(0.6f);  // the unholster motion of the switch is over
        c.start(*f.character);
        EXPECT_TRUE(c.busy(*f.character));
        // While busy, firing is refused.
        const int shots = w->ShotsCreated();
        // A whole press is tried, since a weapon may fire on either phase. The count was taken
        // after the action began, so the bolt case's own shot is not included.
        f.character->TryToFire(InputPhase::Started);
        f.character->TryToFire(InputPhase::Performed);
        f.character->TryToFire(InputPhase::Canceled);
        EXPECT_EQ(w->ShotsCreated(), shots);
        // One wait long enough for the longest action in the table, including the cycled reload.
        f.harness.StepSeconds(5.0f);
        EXPECT_FALSE(c.busy(*f.character));
        if (std::string(c.name) == "grenade") {
            EXPECT_EQ(f.character->grenadeCount, f.character->grenadeTotal - 1) << "the throw's event used one up";
        }
        if (std::string(c.name) == "cycled reload") {
            EXPECT_TRUE(w->IsFull()) << "round by round up to full";
        }
    }
}

TEST(Character, AimingNarrowsTheFieldOfViewByTheWeaponsFactor) {
    CharacterFixture f;
    Weapon* w = f.Equip(8);
    // Taken from the character, not the camera, so the first check also shows that the camera
    // rests at the character's value when not aiming.
    const float base = f.character->fieldOfView;
    f.harness.StepSeconds(0.5f);
    EXPECT_NEAR(f.character->GetWorldCamera()->fieldOfView, base, 0.01f);
    f.character->HoldingButtonAim = true;
    f.harness.StepSeconds(3.0f);
    // Only the end value is checked, after three seconds of aiming; the speed of the change is
    // left open.
    EXPECT_NEAR(f.character->GetWorldCamera()->fieldOfView, base * w->GetFieldOfViewMultiplierAim(), 0.05f);
}

}  // namespace character_test
