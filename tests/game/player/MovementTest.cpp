// The mover: jump shapes of the three sides, walking off a ledge, standing up
// under a low ceiling, and ground acceleration.
#include <tuple>

#include "CharacterFixture.h"

namespace character_test {

namespace {

struct Shape {
    float rise = 0, hover = 0, fall = 0, peak = 0;
};

/// Steps at dt from the take-off until the body is back on the ground and measures
/// how long it rose, hovered (height unchanged in the air) and fell.
Shape Measure(CharacterFixture& f, float dt, float releaseAfter = -1.0f, float maxSeconds = 6.0f) {
    Shape s;
    const float ground = f.Y();
    float previous = ground, t = 0;
    bool released = releaseAfter < 0;
    bool airborne = false;
    while (t < maxSeconds) {
        f.harness.Step(dt);
        t += dt;
        if (!released && t >= releaseAfter) {
            f.character->StopJump();
            released = true;
        }
        const float y = f.Y(), dy = y - previous;
        previous = y;
        if (y > ground + 0.01f) airborne = true;
        if (!airborne) continue;
        if (dy > 1e-4f) s.rise += dt;
        else if (dy < -1e-4f) s.fall += dt;
        else if (y > ground + 0.01f) s.hover += dt;
        s.peak = std::max(s.peak, y - ground);
        if (airborne && f.movement->IsGrounded() && dy >= -1e-4f && s.fall > 0) break;
    }
    return s;
}

}  // namespace

TEST(Movement, JumpShapesOfTheThreeSides) {
    struct Case {
        const char* name;
        PlayerType side;
        float wings;
        float release;  // seconds after the press (a short jump releases at once)
        float rise, hover;
    };
    const float titanHover = Movement().titanJumpTime;
    const Case cases[] = {
        {"human short", PlayerType::Human, 0.0f, -1.0f, 0.3f, 0.0f},
        {"human wings", PlayerType::Human, 5.0f, 0.5f, 0.5f, 1.0f},
        {"nextbot", PlayerType::Nextbot, 0.0f, -1.0f, 0.1f, 0.0f},
        {"titan", PlayerType::SuperTitan, 0.0f, -1.0f, 0.1f, titanHover},
    };
    const float dt = 1.0f / 120.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterFixture f({0, 0.02f, 0}, true, false);
        f.side = c.side;
        f.wings = c.wings;
        if (c.release < 0) f.character->ShortJump();
        else f.character->Jump();
        const Shape s = Measure(f, dt, c.release);
        EXPECT_NEAR(s.rise, c.rise, 2.5f * dt);
        EXPECT_NEAR(s.hover, c.hover, 4.0f * dt);
        // Then it falls under `gravity` (in g) from its peak, starting at rest.
        const float g = f.movement->gravity * Movement::GravityUnit;
        EXPECT_NEAR(s.fall, std::sqrt(2.0f * s.peak / g), 0.05f + 3 * dt);
        EXPECT_FALSE(f.movement->IsJumping());
    }
}

TEST(Movement, OnlyHumansWithWingsTimeJumpAgainInTheAir) {
    struct Case { PlayerType side; float wings; bool relaunches; };
    for (Case c : {Case{PlayerType::Nextbot, 5.0f, false}, Case{PlayerType::Human, 0.0f, false},
                   Case{PlayerType::Human, 5.0f, true}}) {
        CharacterFixture f({0, 0.02f, 0}, true, false);
        f.side = c.side;
        f.character->ShortJump();  // a plain hop; the wings time arrives in mid-air
        f.harness.Step();
        for (int i = 0; i < 120 && f.movement->Velocity().y >= 0.0f; ++i) f.harness.Step();
        ASSERT_FALSE(f.movement->IsGrounded());  // past the rise: falling
        const float before = f.Y();
        f.wings = c.wings;
        f.character->Jump();
        f.harness.StepSeconds(0.1f);
        EXPECT_EQ(f.Y() > before, c.relaunches) << int(c.side) << " " << c.wings;
    }
}

TEST(Movement, WalkingOffALedgeStartsTheFallFromRest) {
    // A platform 2 m high; the body drops onto it first, so it lands with a downward speed.
    CharacterFixture f({0, 2.6f, 0}, false, false);
    Block("platform", {0, 1.0f, 0}, {4, 2, 4});
    Physics::SyncTransforms();
    f.harness.StepSeconds(1.0f);
    ASSERT_TRUE(f.movement->IsGrounded());
    ASSERT_LT(f.movement->Velocity().y, 0.0f);
    Input::SetAxis("Vertical", 0.6f);
    const float dt = 1.0f / 60.0f;
    bool left = false;
    for (int i = 0; i < 300 && !left; ++i) {
        f.harness.Step(dt);
        left = !f.movement->IsGrounded() && f.movement->WasGrounded() == false && f.Y() < 1.999f;
        if (!f.movement->IsGrounded() && f.movement->GetLastJumpTime() > 0) {
            // First frame in the air: the fall starts from rest (speed 0 counts as rising, so the
            // rising gravity applies), with nothing of the landing speed left.
            EXPECT_NEAR(f.movement->Velocity().y, -f.movement->jumpGravity * Movement::GravityUnit * dt, 1e-3f);
            left = true;
        }
    }
    EXPECT_TRUE(left);
}

TEST(Movement, StandingUpUnderALowCeilingWaitsForRoom) {
    CharacterFixture f({0, 0.02f, 0}, true, false);
    f.movement->TryCrouch(true);
    ASSERT_TRUE(f.movement->IsCrouching());
    EXPECT_FLOAT_EQ(f.movement->Controller()->Height(), f.movement->crouchHeight);
    BoxCollider* ceiling = Block("ceiling", {0, 1.6f, 0}, {4, 0.4f, 4});
    Physics::SyncTransforms();
    f.harness.Step();
    f.movement->TryCrouch(false);
    f.harness.StepSeconds(0.5f);
    EXPECT_TRUE(f.movement->IsCrouching());
    f.harness.GetScene().Destroy(ceiling->GetGameObject());
    f.harness.StepFrames(3);
    EXPECT_FALSE(f.movement->IsCrouching());
    EXPECT_NEAR(f.movement->Controller()->Height(), 1.8f, 1e-5f);
    EXPECT_NEAR(f.movement->Controller()->Center().y, 0.9f, 1e-5f);
}

TEST(Movement, GroundSpeedRisesAtAccelerationAndFallsAtDeceleration) {
    CharacterFixture f({0, 0.02f, 0}, true, false);
    const float dt = 1.0f / 60.0f;
    Input::SetAxis("Vertical", 0.6f);
    f.harness.Step(dt);
    // One frame moves the fraction dt × acceleration of the way to the wanted speed.
    const float wanted = 0.6f * f.movement->speedWalking;
    EXPECT_NEAR(f.movement->Velocity().z, wanted * dt * f.movement->acceleration, 1e-3f);
    f.harness.StepSeconds(2.0f, dt);
    EXPECT_NEAR(f.movement->Velocity().z, wanted, 1e-2f);
    Input::SetAxis("Vertical", 0.0f);
    f.harness.Step(dt);
    EXPECT_NEAR(f.movement->Velocity().z, wanted * (1.0f - dt * f.movement->deceleration), 1e-3f);
}

}  // namespace character_test

namespace character_test {

TEST(Movement, WalkingIntoALooseBoxPushesIt) {
    CharacterFixture f({0, 0.02f, 0}, true, false);
    GameObject* box = GameObject::Create("crate");
    box->GetTransform()->SetPosition({0, 0.3f, 1.2f});
    box->AddComponent<BoxCollider>()->SetSize(Vector3(0.6f));
    box->AddComponent<Rigidbody>()->SetMass(0.3f);  // light: the push at force 1 beats its friction
    Physics::SyncTransforms();
    f.harness.StepSeconds(0.3f);
    const float before = box->GetTransform()->Position().z;
    Input::SetAxis("Vertical", 1.0f);
    f.harness.StepSeconds(1.5f);
    EXPECT_GT(box->GetTransform()->Position().z, before + 0.2f);
}

TEST(Movement, SameInputsGiveTheSameWalk) {
    auto run = [] {
        CharacterFixture f;
        f.Equip(3);
        Input::SetAxis("Vertical", 1.0f);
        Input::SetAxis("Look X", 4.0f);
        f.character->TryToFire(InputPhase::Started);
        for (int i = 0; i < 240; ++i) {
            if (i == 60) f.character->ShortJump();
            if (i == 120) Input::SetAxis("Horizontal", -0.5f);
            f.harness.Step();
        }
        f.character->TryToFire(InputPhase::Canceled);
        return std::make_tuple(f.player->GetTransform()->Position(), f.player->GetTransform()->Rotation(),
                               f.character->GetEquippedWeapon()->GetAmmunitionCurrent());
    };
    const auto a = run(), b = run();
    EXPECT_EQ(std::get<0>(a), std::get<0>(b));
    EXPECT_EQ(std::get<1>(a), std::get<1>(b));
    EXPECT_EQ(std::get<2>(a), std::get<2>(b));
}

}  // namespace character_test
