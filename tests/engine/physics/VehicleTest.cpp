// Wheeled vehicles: resting on their springs, driving where they face, steering
// to the side asked for, braking to a stop, and coming apart cleanly when the
// body or the component goes.
#include <gtest/gtest.h>

#include "PhysicsFixtures.h"

using namespace engine;
using namespace physics_test;

namespace {

/// A 900 kg box car, 1.8 x 0.8 x 4 m, with four wheels under its corners (front pair steered,
/// rear pair driven), its body 1 m above a large floor.
Vehicle* Car(const Vector3& at = {0, 1.0f, 0}) {
    Box("floor", {0, -0.5f, 0}, {400, 1, 400});
    BoxCollider* body = Box("car", at, {1.8f, 0.8f, 4.0f}, true, 900.0f);
    auto* v = body->GetGameObject()->AddComponent<Vehicle>();
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.4f, 1.4f}) {
            WheelSettings w;
            w.mount = {x, -0.3f, z};
            w.radius = 0.35f;
            w.steered = z > 0;
            w.driven = z < 0;
            v->AddWheel(w);
        }
    SuspensionSettings s;
    s.stiffness = 40.0f;
    s.compressionDamping = 3.8f;
    s.relaxationDamping = 5.0f;
    v->SetSuspension(s);
    return v;
}

}  // namespace

TEST(Vehicle, RestsOnItsWheelsThenDrivesForwardAndBrakes) {
    Harness h;
    Vehicle* v = Car();
    h.StepFrames(120, kStep);
    ASSERT_TRUE(v->Built());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(v->WheelOnGround(i)) << "wheel " << i;
    const Vector3 rest = v->GetTransform()->Position();
    // The chassis floats on its springs: its bottom stays clear of the floor.
    EXPECT_GT(rest.y - 0.4f, 0.05f);
    EXPECT_LT(rest.y, 1.0f);
    EXPECT_NEAR(rest.z, 0.0f, 0.05f) << "no creeping with no throttle";

    v->SetInput(1.0f, 0.0f, 0.0f);
    h.StepFrames(150, kStep);
    const Vector3 moved = v->GetTransform()->Position();
    EXPECT_GT(moved.z - rest.z, 8.0f) << "full throttle drives along +Z (the car's forward)";
    EXPECT_NEAR(moved.x, rest.x, 0.5f);
    EXPECT_GT(v->ForwardSpeed(), 3.0f);

    v->SetInput(0.0f, 0.0f, 1.0f);
    h.StepFrames(200, kStep);
    EXPECT_NEAR(v->ForwardSpeed(), 0.0f, 0.2f) << "a full brake stops it";
    const float stopped = v->GetTransform()->Position().z;
    h.StepFrames(50, kStep);
    EXPECT_NEAR(v->GetTransform()->Position().z, stopped, 0.05f);

    v->SetInput(-1.0f, 0.0f, 0.0f);
    h.StepFrames(100, kStep);
    EXPECT_LT(v->ForwardSpeed(), -1.0f) << "negative throttle reverses";
}

TEST(Vehicle, SteersToTheSideAsked) {
    for (float steer : {1.0f, -1.0f}) {
        Harness h;
        Vehicle* v = Car();
        h.StepFrames(60, kStep);
        v->SetInput(0.6f, steer, 0.0f);
        h.StepFrames(150, kStep);
        const Vector3 p = v->GetTransform()->Position();
        const Vector3 f = v->GetTransform()->Forward();
        // Right (+1) turns toward +X, left toward -X.
        EXPECT_GT(p.x * steer, 1.0f) << "steer " << steer;
        EXPECT_GT(f.x * steer, 0.2f) << "steer " << steer;
        EXPECT_GT(v->GetTransform()->Up().y, 0.9f) << "stays on its wheels";
    }
}

TEST(Vehicle, SurvivesItsBodyGoingAndBadInput) {
    Harness h;
    Vehicle* v = Car();
    h.StepFrames(10, kStep);
    ASSERT_TRUE(v->Built());
    v->SetInput(std::nanf(""), 5.0f, -2.0f);
    EXPECT_EQ(v->Throttle(), 0.0f);
    EXPECT_EQ(v->Steer(), 1.0f);
    EXPECT_EQ(v->Brake(), 0.0f);
    // The body leaves the world and comes back: the vehicle is rebuilt on it.
    v->GetComponent<Rigidbody>()->SetEnabled(false);
    h.StepFrames(2, kStep);
    EXPECT_FALSE(v->Built());
    v->GetComponent<Rigidbody>()->SetEnabled(true);
    h.StepFrames(2, kStep);
    EXPECT_TRUE(v->Built());
    // Disabling the component, then destroying the whole car, leaves a working world.
    v->SetEnabled(false);
    h.StepFrames(2, kStep);
    EXPECT_FALSE(v->Built());
    v->SetEnabled(true);
    h.StepFrames(2, kStep);
    Destroy(v->GetGameObject());
    h.StepFrames(5, kStep);
    Rigidbody* ball = Box("ball", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, true)->GetComponent<Rigidbody>();
    h.StepFrames(60, kStep);
    EXPECT_LT(ball->GetTransform()->Position().y, 0.5f);
}
