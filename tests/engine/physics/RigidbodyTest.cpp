/*
 * Runs small scenes through fixed 0.02 s steps and checks how rigid bodies respond to gravity,
 * forces, contacts, joints, kinematic switching and reparenting. Bodies are configured first, then
 * the Harness advances the simulation, and the results are read back from transforms, velocities
 * or raycasts. Loops over cases build a new Harness in each pass, so no body or setting of one
 * scene reaches the next. Tolerances are loose where contacts or joints settle and tight where the
 * result follows from plain arithmetic.
 */
#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "PhysicsFixtures.h"

using namespace engine;
using namespace physics_test;

TEST(PhysicsRigidbody, DroppedBoxComesToRestOnTheGround) {
    Harness h;
    Ground();
    BoxCollider* box = Box("box", {0, 5, 0}, {1, 1, 1}, true);
    auto* rb = box->GetComponent<Rigidbody>();
    h.StepFrames(20, kStep);
    EXPECT_LT(box->GetTransform()->Position().y, 4.5f) << "gravity pulls it down";
    EXPECT_LT(rb->Velocity().y, -1.0f);
    // Six more seconds give the box time to land, settle and fall asleep. Its centre then rests
    // half its height above the floor at y = 0.
    h.StepFrames(300, kStep);
    const Vector3 p = box->GetTransform()->Position();
    EXPECT_NEAR(p.y, 0.5f, 0.03f) << "rests on the floor's top";
    EXPECT_NEAR(p.x, 0.0f, 0.01f);
    EXPECT_LT(Vec3::Magnitude(rb->Velocity()), 0.05f);
    EXPECT_TRUE(rb->IsSleeping()) << "a body at rest goes to sleep";
}

TEST(PhysicsRigidbody, GravityOffAndWorldGravity) {
    Harness h;
    auto* floating = Box("floating", {0, 5, 0}, {1, 1, 1}, true)->GetComponent<Rigidbody>();
    floating->SetUseGravity(false);
    auto* falling = Box("falling", {5, 5, 0}, {1, 1, 1}, true)->GetComponent<Rigidbody>();
    // Gravity is set on this scene's physics world after both bodies exist, and it must still
    // apply to them.
    h.GetScene().System<PhysicsWorld>().SetGravity({0, -20, 0});
    // There is no floor here because the falling box needs the whole second in free fall: 20 m/s²
    // for 1 s gives 20 m/s, and it drops about 10 m from y = 5.
    h.StepFrames(50, kStep);  // 1 s
    EXPECT_FLOAT_EQ(floating->GetTransform()->Position().y, 5.0f);
    EXPECT_NEAR(falling->Velocity().y, -20.0f, 0.05f);
}

TEST(PhysicsRigidbody, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float mass;
        float expected;  // velocity after one step for a push of 10 along x
    };
    // With mass 2 the four modes give 0.1, 0.2, 5 and 10 m/s. Force and Impulse divide by the
    // mass, while Force and Acceleration are scaled by the 0.02 s step, so each mode has its own
    // result.
    const Case cases[] = {
        {ForceMode::Force, 2.0f, 10.0f / 2.0f * kStep},
        {ForceMode::Acceleration, 2.0f, 10.0f * kStep},
        {ForceMode::Impulse, 2.0f, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 2.0f, 10.0f},
    };
    for (const Case& c : cases) {
        Harness h;
        auto* rb = Box("b", {0, 0, 0}, {1, 1, 1}, true, c.mass)->GetComponent<Rigidbody>();
        // Without gravity the push is the only thing acting on the body.
        rb->SetUseGravity(false);
        rb->AddForce({10, 0, 0}, c.mode);
        h.Step(kStep);
        EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-3f) << "mode " << int(c.mode);
    }
}

TEST(PhysicsRigidbody, ExplosionForceFollowsFalloffAndUpwardsModifier) {
    // A unit-mass sphere at the origin; the explosion is placed around it.
    struct Case {
        Vector3 explosion;
        float radius;
        float upwards;
        Vector3 expected;  // velocity change from an impulse of force 10
    };
    const float k = 10.0f;
    // The falloff is 1 - distance / radius, measured to the body's centre: 2 m away with radius 4
    // gives 0.5. Measured to the ball's surface, 1.5 m away, it would give 0.625. The upwards
    // value lowers the explosion point for the direction only: from (-2, -2, 0) the push goes 45
    // degrees up, yet its strength still uses the real distance of 2.
    const Case cases[] = {
        {{-2, 0, 0}, 4, 0, {k * 0.5f, 0, 0}},               // halfway out: half the force
        {{-1, 0, 0}, 4, 0, {k * 0.75f, 0, 0}},
        {{-4, 0, 0}, 4, 0, {0, 0, 0}},                      // at the edge: nothing
        {{-5, 0, 0}, 4, 0, {0, 0, 0}},                      // outside: nothing
        {{-30, 0, 0}, 0, 0, {k, 0, 0}},                     // radius 0: no falloff
        {{-2, 0, 0}, 4, 2, {k * 0.5f * 0.70710678f, k * 0.5f * 0.70710678f, 0}},  // lifted 45 degrees
        {{0, -3, 0}, 6, 1, {0, k * 0.5f, 0}},               // from below; modifier keeps the direction
    };
    for (const Case& c : cases) {
        Harness h;
        GameObject* o = GameObject::Create("ball");
        auto* rb = o->AddComponent<Rigidbody>();
        o->AddComponent<SphereCollider>()->SetRadius(0.5f);
        rb->SetUseGravity(false);
        // Mass stays at its default, so the expected velocity change equals the impulse.
        rb->AddExplosionForce(k, c.explosion, c.radius, c.upwards, ForceMode::Impulse);
        // The velocity is read without a step, so the impulse must show up immediately.
        const Vector3 v = rb->Velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.explosion.x << "," << c.explosion.y << " r" << c.radius;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.explosion.x << "," << c.explosion.y << " r" << c.radius;
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
    }
}

TEST(PhysicsRigidbody, KinematicToggleKeepsTheBodyInPlace) {
    Harness h;
    Ground();
    BoxCollider* box = Box("box", {0, 3, 0}, {1, 1, 1}, true);
    auto* rb = box->GetComponent<Rigidbody>();
    // The box is let fall for 0.2 s first, so it has speed when it turns kinematic.
    h.StepFrames(10, kStep);
    rb->SetIsKinematic(true);
    const Vector3 held = box->GetTransform()->Position();
    h.StepFrames(30, kStep);
    EXPECT_EQ(box->GetTransform()->Position(), held) << "a kinematic body ignores gravity";

    // Moved by hand while kinematic, then released: it falls from the new place.
    box->GetTransform()->SetPosition({2, 4, 0});
    // This step runs while the body is still kinematic, so the simulation takes over the new place
    // before the release.
    h.Step(kStep);
    rb->SetIsKinematic(false);
    EXPECT_EQ(box->GetTransform()->Position(), Vector3(2, 4, 0));
    h.Step(kStep);
    // The jump by hand must not turn into speed: 2 m in one 0.02 s step would be 100 m/s sideways
    // and would show in x at once.
    EXPECT_NEAR(box->GetTransform()->Position().x, 2.0f, 1e-4f);
    EXPECT_LT(box->GetTransform()->Position().y, 4.0f);
    EXPECT_GT(box->GetTransform()->Position().y, 3.9f) << "starts from rest, no stored velocity";
}

TEST(PhysicsRigidbody, KinematicMovePositionPushesDynamicBodies) {
    Harness h;
    Ground();
    auto* pusher = Box("pusher", {-2, 0.5f, 0}, {1, 1, 1}, true)->GetComponent<Rigidbody>();
    pusher->SetIsKinematic(true);
    BoxCollider* crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1}, true);
    for (int i = 0; i < 60; ++i) {
        // Each target is built from the current position, so a step has to follow every call for
        // the moves to add up. The pusher advances 0.04 m per step and closes the 1 m gap to the
        // crate after about 25 of them.
        pusher->MovePosition(pusher->GetTransform()->Position() + Vector3(2.0f * kStep, 0, 0));
        h.Step(kStep);
    }
    // 60 steps of 0.04 m cover 2.4 m, from -2 to 0.4. The pusher's front face is then at 0.9, so
    // the crate in front of it must have left its place at 0.
    EXPECT_NEAR(pusher->GetTransform()->Position().x, 0.4f, 1e-3f);
    EXPECT_GT(crate->GetTransform()->Position().x, 0.8f) << "the crate was shoved ahead";
}

TEST(PhysicsRigidbody, CompoundFromChildrenAndScale) {
    Harness h;
    Ground();
    // A body with a child box offset sideways and a scaled root box: it lands on both.
    GameObject* root = GameObject::Create("root");
    root->GetTransform()->SetPosition({0, 3, 0});
    root->AddComponent<Rigidbody>();
    root->AddComponent<BoxCollider>();
    GameObject* child = GameObject::Create("child", root->GetTransform());
    child->GetTransform()->SetLocalPosition({2, 0, 0});
    child->AddComponent<BoxCollider>();
    // The scale is changed after both colliders exist, so their shapes have to follow it. The
    // child inherits it and becomes 2 m tall as well, while the x scale of 1 keeps its offset at 2
    // m.
    root->GetTransform()->SetLocalScale({1, 2, 1});
    h.StepFrames(250, kStep);
    EXPECT_NEAR(root->GetTransform()->Position().y, 1.0f, 0.05f) << "the scaled box is 2 m tall";
    EXPECT_NEAR(child->GetTransform()->Position().y, 1.0f, 0.05f);
    EXPECT_NEAR(child->GetTransform()->Position().x - root->GetTransform()->Position().x, 2.0f, 1e-3f);
    // The child has no Rigidbody of its own, so its collider belongs to the one on its parent.
    EXPECT_EQ(child->GetComponent<BoxCollider>()->AttachedRigidbody(), root->GetComponent<Rigidbody>());
    // The child box is hit by a ray as its own collider.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(child->GetTransform()->Position() + Vector3(0, 5, 0), Vec3::Down, hit));
    EXPECT_EQ(hit.collider, child->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, root->GetComponent<Rigidbody>());
    // For a collider that belongs to a body, the hit's transform is the body's, not that of the
    // child that was struck.
    EXPECT_EQ(hit.transform, root->GetTransform());
}

TEST(PhysicsRigidbody, FreezeRotationKeepsOrientation) {
    Harness h;
    Ground();
    BoxCollider* box = Box("box", {0, 0.5f, 0}, {1, 1, 1}, true);
    auto* rb = box->GetComponent<Rigidbody>();
    rb->SetFreezeRotation(true);
    // The push acts at the top of the box, 0.5 m above its centre, so without the freeze it would
    // tip the box as well as slide it.
    rb->AddForceAtPosition({0, 0, 50}, box->GetTransform()->Position() + Vector3(0, 0.5f, 0), ForceMode::Impulse);
    h.StepFrames(20, kStep);
    EXPECT_LT(Quat::Angle(box->GetTransform()->Rotation(), Quat::Identity), 0.01f);
    EXPECT_GT(box->GetTransform()->Position().z, 0.5f);
}

TEST(PhysicsRigidbody, HingeJointHoldsAPendulum) {
    Harness h;
    // A bar hinged to the world at its top end swings but stays at its length from the pivot.
    GameObject* bar = GameObject::Create("bar");
    bar->GetTransform()->SetPosition({1, 5, 0});
    bar->AddComponent<Rigidbody>();
    bar->AddComponent<BoxCollider>()->SetSize({2, 0.2f, 0.2f});
    // No connected body is set, so the hinge holds the bar to a fixed point in the world.
    auto* hinge = bar->AddComponent<HingeJoint>();
    // The anchor is in the bar's local space: (1, 5, 0) plus (-1, 0, 0) puts the pivot at (0, 5,
    // 0), 1 m from the bar's centre.
    hinge->SetAnchor({-1, 0, 0});
    // An axis along z confines the swing to the x-y plane, which is why z is checked so tightly
    // below.
    hinge->SetAxis({0, 0, 1});
    h.StepFrames(40, kStep);
    const Vector3 p = bar->GetTransform()->Position();
    EXPECT_LT(p.y, 4.9f) << "it swings down";
    EXPECT_NEAR(Vec3::Distance(p, Vector3(0, 5, 0)), 1.0f, 0.05f) << "the pivot holds";
    EXPECT_NEAR(p.z, 0.0f, 1e-3f) << "only about the hinge axis";
}

TEST(PhysicsRigidbody, CharacterJointKeepsLimbsTogether) {
    Harness h;
    Ground();
    GameObject* torso = GameObject::Create("torso");
    torso->GetTransform()->SetPosition({0, 3, 0});
    auto* torsoBody = torso->AddComponent<Rigidbody>();
    torso->AddComponent<BoxCollider>()->SetSize({0.6f, 1, 0.3f});
    GameObject* arm = GameObject::Create("arm");
    arm->GetTransform()->SetPosition({0.6f, 3.2f, 0});
    arm->AddComponent<Rigidbody>()->SetMass(0.3f);
    arm->AddComponent<BoxCollider>()->SetSize({0.6f, 0.2f, 0.2f});
    auto* joint = arm->AddComponent<CharacterJoint>();
    joint->SetConnectedBody(torsoBody);
    // The arm's inner end starts at (0.3, 3.2, 0), on the torso's side face and 0.2 m above its
    // centre. That is the point (0.3, 0.2, 0) in torso space used below.
    joint->SetAnchor({-0.3f, 0, 0});
    h.StepFrames(200, kStep);
    // The same joint point is computed once through each body, so the distance between the two
    // shows how far the joint has been pulled apart.
    const Vector3 shoulder = arm->GetTransform()->TransformPoint({-0.3f, 0, 0});
    const Vector3 onTorso = torso->GetTransform()->TransformPoint({0.3f, 0.2f, 0});
    EXPECT_LT(Vec3::Distance(shoulder, onTorso), 0.05f);
    EXPECT_LT(torso->GetTransform()->Position().y, 1.0f) << "the ragdoll fell";
}

TEST(PhysicsRigidbody, BadInputIsRefusedAndChangesNothing) {
    Harness h;
    int errors = 0;
    // The listener counts through a reference to a local variable, so the old one has to be put
    // back before the test returns. The checks in between are EXPECTs, which do not return early,
    // so the last line is reached.
    auto old = Log::SetListener([&](Log::Level l, std::string_view) { errors += l == Log::Level::Error; });
    BoxCollider* box = Box("box", {0, 0, 0}, {1, 1, 1}, true);
    auto* rb = box->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    const float nan = std::nanf("");
    const float inf = INFINITY;
    rb->AddForce({nan, 0, 0});
    rb->AddForce({0, inf, 0}, ForceMode::Impulse);
    rb->AddTorque({0, nan, 0});
    rb->AddExplosionForce(nan, {0, 0, 0}, 1);
    rb->SetVelocity({inf, 0, 0});
    rb->MovePosition({nan, 0, 0});
    rb->SetMass(0);
    box->SetSize({1, 0, 1});
    box->GetComponent<BoxCollider>()->SetCenter({0, inf, 0});
    // Nine setters and pushes were called above, and each one must log exactly one error.
    EXPECT_EQ(errors, 9) << "one line each";
    // With gravity off nothing should move the box, so any drift after these steps would come from
    // a refused value that got through.
    h.StepFrames(5, kStep);
    EXPECT_EQ(box->GetTransform()->Position(), Vector3(0, 0, 0));
    EXPECT_EQ(rb->Velocity(), Vector3(0, 0, 0));
    EXPECT_EQ(rb->Mass(), 1.0f);
    // A single zero component refuses the whole size, so the other two are not applied either.
    EXPECT_EQ(box->Size(), Vector3(1, 1, 1));

    errors = 0;
    RaycastHit hit;
    // One bad argument per query: a zero direction, a NaN origin, a negative radius and an
    // infinite centre. Each reports no hit and logs one error.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({nan, 5, 0}, Vec3::Down, hit));
    EXPECT_FALSE(Physics::SphereCast({0, 5, 0}, -1, Vec3::Down, hit));
    EXPECT_TRUE(Physics::OverlapSphere({inf, 0, 0}, 1).empty());
    EXPECT_EQ(errors, 4);
    Log::SetListener(old);
}

namespace {
// A small pile-up: boxes dropped onto each other and a pushed sphere.
std::vector<Vector3> RunPile() {
    Harness h;
    Ground();
    std::vector<Transform*> bodies;
    for (int i = 0; i < 12; ++i) {
        // Centres are 1.1 m apart in height, so the 1 m boxes start without overlapping. The
        // repeating sideways offsets of up to 0.6 m make the stack uneven, so it topples instead
        // of standing: box 5 starts at (0.6, 6.5, 0.2).
        BoxCollider* b = Box("b", {0.3f * float(i % 3), 1.0f + 1.1f * float(i), 0.2f * float(i % 2)}, {1, 1, 1}, true);
        bodies.push_back(b->GetTransform());
    }
    SphereCollider* s = Sphere("s", {-5, 0.5f, 0}, 0.5f);
    // VelocityChange ignores mass, so the sphere sets off at 8 m/s towards the pile.
    s->GetGameObject()->AddComponent<Rigidbody>()->AddForce({8, 0, 0}, ForceMode::VelocityChange);
    bodies.push_back(s->GetTransform());
    h.StepFrames(150, kStep);
    std::vector<Vector3> out;
    for (Transform* t : bodies) {
        // Position and rotation are both recorded, two entries for each of the 13 bodies, so a
        // difference in spin alone is noticed too.
        out.push_back(t->Position());
        out.push_back(Quat::EulerAngles(t->Rotation()));
    }
    return out;
}
}  // namespace

TEST(PhysicsRigidbody, SameInputsGiveTheSameResult) {
    // Each run builds its own scene. Colliding piles amplify tiny differences, so a change in
    // solving order or leftover state would show after 150 steps.
    const auto a = RunPile();
    const auto b = RunPile();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "value " << i;
}

TEST(PhysicsRigidbody, ContinuousDetectionStopsFastBodies) {
    struct Case {
        CollisionDetectionMode mode;
        bool stopped;
    };
    // At 6 m per step a discrete body is at z = 6 and then z = 12, never inside the wall at 9.9 to
    // 10.1, and is expected to pass through. The other two modes must stop it.
    const Case cases[] = {{CollisionDetectionMode::Discrete, false},
                          {CollisionDetectionMode::Continuous, true},
                          {CollisionDetectionMode::ContinuousSpeculative, true}};
    for (const Case& c : cases) {
        Harness h;
        Box("wall", {0, 0, 10}, {10, 10, 0.2f});
        SphereCollider* bullet = Sphere("bullet", {0, 0, 0}, 0.05f);
        auto* rb = bullet->GetGameObject()->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetCollisionDetectionMode(c.mode);
        rb->SetVelocity({0, 0, 300});  // 6 m per step, far more than the wall is thick
        h.StepFrames(5, kStep);
        EXPECT_EQ(bullet->GetTransform()->Position().z < 10.0f, c.stopped) << "mode " << int(c.mode);
    }
}

TEST(PhysicsRigidbody, BouncinessAndSleepControl) {
    Harness h;
    Ground();
    SphereCollider* ball = Sphere("ball", {0, 3, 0}, 0.5f);
    auto* rb = ball->GetGameObject()->AddComponent<Rigidbody>();
    PhysicMaterial bouncy;
    bouncy.bounciness = 1.0f;
    ball->SetMaterial(bouncy);
    float peakAfterBounce = 0;
    bool bounced = false;
    for (int i = 0; i < 150; ++i) {
        h.Step(kStep);
        // Upward speed marks the first bounce. Tracking the peak before that would pick up the
        // drop height near 3 instead of the rebound.
        if (rb->Velocity().y > 1.0f) bounced = true;
        if (bounced) peakAfterBounce = std::max(peakAfterBounce, ball->GetTransform()->Position().y);
    }
    // Bounciness 1 on 0 averages to 0.5: a 2.5 m drop comes back about a quarter as high.
    EXPECT_NEAR(peakAfterBounce - 0.5f, 0.25f * 2.5f, 0.15f);

    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    const Vector3 held = ball->GetTransform()->Position();
    // A sleeping body is left out of the simulation, so gravity must not move it during these
    // steps.
    h.StepFrames(5, kStep);
    EXPECT_EQ(ball->GetTransform()->Position(), held);
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
}

TEST(PhysicsRigidbody, ReparentedCollidersChangeBody) {
    Harness h;
    GameObject* carrier = GameObject::Create("carrier");
    carrier->GetTransform()->SetPosition({0, 10, 0});
    auto* rb = carrier->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    carrier->AddComponent<SphereCollider>();
    // The box has no Rigidbody, so it starts as a static collider.
    BoxCollider* cargo = Box("cargo", {3, 10, 0}, {1, 1, 1});
    EXPECT_EQ(cargo->AttachedRigidbody(), nullptr);
    cargo->GetTransform()->SetParent(carrier->GetTransform());
    rb->SetVelocity({0, 0, 5});
    h.StepFrames(10, kStep);
    EXPECT_EQ(cargo->AttachedRigidbody(), rb);
    RaycastHit hit;
    // 10 steps at 5 m/s carry the body and the box 1 m along z. The ray at z = 1 therefore goes
    // through the box's new centre, while the box's old place ended at z = 0.5.
    ASSERT_TRUE(Physics::Raycast({3, 20, 1}, Vec3::Down, hit));
    EXPECT_EQ(hit.collider, cargo) << "the box travels with the body";
    EXPECT_EQ(hit.rigidbody, rb);

    cargo->GetTransform()->SetParent(nullptr);
    h.StepFrames(10, kStep);
    EXPECT_EQ(cargo->AttachedRigidbody(), nullptr);
    // The carrier has moved on another metre, but the ray at z = 1 must still find the box where
    // it was detached.
    ASSERT_TRUE(Physics::Raycast({3, 20, 1}, Vec3::Down, hit));
    EXPECT_EQ(hit.collider, cargo) << "left behind, static again";
    EXPECT_EQ(hit.rigidbody, nullptr);
}

// Ragdoll bones ride along kinematic with their colliders off, then fall where they were carried.
TEST(PhysicsRigidbody, ShapelessKinematicBonesCarriedAlongFallWhereTheyStand) {
    Harness h;
    Ground();
    GameObject* carrier = GameObject::Create("carrier");
    auto bone = [&](const char* name, const Vector3& local) {
        GameObject* o = GameObject::Create(name, carrier->GetTransform());
        o->GetTransform()->SetLocalPosition(local);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize({0.6f, 0.6f, 0.6f});
        // With its collider off, the body has no shape at all while it is carried.
        box->SetEnabled(false);
        return box;
    };
    BoxCollider* torso = bone("torso", {0, 3, 0});
    BoxCollider* arm = bone("arm", {0.7f, 3, 0});
    arm->GetGameObject()->AddComponent<CharacterJoint>()->SetConnectedBody(torso->GetComponent<Rigidbody>());
    for (int i = 0; i < 20; ++i) {
        // Moves 0.5 m per step and ends at x = 10. That is 25 m/s, which must not be handed to the
        // bones as speed when they are released, or they would land far from x = 10.
        carrier->GetTransform()->SetPosition({0.5f * float(i + 1), 0, 0});
        h.Step(kStep);
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 10, 0}, Vec3::Down, hit));
    EXPECT_EQ(hit.collider->Name(), "ground") << "a bone without its collider is not hit";
    // Both orders of switching: body first (torso) and collider first (arm).
    torso->GetComponent<Rigidbody>()->SetIsKinematic(false);
    torso->SetEnabled(true);
    arm->SetEnabled(true);
    arm->GetComponent<Rigidbody>()->SetIsKinematic(false);
    // No step has run since the switches, so the query must already see the torso at its carried
    // place. The arm starts at x = 10.4 and is clear of this ray.
    ASSERT_TRUE(Physics::Raycast({10, 10, 0}, Vec3::Down, hit));
    EXPECT_EQ(hit.collider->Name(), "torso") << "hit where it was carried to";
    h.StepFrames(150, kStep);
    for (BoxCollider* b : {torso, arm}) {
        const Vector3 p = b->GetTransform()->Position();
        EXPECT_LT(p.y, 0.8f) << b->Name() << " fell";
        EXPECT_NEAR(p.x, 10.0f, 1.5f) << b->Name() << " fell where it was carried";
    }
}

// A kinematic anchor with no collider, moved by hand and then held still, keeps the dynamic
// body jointed to it hanging under it: one hanging from the start, and one carried along
// kinematic (with no collider either) until it is let go where the anchor stops.
TEST(PhysicsRigidbody, ShapelessKinematicAnchorHoldsItsJointedBody) {
    for (const bool carried : {false, true}) {
        SCOPED_TRACE(carried ? "carried, then let go" : "hanging from the start");
        Harness h;
        GameObject* anchor = GameObject::Create("anchor");
        anchor->GetTransform()->SetPosition({0, 5, 0});
        anchor->AddComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* weight = GameObject::Create("weight");
        weight->GetTransform()->SetPosition({0, 4, 0});
        auto* body = weight->AddComponent<Rigidbody>();
        // The carried weight gets no collider in the whole test, so it stays shapeless even after
        // it is let go.
        if (carried) body->SetIsKinematic(true);
        else weight->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
        auto* joint = weight->AddComponent<HingeJoint>();
        joint->SetConnectedBody(anchor->GetComponent<Rigidbody>());
        // Local (0, 1, 0) above the weight at y = 4 is exactly the anchor's position, so the joint
        // starts unstrained.
        joint->SetAnchor({0, 1, 0});
        for (int i = 0; i < 50; ++i) {
            // Moving the weight by the same amount as the anchor keeps it 1 m below. In the other
            // case the joint alone has to pull it along.
            if (carried) weight->GetTransform()->SetPosition({0.05f * float(i + 1), 4, 0});
            anchor->GetTransform()->SetPosition({0.05f * float(i + 1), 5, 0});
            h.Step(kStep);
        }
        if (carried) body->SetIsKinematic(false);
        // The anchor now stands still for a second, and the joint must keep holding although
        // nothing moves the anchor any more.
        h.StepFrames(50, kStep);
        const Vector3 p = weight->GetTransform()->Position();
        // A weight 1 m from the pivot can be no further back than x = 1.5, so a smaller value
        // means it was left behind.
        EXPECT_GT(p.x, 1.5f) << "under the anchor, which stopped at x = 2.5";
        EXPECT_NEAR(Vec3::Distance(p, {2.5f, 5, 0}), 1.0f, 0.1f) << "hanging a metre under it";
    }
}
