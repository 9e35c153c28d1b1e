/*
 * Exercises the navigation queries against small baked levels whose distances can be worked out by
 * hand. Most tests bake a floor, add the result to the static NavMesh, then sample points, cast
 * rays or compute paths and compare the answers with the geometry. The expected numbers follow
 * from erosion: the mesh stops one agent radius short of walls and floor edges, so a 0.5 m agent
 * turns a wall face at z = -0.5 into an edge at z = -1. Area masks and agent types narrow what a
 * query may use, and bad input must give no result and one error line.
 */
#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "engine/nav/NavTestScenes.h"

using namespace engine;
using namespace navtest;

TEST(NavMeshQuery, AreaNamesAndMasks) {
    const struct { const char* name; int index; } cases[] = {
        {"Walkable", 0}, {"Not Walkable", 1}, {"Jump", 2}, {"Loot", 3}, {"loot", -1}, {"", -1}, {"Lava", -1}};
    for (const auto& c : cases) EXPECT_EQ(NavMesh::GetAreaFromName(c.name), c.index) << c.name;
    // Valid indices end at MaxAreas - 1, so MaxAreas itself is the first one refused.
    EXPECT_FALSE(NavMesh::SetAreaName(NavMesh::MaxAreas, "Too far"));
}

TEST(NavMeshQuery, PathBendsAroundAWall) {
    Harness h;
    auto data = Bake(WallLevel());
    ASSERT_TRUE(data);
    ASSERT_TRUE(NavMesh::AddNavMeshData(data).Valid());

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the wall";
    // The wall ends at x = -6 and x = 6, and either side is a valid way round, so the absolute
    // value is tested.
    EXPECT_GE(MaxAbsX(path), 6.0f) << "the path goes round the end of the wall";
    EXPECT_NEAR(path.corners.front().z, -5.0f, 0.01f);
    EXPECT_NEAR(path.corners.back().z, 5.0f, 0.01f);
    // The straight line is 10 m, while any route by way of x = 6 needs at least 2 * sqrt(36 + 25),
    // about 15.6 m. The bound of 13 separates the two.
    EXPECT_GT(path.Length(), 13.0f);
    // Each segment contributes its two end points: 4 corners make 3 segments and 6 points.
    EXPECT_EQ(NavMesh::PathLines(path).size(), (path.corners.size() - 1) * 2);

    // Next to the wall but clear of it, the path is a straight line.
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, -5}, {-8, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);

    // The surface ray stops in front of the wall, one agent radius away.
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::Raycast({0, 0, -5}, {0, 0, 5}, hit, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.z, -1.0f, 0.2f);
    // The ray returns true when something blocks it, so false here means that it reached its end.
    EXPECT_FALSE(NavMesh::Raycast({-8, 0, -5}, {-8, 0, 5}, hit, NavMesh::AllAreas));

    ASSERT_TRUE(NavMesh::FindClosestEdge({0, 0, -3}, hit, NavMesh::AllAreas));
    EXPECT_NEAR(hit.distance, 2.0f, 0.2f) << "the eroded wall edge lies at z = -1";
}

TEST(NavMeshQuery, UnreachableTargetGivesPartialPathToNearestReachablePoint) {
    Harness h;
    MeshData m;
    AddFloor(m, -10, -5, 0, 5);  // island A
    AddFloor(m, 5, -5, 15, 5);   // island B, 5 m of void between them
    ASSERT_TRUE(NavMesh::AddNavMeshData(Bake(m)).Valid());

    const struct { Vector3 target; const char* what; } cases[] = {
        {{10, 0, 0}, "on the other island"},
        {{2.5f, 0, 0}, "over the void between them"},
    };
    for (const auto& c : cases) {
        NavMeshPath path;
        // An unreachable target still returns true; the status is what tells a partial path from a
        // complete one.
        ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, c.target, NavMesh::AllAreas, path)) << c.what;
        EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial) << c.what;
        ASSERT_FALSE(path.corners.empty());
        const Vector3 end = path.corners.back();
        // Island A ends at x = 0 and loses 0.5 m to erosion. The void target at x = 2.5 is 3 m
        // from the mesh edges of both islands (-0.5 and 5.5), yet the path must end on A, where it
        // starts.
        EXPECT_NEAR(end.x, -0.5f, 0.25f) << c.what << ": ends at the edge of island A";
        EXPECT_NEAR(end.z, 0.0f, 0.5f) << c.what << ": within a polygon of the closest point";
    }
}

TEST(NavMeshQuery, NothingIsFoundFarFromAnyMesh) {
    Harness h;
    NavMeshHit hit;
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10, NavMesh::AllAreas)) << "no mesh loaded";

    ASSERT_TRUE(NavMesh::AddNavMeshData(Bake(WallLevel())).Valid());
    EXPECT_FALSE(NavMesh::SamplePosition({500, 0, 500}, hit, 50, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 40, -5}, hit, 30, NavMesh::AllAreas)) << "within the box, not the sphere";
    // A start with no mesh near it is a failure, unlike an unreachable target: the call returns
    // false and leaves no corners.
    EXPECT_FALSE(NavMesh::CalculatePath({500, 0, 500}, {0, 0, -5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());

    // The point floats 1 m above the floor, so the nearest mesh point is straight below and the
    // distance is the height.
    ASSERT_TRUE(NavMesh::SamplePosition({3, 1, -5}, hit, 2, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.2f);
    EXPECT_NEAR(hit.distance, 1.0f, 0.2f);
    EXPECT_EQ(hit.mask, 1 << NavMesh::WalkableArea);
}

TEST(NavMeshQuery, LootMaskOnlyFindsLootPoints) {
    Harness h;
    // West half Walkable, east half Loot (per triangle), plus a Loot volume in the north-west corner.
    MeshData west, east;
    AddFloor(west, -10, -10, 0, 10);
    AddFloor(east, 0, -10, 10, 10);
    const int loot = NavMesh::GetAreaFromName("Loot");
    NavMeshBuildSource a{&west, Matrix4x4(1.0f), NavMesh::WalkableArea, {}};
    // The per-triangle list needs one entry for each triangle, two for this floor, and takes
    // precedence over the Walkable area given before it.
    NavMeshBuildSource b{&east, Matrix4x4(1.0f), NavMesh::WalkableArea, std::vector<int>(east.TriangleCount(), loot)};
    // A volume is given as centre and full size: this one covers x -9.5 to -6.5 and z 6.5 to 9.5,
    // and the hole covers x 4 to 6 and z -6 to -4.
    NavMeshBuildMarkup corner{{-8, 0, 8}, {3, 2, 3}, loot};
    NavMeshBuildMarkup hole{{5, 0, -5}, {2, 2, 2}, NavMesh::NotWalkableArea};
    auto data = NavMeshBuilder::BuildNavMeshData(Agent(0, 0.5f), {a, b}, {corner, hole});
    ASSERT_TRUE(data);
    ASSERT_TRUE(NavMesh::AddNavMeshData(data).Valid());

    // Accepts the east half or the corner volume, with 0.2 to 0.3 m of slack because the baked
    // borders don't fall exactly on the input edges.
    const auto inLoot = [](const Vector3& p) {
        return p.x >= -0.3f || (p.x >= -9.7f && p.x <= -6.3f && p.z >= 6.3f && p.z <= 9.7f);
    };
    // A fixed seed makes the same 200 points come up on each run.
    Random::InitState(3);
    int found = 0;
    for (int i = 0; i < 200; ++i) {
        const Vector3 p(Random::Range(-9.0f, 9.0f), 0.0f, Random::Range(-9.0f, 9.0f));
        NavMeshHit hit;
        if (!NavMesh::SamplePosition(p, hit, 12, 1 << loot)) continue;
        ++found;
        EXPECT_EQ(hit.mask, 1 << loot);
        EXPECT_TRUE(inLoot(hit.position)) << hit.position.x << ", " << hit.position.z;
        EXPECT_LE(hit.distance, 12.0f);
    }
    // Points without a hit are skipped above, so this stops the loop from passing on skips alone.
    // Even a point at x = -9 is only 9 m from the east half, within the 12 m limit.
    EXPECT_GT(found, 150);

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({-5, 0, -5}, hit, 1, 1 << NavMesh::WalkableArea));
    EXPECT_EQ(hit.mask, 1 << NavMesh::WalkableArea);
    EXPECT_FALSE(NavMesh::SamplePosition({-5, 0, -5}, hit, 1, 1 << loot)) << "5 m from the nearest Loot";
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, hit, 1, 1 << NavMesh::JumpArea));
    // The hole reaches 1 m from its centre and the agent radius adds 0.5 m, so the nearest mesh is
    // about 1.5 m away: 1.2 falls short and 1.8 reaches it.
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, -5}, hit, 1.2f, NavMesh::AllAreas)) << "a Not Walkable volume is a hole";
    EXPECT_TRUE(NavMesh::SamplePosition({5, 0, -5}, hit, 1.8f, NavMesh::AllAreas)) << "kept a radius from its edge";

    // A path over Walkable only cannot enter the Loot half.
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, 1 << NavMesh::WalkableArea, path));
    // The target lies on Loot, which the mask leaves out, so the path ends at the border near x =
    // 0.
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_LE(path.corners.back().x, 0.1f);
}

TEST(NavMeshQuery, NarrowGapPassesSmallAgentsOnly) {
    Harness h;
    MeshData m;
    AddFloor(m, -10, -10, 10, 10);
    AddBox(m, {-5.6f, 1.5f, 0}, {8.8f, 3, 1});  // x -10 .. -1.2
    AddBox(m, {5.6f, 1.5f, 0}, {8.8f, 3, 1});   // x 1.2 .. 10: a 2.4 m gap
    // The gap is 2.4 m wide. A radius of 0.4 leaves a passage of 2.4 - 0.8 = 1.6 m, while a radius
    // of 1.5 would need 3 m and finds none.
    auto small = Bake(m, Agent(1, 0.4f));
    auto large = Bake(m, Agent(2, 1.5f));
    ASSERT_TRUE(small && large);
    // Both meshes stay added over the same floor; the agent type passed to CalculatePath selects
    // which one is searched.
    NavMesh::AddNavMeshData(small);
    NavMesh::AddNavMeshData(large);
    ASSERT_NE(NavMesh::GetSettingsByID(2), nullptr) << "added data registers its agent type";
    EXPECT_EQ(NavMesh::GetSettingsByID(2)->agentRadius, 1.5f);

    const struct { int type; NavMeshPathStatus status; } cases[] = {
        {1, NavMeshPathStatus::PathComplete},
        {2, NavMeshPathStatus::PathPartial},
    };
    for (const auto& c : cases) {
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -6}, {0, 0, 6}, NavMesh::AllAreas, path, c.type)) << c.type;
        EXPECT_EQ(path.status, c.status) << "agent type " << c.type;
    }
}

TEST(NavMeshQuery, TriangulationShowsTheMeshFacingUp) {
    Harness h;
    NavMesh::AddNavMeshData(Bake(WallLevel()));
    const NavMeshTriangulation t = NavMesh::CalculateTriangulation();
    ASSERT_FALSE(t.indices.empty());
    ASSERT_EQ(t.indices.size(), t.areas.size() * 3);
    float area = 0;
    for (size_t i = 0; i < t.indices.size(); i += 3) {
        const Vector3 a = t.vertices[t.indices[i]], b = t.vertices[t.indices[i + 1]], c = t.vertices[t.indices[i + 2]];
        // With this winding, a positive y means that the triangle faces up. Half of it is the
        // triangle's area seen from above, so slopes aren't overcounted.
        const Vector3 n = glm::cross(b - a, c - a);
        EXPECT_GE(n.y, 0.0f);
        area += n.y * 0.5f;
    }
    // 400 m^2 less the eroded border, the wall and its margin.
    EXPECT_GT(area, 300.0f);
    // Erosion leaves 19 * 19 = 361 m^2 of floor, and the wall with its margin takes 13 * 2 = 26,
    // which gives about 335. The limits leave room for voxel rounding.
    EXPECT_LT(area, 390.0f);
}

TEST(NavMeshQuery, BadInputLogsOneLineAndFindsNothing) {
    Harness h;
    // A mesh must be present so that the failed queries below are due to their arguments and not
    // to an empty world.
    NavMesh::AddNavMeshData(Bake(WallLevel()));
    const float nan = std::nanf("");
    NavMeshHit hit;
    NavMeshPath path;
    MeshData empty, badIndex;
    badIndex.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Only positions 0 to 2 exist, so index 7 points past the end.
    badIndex.indices = {0, 1, 7};
    MeshData nanMesh;
    AddFloor(nanMesh, 0, 0, nan, 1);
    MeshData floor;
    AddFloor(floor, 0, 0, 10, 10);
    NavMeshBuildSettings badSettings = Agent(0, 0.5f);
    badSettings.agentHeight = -1;

    const struct { const char* what; std::function<bool()> call; } cases[] = {
        {"NaN sample point", [&] { return NavMesh::SamplePosition({nan, 0, 0}, hit, 5, NavMesh::AllAreas); }},
        {"negative distance", [&] { return NavMesh::SamplePosition({0, 0, -5}, hit, -1, NavMesh::AllAreas); }},
        {"NaN path target", [&] { return NavMesh::CalculatePath({0, 0, -5}, {0, nan, 0}, NavMesh::AllAreas, path); }},
        {"empty geometry", [&] { return bool(Bake(empty)); }},
        {"index out of range", [&] { return bool(Bake(badIndex)); }},
        {"NaN position", [&] { return bool(Bake(nanMesh)); }},
        {"bad settings", [&] { return bool(Bake(floor, badSettings)); }},
        {"unknown area", [&] { return bool(NavMeshBuilder::BuildNavMeshData(Agent(0, 0.5f), floor, 40)); }},
        {"zero-size volume", [&] {
             // Floor, area and agent are all valid here, which leaves the volume's zero width as
             // the only reason to refuse.
             NavMeshBuildSource s{&floor, Matrix4x4(1.0f), 0, {}};
             return bool(NavMeshBuilder::BuildNavMeshData(Agent(0, 0.5f), {s}, {{{1, 0, 1}, {0, 1, 1}, 3}}));
         }},
        {"no data", [&] { return NavMesh::AddNavMeshData(nullptr).Valid(); }},
    };
    // The calls run here, not when the table is built, so each one's errors land in its own
    // counter. The lambdas hold references to the locals above, which must outlive the table.
    for (const auto& c : cases) {
        ErrorCounter log;
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_EQ(log.errors, 1) << c.what;
    }
}
