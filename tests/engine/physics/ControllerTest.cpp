/*
 * Moves a character controller through small levels and checks where its feet end up, which
 * collision flags it reports and what its hit callback receives. Most tests go through Walk, which
 * takes a horizontal velocity and a number of frames and also lets the controller fall; a first
 * Walk at zero speed settles it on the ground. Tests that call Move or SimpleMove themselves set
 * Time::deltaTime where the result depends on it. As in the other physics tests, the Harness must
 * exist before any collider is made.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/testing/Harness.h"
#include "PhysicsFixtures.h"

using namespace engine;
using namespace physics_test;

namespace {
/// Pushes what the controller walks into, like the player's movement does.
struct Pusher : Component {
    // Counts every hit, the ground included, while bodyHits counts the pushes given to dynamic
    // bodies.
    int hits = 0;
    int bodyHits = 0;
    ControllerColliderHit last;
    void OnControllerColliderHit(const ControllerColliderHit& hit) override {
        ++hits;
        // Each hit overwrites the one before, so after a move this holds the latest contact.
        last = hit;
        // Level geometry has no body and a kinematic one does not answer to forces, so both are
        // left alone.
        if (hit.rigidbody && !hit.rigidbody->IsKinematic()) {
            ++bodyHits;
            hit.rigidbody->AddForceAtPosition(hit.moveDirection * 20.0f, hit.point);
        }
    }
};

// The transform sits at the bottom of the capsule, so y is the height of the soles and is about 0
// on the ground.
Vector3 Feet(CharacterController* cc) { return cc->GetTransform()->Position(); }

/// A ramp rising along +z with the given angle, its low edge at z = 2.
BoxCollider* Ramp(float degrees) {
    GameObject* o = GameObject::Create("ramp");
    auto* b = o->AddComponent<BoxCollider>();
    b->SetSize({6, 0.5f, 12});
    o->GetTransform()->SetRotation(Quat::Euler(-degrees, 0, 0));
    // Whichever way a positive pitch turns, the ramp must rise toward +z. If the first sign tips
    // its forward axis down, the other one is used.
    if (o->GetTransform()->Forward().y < 0) o->GetTransform()->SetRotation(Quat::Euler(degrees, 0, 0));
    // Put the box so the low edge of its top face lies at (0, 0, 2).
    const Vector3 lowEdge = o->GetTransform()->TransformDirection({0, 0.25f, -6});
    // The offset runs from the box's centre to the middle of its low top edge, using half of the
    // 0.5 height and half of the 12 length. At 25 degrees it is about (0, -2.31, -5.54), which
    // puts the centre at (0, 2.31, 7.54).
    o->GetTransform()->SetPosition(Vector3(0, 0, 2) - lowEdge);
    return b;
}
}  // namespace

TEST(PhysicsController, WalksOnGroundAndReportsGrounded) {
    Harness h;
    Ground();
    CharacterController* cc = Controller({0, 0.5f, 0});
    EXPECT_FALSE(cc->IsGrounded());
    Walk(h, *cc, {0, 0, 0}, 20);
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_NEAR(Feet(cc).y, 0.0f, cc->SkinWidth() + 0.02f) << "fell onto the ground";
    Walk(h, *cc, {3, 0, 0}, 50);  // 1 s at 3 m/s
    EXPECT_NEAR(Feet(cc).x, 3.0f, 0.05f);
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_NEAR(cc->Velocity().x, 3.0f, 0.05f);
    // The flags are compared whole, so a side contact on flat ground would fail here too.
    EXPECT_EQ(cc->LastCollisionFlags(), uint32_t(CollisionBelow));

    // Off a ledge: no longer grounded.
    Box("ledge", {20, 2, 0}, {4, 1, 4});
    // The controller is off while its transform is set, and it takes up the new place when it is
    // switched on again.
    cc->SetEnabled(false);
    cc->GetTransform()->SetPosition({20, 2.5f, 0});
    cc->SetEnabled(true);
    Walk(h, *cc, {0, 0, 0}, 5);
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_NEAR(Feet(cc).y, 2.5f, 0.1f) << "the teleport held";
    // The ledge reaches from x = 18 to 22. At 5 m/s, 30 steps carry the controller 3 m to about x
    // = 23, clear of the edge even with its 0.5 m radius.
    Walk(h, *cc, {5, 0, 0}, 30);
    EXPECT_FALSE(cc->IsGrounded());
    EXPECT_LT(Feet(cc).y, 2.4f);
}

TEST(PhysicsController, SlidesAlongAWall) {
    Harness h;
    Ground();
    Box("wall", {0, 1, 3}, {20, 2, 1});  // face at z = 2.5
    CharacterController* cc = Controller({0, 0, 0});
    Walk(h, *cc, {0, 0, 0}, 3);
    // Walk diagonally into the wall: the z part is stopped, the x part goes on.
    Walk(h, *cc, {2, 0, 2}, 100);
    const Vector3 p = Feet(cc);
    EXPECT_NEAR(p.z, 2.5f - 0.5f - cc->SkinWidth(), 0.03f) << "stays off the wall by its skin";
    // Without the wall the x part would cover 4 m in these 2 s, so 3.5 leaves little room for
    // speed lost to sliding.
    EXPECT_GT(p.x, 3.5f) << "kept moving along the wall";
    // A bit test, because the ground sets CollisionBelow in the same flags.
    EXPECT_TRUE(cc->LastCollisionFlags() & CollisionSides);
    EXPECT_TRUE(cc->IsGrounded());
}

TEST(PhysicsController, ClimbsLowStepsOnly) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    for (const Case& c : {Case{0.2f, true}, Case{0.45f, false}}) {
        Harness h;
        Ground();
        // The centre lies at half the height, so the box stands on the ground and its top is at
        // stepHeight. It reaches to z = 7, and a free walk of 6 m ends on top of it.
        Box("step", {0, c.stepHeight * 0.5f, 5}, {6, c.stepHeight, 4});  // front face at z = 3
        CharacterController* cc = Controller({0, 0, 0});
        // The limit lies between the two heights tried, 0.2 and 0.45.
        cc->SetStepOffset(0.3f);
        Walk(h, *cc, {0, 0, 0}, 3);
        Walk(h, *cc, {0, 0, 2}, 150);
        const Vector3 p = Feet(cc);
        if (c.climbs) {
            EXPECT_GT(p.z, 5.0f) << "on top of the " << c.stepHeight << " m step";
            EXPECT_NEAR(p.y, c.stepHeight, 0.1f);
            EXPECT_TRUE(cc->IsGrounded());
        } else {
            EXPECT_LT(p.z, 3.0f) << "stopped by the " << c.stepHeight << " m step";
            EXPECT_NEAR(p.y, 0.0f, 0.1f);
        }
    }
}

TEST(PhysicsController, WalksUpGentleSlopesAndStopsAtSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case& c : {Case{25.0f, true}, Case{60.0f, false}}) {
        Harness h;
        Ground();
        Ramp(c.degrees);
        CharacterController* cc = Controller({0, 0, 0});
        cc->SetSlopeLimit(45.0f);
        Walk(h, *cc, {0, 0, 0}, 3);
        Walk(h, *cc, {0, 0, 2}, 150);
        const float y = Feet(cc).y;
        if (c.climbs) {
            // Of the 6 m walked about 4 lie beyond the ramp's low edge. Even if the speed is
            // measured along the slope, that gives 4 x sin 25, or about 1.7 m of height.
            EXPECT_GT(y, 1.5f) << c.degrees << " degrees";
        } else {
            // The step offset may still lift the feet a little onto the foot of the ramp, so the
            // limit allows that much and no real climb.
            EXPECT_LT(y, cc->StepOffset() + 0.05f) << c.degrees << " degrees";
            EXPECT_LT(Feet(cc).z, 2.6f);
        }
    }
}

TEST(PhysicsController, PushesARigidBodyThroughTheHitCallback) {
    Harness h;
    Ground();
    BoxCollider* crate = Box("crate", {0, 0.5f, 3}, {1, 1, 1}, true);
    CharacterController* cc = Controller({0, 0, 0});
    auto* pusher = cc->GetGameObject()->AddComponent<Pusher>();
    Walk(h, *cc, {0, 0, 0}, 3);
    Walk(h, *cc, {0, 0, 2}, 120);
    EXPECT_GT(pusher->bodyHits, 0);
    // The crate starts at z = 3 and moves only through the force that the callback adds.
    EXPECT_GT(crate->GetTransform()->Position().z, 4.0f) << "shoved ahead";
    EXPECT_GT(Feet(cc).z, 2.5f) << "and followed";
    EXPECT_EQ(pusher->last.controller, cc);
    EXPECT_GT(pusher->last.moveLength, -1e-6f);
}

TEST(PhysicsController, HitCallbackReportsGroundAndWalls) {
    Harness h;
    BoxCollider* ground = Ground();
    CharacterController* cc = Controller({0, 1, 0});
    auto* pusher = cc->GetGameObject()->AddComponent<Pusher>();
    // No frame is stepped in this test, so the time that Move works with is set by hand.
    Time::deltaTime = kStep;
    uint32_t flags = 0;
    // From y = 1 the ground is about five moves of 0.2 m away. The limit of 20 ends the loop if
    // the flag is never set.
    for (int i = 0; i < 20 && !(flags & CollisionBelow); ++i) flags = cc->Move({0, -0.2f, 0});
    ASSERT_TRUE(flags & CollisionBelow);
    EXPECT_EQ(pusher->last.collider, ground);
    EXPECT_NEAR(pusher->last.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(pusher->last.point.y, 0.0f, 0.02f);
    // The direction has length 1 although each move was 0.2 m long.
    EXPECT_EQ(pusher->last.moveDirection, Vector3(0, -1, 0));
    // A ceiling gives Above.
    Box("ceiling", {0, 2.6f, 0}, {4, 0.2f, 4});
    // The underside of the ceiling is at 2.5 and the capsule is 2 m tall, so the feet can rise
    // less than 0.5 m of the 1 m asked for.
    EXPECT_TRUE(cc->Move({0, 1, 0}) & CollisionAbove);
    EXPECT_LT(Feet(cc).y + 2.0f, 2.5f);
}

TEST(PhysicsController, SimpleMoveFallsAndWalks) {
    Harness h;
    Ground();
    CharacterController* cc = Controller({0, 2, 0});
    for (int i = 0; i < 60; ++i) {
        h.Step(kStep);
        Time::deltaTime = kStep;
        cc->SimpleMove({1, 5, 0});  // y is ignored
    }
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_NEAR(Feet(cc).y, 0.0f, 0.1f);
    // 60 moves of 0.02 s at 1 m/s make 1.2 m. The total includes the fall from 2 m, so the
    // sideways speed must hold in the air as well.
    EXPECT_NEAR(Feet(cc).x, 1.2f, 0.05f);
}

TEST(PhysicsController, DisabledControllerIsOutOfTheWorld) {
    Harness h;
    CharacterController* cc = Controller({0, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, -5}, Vec3::Forward, hit));
    EXPECT_EQ(hit.collider, cc) << "queries see the capsule";
    cc->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 1, -5}, Vec3::Forward, hit));
    int errors = 0;
    // The listener refers to a local, so it has to be replaced before the test returns. The checks
    // up to that point are EXPECTs, which do not leave early.
    auto old = Log::SetListener([&](Log::Level l, std::string_view) { errors += l == Log::Level::Error; });
    EXPECT_EQ(cc->Move({1, 0, 0}), 0u);
    EXPECT_EQ(Feet(cc), Vector3(0, 0, 0));
    cc->SetEnabled(true);
    // A move that is not a number is refused as a whole: no flags, one error and, as checked
    // below, no change of position. The move while disabled gave the other error.
    EXPECT_EQ(cc->Move({std::nanf(""), 0, 0}), 0u);
    EXPECT_EQ(errors, 2);
    Log::SetListener(old);
    EXPECT_EQ(Feet(cc), Vector3(0, 0, 0));
}

TEST(PhysicsController, DynamicBodiesLandOnTheCapsule) {
    Harness h;
    Ground();
    CharacterController* cc = Controller({0, 0, 0});
    BoxCollider* box = Box("box", {0, 4, 0}, {0.5f, 0.5f, 0.5f}, true);
    bool passedThrough = false;
    for (int i = 0; i < 100; ++i) {
        h.Step(kStep);
        const Vector3 p = box->GetTransform()->Position();
        // The capsule's top is at 2 m, so a box resting there has its centre at 2.25. A centre
        // below 1.8 and within 0.4 m of the axis on x and z would be inside the capsule.
        passedThrough = passedThrough || (std::fabs(p.x) < 0.4f && std::fabs(p.z) < 0.4f && p.y < 1.8f);
    }
    EXPECT_FALSE(passedThrough) << "the capsule stops it (it may roll off the side)";
    (void)cc;
}

TEST(PhysicsController, OwnChildCollidersDoNotBlockIt) {
    Harness h;
    Ground();
    CharacterController* cc = Controller({0, 0, 0});
    GameObject* hitbox = GameObject::Create("hitbox", cc->GetTransform());
    // The box spans z from 0.4 to 0.8 in front of the axis and so overlaps the capsule's 0.5 m
    // radius. If it counted as an obstacle, the 2 m walk would fall short.
    hitbox->GetTransform()->SetLocalPosition({0, 1, 0.6f});
    hitbox->AddComponent<BoxCollider>()->SetSize({1, 1, 0.4f});
    Walk(h, *cc, {0, 0, 0}, 3);
    Walk(h, *cc, {0, 0, 2}, 50);
    EXPECT_NEAR(Feet(cc).z, 2.0f, 0.1f);
}

// A controller standing still tests only what changed around it; whatever way a static
// body comes to overlap it, the next move still pushes it out.
TEST(PhysicsController, StaticBodiesThatComeToOverlapAStandingControllerPushItOut) {
    struct Row {
        const char* what;
        // The first sets the block up without touching the controller, and the second brings about
        // the overlap. At x = 0.6 the 0.6 m wide block starts at x = 0.3, which is 0.2 m inside
        // the capsule's radius.
        std::function<void(BoxCollider&)> before, change;
    } rows[] = {
        {"moved onto it", [](BoxCollider&) {}, [](BoxCollider& b) { b.GetTransform()->SetPosition({0.6f, 1, 0}); }},
        {"switched on around it",
         [](BoxCollider& b) {
             // Switched off first, so that the block can be put over the controller without
             // pushing it yet.
             b.SetEnabled(false);
             b.GetTransform()->SetPosition({0.6f, 1, 0});
         },
         [](BoxCollider& b) { b.SetEnabled(true); }},
        {"its layer stops being ignored",
         [](BoxCollider& b) {
             b.GetGameObject()->SetLayer(9);
             Physics::IgnoreLayerCollision(0, 9);
             b.GetTransform()->SetPosition({0.6f, 1, 0});
         },
         [](BoxCollider&) { Physics::IgnoreLayerCollision(0, 9, false); }},
    };
    for (const Row& row : rows) {
        Harness h;
        Ground();
        CharacterController* cc = Controller({0, 0, 0});
        BoxCollider* block = Box("block", {5, 1, 0}, {0.6f, 2, 2});
        row.before(*block);
        Walk(h, *cc, {0, 0, 0}, 10);
        // Standing still undisturbed is checked first, so that the shift measured later can come
        // only from the change.
        ASSERT_NEAR(Feet(cc).x, 0.0f, 1e-3f) << row.what;
        row.change(*block);
        Walk(h, *cc, {0, 0, 0}, 3);
        EXPECT_LT(Feet(cc).x, -0.15f) << row.what << ": pushed out to the side away from the block";
        Physics::IgnoreLayerCollision(0, 9, false);
    }
}

// Landing on the flat top of a box comes to rest the skin width over it, whatever the box's
// turn about the vertical or scale, and on the topmost of two boxes stacked under the foot.
TEST(PhysicsController, LandsTheSkinWidthOverFlatTops) {
    struct Row {
        const char* what;
        std::function<void()> build;
        // Height of the surface that the feet should land on. For the scaled box it is 0.25 plus
        // half of 1 x 0.5, which gives 0.5.
        float top;
    } rows[] = {
        {"a platform turned 45 degrees",
         [] { Box("platform", {0, 0.75f, 0}, {3, 0.5f, 3})->GetTransform()->SetRotation(Quat::Euler(0, 45, 0)); },
         1.0f},
        {"a scaled box",
         [] { Box("block", {0, 0.25f, 0}, {1, 1, 1})->GetTransform()->SetLocalScale({3, 0.5f, 3}); }, 0.5f},
        {"a thin slab on a box", [] { Box("slab", {0.3f, 1.025f, 0}, {2, 0.05f, 2}); Box("base", {0, 0.5f, 0}, {4, 1, 4}); },
         1.05f},
    };
    for (const Row& row : rows) {
        Harness h;
        Ground();
        row.build();
        // The start at 2.5 m is above every top in the table, the highest being 1.05.
        CharacterController* cc = Controller({0, 2.5f, 0});
        Walk(h, *cc, {0, 0, 0}, 100);
        EXPECT_TRUE(cc->IsGrounded()) << row.what;
        // The slab's top is 0.05 m over the base, far more than the 2 mm allowed, so coming to
        // rest at the height of the lower box would fail.
        EXPECT_NEAR(Feet(cc).y, row.top + cc->SkinWidth(), 2e-3f) << row.what;
    }
}
