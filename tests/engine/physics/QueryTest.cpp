/*
 * Checks what ray, line and sphere casts and overlap tests report, and how layers, triggers, scale
 * and movement change the answer. Each test sets up a Harness first, then builds its colliders
 * with the shared builders or by hand, and queries them mostly without stepping, because a moved,
 * resized or deactivated collider must be seen at once. One RaycastHit is usually reused, so its
 * fields are read only after a query asserted to have hit. The expected distances follow from box
 * centres and half-thicknesses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/testing/Harness.h"
#include "PhysicsFixtures.h"

using namespace engine;
using namespace physics_test;

namespace {
/// Three walls along +z at z = 5, 10, 15 and a trigger in front at z = 2.
struct Corridor {
    BoxCollider* near;
    BoxCollider* mid;
    BoxCollider* far;
    SphereCollider* trigger;
    Corridor() {
        // Positions are box centres and each wall is 0.5 m thick, so the faces towards the origin
        // lie at z = 4.75, 9.75 and 14.75. The trigger sphere spans z = 1.5 to 2.5.
        near = Box("near", {0, 0, 5}, {4, 4, 0.5f});
        mid = Box("mid", {0, 0, 10}, {4, 4, 0.5f});
        far = Box("far", {0, 0, 15}, {4, 4, 0.5f});
        trigger = Sphere("trigger", {0, 0, 2}, 0.5f, true);
    }
};
}  // namespace

TEST(PhysicsQueries, RaycastReturnsTheNearestHit) {
    Harness h;
    Corridor c;
    RaycastHit hit;
    // The direction is 3 long on purpose: the distance must come back in metres (5 - 0.25 = 4.75),
    // not in multiples of the direction vector. Ignoring triggers matters because the sphere at z
    // = 2 would be nearer.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 3}, hit, Physics::Infinity, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, c.near);
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.75f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.transform, c.near->GetTransform());
    EXPECT_EQ(hit.rigidbody, nullptr);

    // Starting at z = 3 puts the trigger behind the ray. The near wall's face is then 1.75 m away,
    // beyond the 1 m limit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 3}, Vec3::Forward, 1.0f)) << "too short";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::Back)) << "nothing behind";

    // Triggers: hit by default (global setting), skipped when asked or when the global says so.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward, hit));
    EXPECT_EQ(hit.collider, c.trigger);
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward, hit));
    EXPECT_EQ(hit.collider, c.near);
    // The global setting is still off here, so this shows that an explicit Collide overrides it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward, hit, 100, Physics::AllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, c.trigger);

    // Linecast stops at its end point.
    EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 6}, hit, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
    // The segment ends 0.25 m before the near wall's face at 4.75.
    EXPECT_FALSE(Physics::Linecast({0, 0, 3}, {0, 0, 4.5f}));
}

TEST(PhysicsQueries, LayerMasksFilterQueries) {
    Harness h;
    Corridor c;
    c.near->GetGameObject()->SetLayer(Physics::IgnoreRaycastLayer);
    c.mid->GetGameObject()->SetLayer(21);
    RaycastHit hit;
    // These rays start at z = 3, past the trigger, so only the walls and their layers decide the
    // result.
    ASSERT_TRUE(Physics::Raycast({0, 0, 3}, Vec3::Forward, hit));
    EXPECT_EQ(hit.collider, c.mid) << "the default mask skips Ignore Raycast";
    ASSERT_TRUE(Physics::Raycast({0, 0, 3}, Vec3::Forward, hit, 100, 1 << 21));
    EXPECT_EQ(hit.collider, c.mid);
    // Inverting one bit leaves every other layer in the mask, including Ignore Raycast, so the
    // near wall that the default mask skipped is hit again.
    ASSERT_TRUE(Physics::Raycast({0, 0, 3}, Vec3::Forward, hit, 100, ~(1 << 21)));
    EXPECT_EQ(hit.collider, c.near);
    // Mask 1 selects layer 0 alone. The near and mid walls have been moved to other layers, which
    // leaves the far one.
    ASSERT_TRUE(Physics::Raycast({0, 0, 3}, Vec3::Forward, hit, 100, 1));
    EXPECT_EQ(hit.collider, c.far);
    EXPECT_FALSE(Physics::Raycast({0, 0, 3}, Vec3::Forward, hit, 100, 1 << 5));
    auto around = Physics::OverlapSphere({0, 0, 10}, 1.0f, 1 << 21);
    EXPECT_EQ(around, (std::vector<Collider*>{c.mid}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 10}, 1.0f, 1).empty());
    // A layer change counts at once, without a step.
    c.mid->GetGameObject()->SetLayer(0);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 10}, 1.0f, 1), (std::vector<Collider*>{c.mid}));
}

TEST(PhysicsQueries, RaycastAllSortsEveryHit) {
    Harness h;
    Corridor c;
    auto hits = Physics::RaycastAll({0, 0, 0}, Vec3::Forward, 100);
    // Hits must come back ordered by distance: 1.5, 4.75, 9.75 and 14.75 m.
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].collider, c.trigger);
    EXPECT_EQ(hits[1].collider, c.near);
    EXPECT_EQ(hits[2].collider, c.mid);
    EXPECT_EQ(hits[3].collider, c.far);
    // A length of 12 cuts off the far wall at 14.75 and Ignore drops the trigger, which leaves
    // near and mid.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, Vec3::Forward, 12, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore).size(), 2u);
}

TEST(PhysicsQueries, SphereCastCatchesWhatARayJustMisses) {
    Harness h;
    BoxCollider* post = Box("post", {0, 0, 10}, {1, 4, 1});
    RaycastHit hit;
    // A ray 0.7 m beside the post's centre passes its 0.5 m half-width.
    EXPECT_FALSE(Physics::Raycast({0.7f, 0, 0}, Vec3::Forward, hit));
    // The swept sphere covers x = 0.4 to 1.0, so it overlaps the post's side at x = 0.5 by 0.1 m.
    ASSERT_TRUE(Physics::SphereCast({0.7f, 0, 0}, 0.3f, Vec3::Forward, hit));
    EXPECT_EQ(hit.collider, post);
    EXPECT_NEAR(hit.point.z, 9.5f, 0.02f);
    EXPECT_NEAR(hit.point.x, 0.5f, 0.02f);
    // Contact is on the vertical edge at x = 0.5, z = 9.5, which is 0.2 m aside from the sphere's
    // path. The centre therefore stops sqrt(0.3² - 0.2²), about 0.22 m, before the edge, at a
    // distance of about 9.28.
    EXPECT_NEAR(hit.distance, 9.5f - std::sqrt(0.09f - 0.04f), 0.03f) << "the sphere touches the edge";
    EXPECT_FALSE(Physics::SphereCast({0.9f, 0, 0}, 0.3f, Vec3::Forward, hit)) << "too far aside";
    EXPECT_FALSE(Physics::SphereCast({0.7f, 0, 0}, 0.3f, Vec3::Forward, hit, 5.0f)) << "too short";
    EXPECT_EQ(Physics::SphereCastAll({0, 0, 0}, 0.3f, Vec3::Forward, 100).size(), 1u);
}

TEST(PhysicsQueries, OverlapSphereReturnsEverythingInTheRadius) {
    Harness h;
    Ground();
    // Every centre is at least 2 m from the query point, yet each shape reaches inside the radius
    // of 2: the nearest points are about 1.5 m (box), 1.7 m (sphere), 1.9 m (zone) and 1.5 m
    // (controller) away.
    std::vector<Collider*> inside = {
        Box("box", {2, 1, 0}, {1, 1, 1}, true),
        Sphere("sphere", {0, 1, 2.2f}, 0.5f),
        Sphere("zone", {-2.4f, 1, 0}, 0.5f, true),
        Controller({0, 0, -2}),
    };
    // Its nearest point is 3.5 m from the query centre.
    Sphere("outside", {0, 1, 4.0f}, 0.5f);
    Sphere("farAway", {20, 1, 0}, 0.5f);
    std::vector<Collider*> found = Physics::OverlapSphere({0, 1, 0}, 2.0f, ~1 /* not the ground's layer 0 */);
    EXPECT_TRUE(found.empty()) << "everything is on layer 0";
    found = Physics::OverlapSphere({0, 1, 0}, 2.0f);
    std::vector<Collider*> expected = inside;
    // This relies on the lookup returning the ground rather than "box", which is a BoxCollider
    // too.
    expected.push_back(FindObjectOfType<BoxCollider>());  // the ground touches the sphere too
    // The test expects no particular order from the overlap, so both lists are sorted by instance
    // id before they are compared.
    auto key = [](Collider* a, Collider* b) { return a->InstanceId() < b->InstanceId(); };
    std::sort(found.begin(), found.end(), key);
    std::sort(expected.begin(), expected.end(), key);
    EXPECT_EQ(found, expected);
    // One fewer, because "zone" is the only trigger in the set.
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 2.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore).size(),
              expected.size() - 1);
    EXPECT_TRUE(Physics::CheckSphere({2, 1, 0}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({10, 5, 10}, 1.0f));
}

TEST(PhysicsQueries, QueriesSeeMovedAndRemovedColliders) {
    Harness h;
    BoxCollider* wall = Box("wall", {0, 0, 5}, {4, 4, 0.5f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward, hit));
    wall->GetTransform()->SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward, hit)) << "no step needed";
    EXPECT_NEAR(hit.distance, 7.75f, 1e-3f);
    // Thickening the wall to 2 m moves its front face to 8 - 1 = 7.
    wall->SetSize({4, 4, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward, hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
    wall->GetGameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::Forward, hit));
    wall->GetGameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward, hit));
    // Unlike the moves and the deactivation above, the removal is checked only after a step.
    Destroy(wall->GetGameObject());
    h.Step(kStep);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::Forward, hit));
}

TEST(PhysicsQueries, MeshCollidersConcaveAndConvex) {
    Harness h;
    // A flat quad (two triangles) 2 m wide at y = 0.
    MeshData quad;
    quad.positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    // Both triangles are wound so that the cross product of their edges points to +y, towards the
    // rays coming from above.
    quad.indices = {0, 2, 1, 0, 3, 2};
    GameObject* o = GameObject::Create("quad");
    auto* mc = o->AddComponent<MeshCollider>();
    mc->SetMesh(quad);
    RaycastHit hit;
    // The point (0.5, 0.5) lies exactly on the diagonal shared by the two triangles, so a gap
    // along that seam would show up as a miss.
    ASSERT_TRUE(Physics::Raycast({0.5f, 3, 0.5f}, Vec3::Down, hit));
    EXPECT_EQ(hit.collider, mc);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({1.5f, 3, 0}, Vec3::Down, hit));
    // A box-shaped point cloud as a convex hull, scaled by the object.
    MeshData cube;
    // The three low bits of i choose the signs of x, y and z: i = 5 gives (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) cube.positions.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    // These triangles cover just the faces at z = -0.5 and z = 0.5. The ray down the middle can
    // hit the top only because the convex hull closes the shape.
    cube.indices = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7};
    GameObject* c = GameObject::Create("cube");
    c->GetTransform()->SetPosition({5, 0, 0});
    c->GetTransform()->SetLocalScale({2, 2, 2});
    auto* hull = c->AddComponent<MeshCollider>();
    hull->SetMesh(cube);
    hull->SetConvex(true);
    ASSERT_TRUE(Physics::Raycast({5, 5, 0}, Vec3::Down, hit));
    // The half-height of 0.5 doubled by the object's scale puts the top at y = 1.
    EXPECT_NEAR(hit.point.y, 1.0f, 0.02f);
    MeshData empty;
    hull->SetMesh(empty);  // refused, keeps the hull
    EXPECT_TRUE(Physics::Raycast({5, 5, 0}, Vec3::Down, hit));
}

TEST(PhysicsQueries, RaysStartingInsideAColliderDoNotHitIt) {
    Harness h;
    CharacterController* cc = Controller({0, 0, 0});
    BoxCollider* crate = Box("crate", {5, 1, 0}, {2, 2, 2});
    BoxCollider* wall = Box("wall", {0, 1, 5}, {4, 4, 0.5f});
    RaycastHit hit;
    // From the controller's eyes, forward: the wall, not the capsule itself.
    ASSERT_TRUE(Physics::Raycast({0, 1.6f, 0}, Vec3::Forward, hit));
    EXPECT_EQ(hit.collider, wall);
    ASSERT_TRUE(Physics::Raycast({5, 1, 0}, Vec3::Left, hit));
    EXPECT_EQ(hit.collider, cc) << "out of the crate, into the capsule";
    // Sphere casts from the eyes (a wall probe) see the wall too.
    ASSERT_TRUE(Physics::SphereCast({0, 1.6f, 0}, 0.3f, Vec3::Forward, hit));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.distance, 4.75f - 0.3f, 0.02f);
    ASSERT_TRUE(Physics::SphereCast({5, 1, 0}, 0.2f, Vec3::Left, hit));
    EXPECT_EQ(hit.collider, cc);
    (void)crate;
}

TEST(PhysicsQueries, QueriesBetweenStepsSeeCollidersMovedThroughTheirAncestors) {
    Harness h;
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid");
    mid->GetTransform()->SetParent(root->GetTransform());
    BoxCollider* wall = Box("wall", {0, 0, 0}, {4, 4, 0.5f});
    wall->GetTransform()->SetParent(mid->GetTransform());
    BoxCollider* body = Box("body", {0, 0, 0}, {4, 4, 0.5f}, true);
    body->GetComponent<Rigidbody>()->SetIsKinematic(true);
    body->GetTransform()->SetParent(mid->GetTransform());
    // Local positions are set after parenting, so they are relative to "mid". The body sits 10 m
    // aside so that the rays at x = 0 and x = 10 each meet one box.
    body->GetTransform()->SetLocalPosition({10, 0, 6});
    wall->GetTransform()->SetLocalPosition({0, 0, 5});
    h.Step(kStep);
    auto distance = [](float x) {
        RaycastHit hit;
        // A miss becomes -1, which fails the comparison with the row's expected distance.
        return Physics::Raycast({x, 0, 0}, Vec3::Forward, hit) ? hit.distance : -1.0f;
    };
    Transform* r = root->GetTransform();
    Transform* m = mid->GetTransform();
    // Each row's moves happen with no step before the queries: the wall at local z 5 and
    // the kinematic body at local z 6 (both 0.5 m thick) go wherever their ancestors take them.
    struct Row {
        const char* what;
        std::function<void()> move;
        // Rows build on each other, so their order matters. A distance is root z + middle z +
        // local z - 0.25: in the second row 2 + 1 + 5 - 0.25 = 7.75 for the wall, and in the third
        // the middle's 1 remains, giving 5.75.
        float wall, body;
    } rows[] = {
        {"the root moves", [&] { r->SetPosition({0, 0, 1}); }, 5.75f, 6.75f},
        {"root and middle move before one query", [&] { r->SetPosition({0, 0, 2}); m->SetLocalPosition({0, 0, 1}); },
         7.75f, 8.75f},
        {"the root moves back", [&] { r->SetPosition({0, 0, 0}); }, 5.75f, 6.75f},
        {"the wall itself moves", [&] { wall->GetTransform()->SetLocalPosition({0, 0, 2}); }, 2.75f, 6.75f},
        {"the root moves twice", [&] { r->SetPosition({0, 0, 3}); r->SetPosition({0, 0, 4}); }, 6.75f, 10.75f},
    };
    for (const Row& row : rows) {
        row.move();
        EXPECT_NEAR(distance(0), row.wall, 1e-3f) << row.what;
        EXPECT_NEAR(distance(10), row.body, 1e-3f) << row.what;
        // A second query sees the same, and a move of the middle after it is seen too.
        EXPECT_NEAR(distance(0), row.wall, 1e-3f) << row.what;
    }
    // The root is still at 4 and the wall at local 2, so the wall's face is at 4 + 2 + 2 - 0.25 =
    // 7.75 and the body's at 4 + 2 + 6 - 0.25 = 11.75.
    m->SetLocalPosition({0, 0, 2});
    EXPECT_NEAR(distance(0), 7.75f, 1e-3f);
    EXPECT_NEAR(distance(10), 11.75f, 1e-3f);
    h.Step(kStep);
    EXPECT_NEAR(distance(10), 11.75f, 1e-3f) << "a step keeps the kinematic body where its parents put it";
}
