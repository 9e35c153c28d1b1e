/*
 * Checks agents that walk on a baked navigation mesh and obstacles that cut holes in it. Each test
 * builds a Harness, bakes simple geometry, adds the result to the scene and then places agents or
 * obstacles. Paths, movement and carving progress as frames are stepped, so the tests leave a few
 * frames or seconds before judging. Agents are judged by where they end up and how they got there,
 * and carving by sampling points or computing paths over the changed mesh.
 */
#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "engine/nav/NavTestScenes.h"

using namespace engine;
using namespace navtest;

namespace {

// The position is set before the component is added, so the agent begins at that place and not at
// the origin. The type is set only afterwards, when the component's first hooks have already run.
NavMeshAgent* MakeAgent(const Vector3& position, int agentType = 0) {
    GameObject* go = GameObject::Create("Walker");
    go->GetTransform()->SetPosition(position);
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->agentTypeID = agentType;
    return agent;
}

// Leaves height out, since the agent may stand slightly above or below the floor height that the
// targets use.
float FlatDistance(const Vector3& a, const Vector3& b) { return glm::length(Vector2(a.x - b.x, a.z - b.z)); }

// Steps until the agent has arrived (or the time runs out); returns the largest |x| it passed.
float WalkUntilArrived(Harness& h, NavMeshAgent& agent, float seconds) {
    // Counts 60 steps to a second. Running out of time returns in the same way as arriving, so
    // callers must check the final position themselves.
    float maxAbsX = 0;
    for (int i = 0; i < int(seconds * 60); ++i) {
        h.Step();
        maxAbsX = std::max(maxAbsX, std::fabs(agent.GetTransform()->Position().x));
        // The distance counts only when no path is pending, and the speed must have dropped too,
        // so the loop does not end while the agent is still rolling toward its final place.
        if (!agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance &&
            glm::length(agent.velocity()) < 0.05f)
            break;
    }
    return maxAbsX;
}

}  // namespace

TEST(NavMeshAgent, ReachesItsDestinationWithinStoppingDistance) {
    Harness h;
    NavMesh::AddNavMeshData(Bake(WallLevel()));
    NavMeshAgent* agent = MakeAgent({-8, 0, -8});
    ASSERT_TRUE(agent->isOnNavMesh());
    agent->stoppingDistance = 1.0f;
    const Vector3 target(6, 0, 7);
    ASSERT_TRUE(agent->SetDestination(target));
    EXPECT_TRUE(agent->hasPath());
    h.Step();
    // The straight line is already about 20.5 m (14 across, 15 along), so even after one step any
    // real path is longer than 15.
    EXPECT_GT(agent->remainingDistance(), 15.0f);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);

    WalkUntilArrived(h, *agent, 20);
    h.StepSeconds(0.5f);  // settle
    const Vector3 p = agent->GetTransform()->Position();
    EXPECT_LE(FlatDistance(p, target), agent->stoppingDistance + 0.1f);
    EXPECT_GT(FlatDistance(p, target), 0.5f) << "stops at the stopping distance, not on the target";
    // At the end only a straight last stretch is left, so the path distance and the direct
    // distance must agree.
    EXPECT_NEAR(agent->remainingDistance(), FlatDistance(p, target), 0.1f);
    EXPECT_NEAR(p.y, 0.0f, 0.2f) << "kept on the floor";
    EXPECT_LT(glm::length(agent->velocity()), 0.1f);
    // It turned toward its motion (roughly north-east).
    const Vector3 fwd = agent->GetTransform()->Forward();
    EXPECT_GT(fwd.x + fwd.z, 0.5f);

    // A new destination sets it moving again; ResetPath stops it.
    ASSERT_TRUE(agent->SetDestination({-8, 0, 8}));
    h.StepSeconds(0.5f);
    EXPECT_GT(glm::length(agent->velocity()), 1.0f);
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    // The path is dropped at once but the speed is not, so it gets a second to slow down.
    h.StepSeconds(1.0f);
    EXPECT_LT(glm::length(agent->velocity()), 0.05f);
}

TEST(NavMeshAgent, WarpMovesItAtOnce) {
    Harness h;
    NavMesh::AddNavMeshData(Bake(WallLevel()));
    NavMeshAgent* agent = MakeAgent({-8, 0, -8});
    // Gives it a walk to interrupt. The warp must drop this path, or the agent would leave (5, 5)
    // again for the old goal.
    agent->SetDestination({8, 0, -8});
    h.StepSeconds(0.5f);

    ASSERT_TRUE(agent->Warp({5, 0.5f, 5}));
    const Vector3 p = agent->GetTransform()->Position();
    EXPECT_NEAR(p.x, 5.0f, 0.01f);
    EXPECT_NEAR(p.z, 5.0f, 0.01f);
    EXPECT_NEAR(p.y, 0.0f, 0.2f) << "snapped to the floor";
    EXPECT_FALSE(agent->hasPath());
    h.StepSeconds(0.5f);
    EXPECT_LT(FlatDistance(agent->GetTransform()->Position(), {5, 0, 5}), 0.05f) << "stays where it was warped"
        << agent->GetTransform()->Position().x << " " << agent->GetTransform()->Position().z;

    EXPECT_FALSE(agent->Warp({500, 0, 500})) << "no mesh there";
    // A warp that fails leaves the agent on the mesh where it was.
    EXPECT_TRUE(agent->isOnNavMesh());

    // Moving the transform from outside teleports the agent too.
    agent->GetTransform()->SetPosition({-5, 0, 5});
    // The agent takes up a position set from outside during a step, so nextPosition is read only
    // after one.
    h.Step();
    EXPECT_LT(FlatDistance(agent->nextPosition(), {-5, 0, 5}), 0.05f);
}

TEST(NavMeshAgent, OffTheMeshItLogsOnceAndDoesNothing) {
    Harness h;
    NavMesh::AddNavMeshData(Bake(WallLevel()));
    // Created before the agent, so an error logged at any point from its creation on is counted.
    // The two refused calls and the idle frames must add up to one.
    ErrorCounter log;
    NavMeshAgent* agent = MakeAgent({300, 0, 300});
    h.Step();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, -5}));
    EXPECT_FALSE(agent->SetDestination({0, 0, -5}));
    h.StepFrames(10);
    EXPECT_EQ(log.errors, 1);
    EXPECT_EQ(agent->GetTransform()->Position(), Vector3(300, 0, 300));

    // Put on the mesh by its owner, it walks.
    agent->GetTransform()->SetPosition({-8, 0, -8});
    // Being back on the mesh is noticed during a step. SetDestination can succeed only after it.
    h.Step();
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({-8, 0, 8}));
}

TEST(NavMeshAgent, ChasesATargetThatMovesEveryFrame) {
    Harness h;
    NavMesh::AddNavMeshData(Bake(WallLevel()));
    NavMeshAgent* agent = MakeAgent({-8, 0, -8});
    agent->speed = 5.0f;
    // The loop turns the agent itself, so the agent must not steer its own rotation as well.
    agent->updateRotation = false;
    int pendingRun = 0, longestPendingRun = 0;
    Vector3 target;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        // The runner crosses behind the wall during the first 3 s, then stands.
        const float t = std::min(float(frame) / 60.0f, 3.0f) / 3.0f;
        // Frame 90 gives t = 0.5 and x = 0; from frame 180 on the target stands at x = 8, leaving
        // 5 s to catch up at speed 5.
        target = Vector3(-8.0f + 16.0f * t, 0.0f, 6.0f);
        ASSERT_TRUE(agent->SetDestination(target));
        // Game code turns the chaser toward its prey itself; that must not disturb the walk.
        agent->GetTransform()->SetRotation(Quat::LookRotation(target - agent->GetTransform()->Position()));
        h.Step();
        // Counts frames in a row without a finished path. If each new request threw away the old
        // path, this could grow over the whole chase.
        pendingRun = agent->pathPending() ? pendingRun + 1 : 0;
        longestPendingRun = std::max(longestPendingRun, pendingRun);
    }
    EXPECT_LT(FlatDistance(agent->GetTransform()->Position(), target), 0.3f);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_LE(longestPendingRun, 3) << "re-targeting every frame keeps a usable path";
}

TEST(NavMeshAgent, AgentTypesPickTheirOwnMesh) {
    Harness h;
    MeshData m;
    AddFloor(m, -10, -10, 10, 10);
    // Covers x from -10 to -1.2, and the next box 1.2 to 10. A radius of 0.4 needs 0.8 m of the
    // gap and fits; a radius of 1.5 needs 3 m and does not.
    AddBox(m, {-5.6f, 1.5f, 0}, {8.8f, 3, 1});
    AddBox(m, {5.6f, 1.5f, 0}, {8.8f, 3, 1});  // 2.4 m gap at x = 0
    NavMesh::AddNavMeshData(Bake(m, Agent(1, 0.4f)));
    NavMesh::AddNavMeshData(Bake(m, Agent(2, 1.5f)));
    ASSERT_EQ(NavMesh::GetSettingsCount(), 3);  // the default Humanoid and the two baked types
    const struct { int type; bool passes; } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases) {
        // Index 0 is the default type, so the baked types sit at 1 and 2, in the order they were
        // added.
        NavMeshAgent* agent = MakeAgent({0, 0, -6}, NavMesh::GetSettingsByIndex(c.type).agentTypeID);
        agent->radius = c.type == 1 ? 0.4f : 1.5f;
        // Succeeds for the wide agent as well: an unreachable goal yields a partial path, and the
        // agent stays on the near side.
        ASSERT_TRUE(agent->SetDestination({0, 0, 6})) << c.type;
        h.StepSeconds(8.0f);
        EXPECT_EQ(agent->GetTransform()->Position().z > 3.0f, c.passes) << "agent type " << c.type;
        EXPECT_EQ(agent->pathStatus(), c.passes ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial);
        Destroy(agent->GetGameObject());
        // Destruction waits for the end of a frame, so this step removes the agent before the next
        // one is placed at the same spot.
        h.Step();
    }
}

TEST(NavMeshObstacle, CarvingSendsAgentsAroundAndUncarvingReopens) {
    Harness h;
    MeshData floor;
    AddFloor(floor, -10, -10, 10, 10);
    NavMesh::AddNavMeshData(Bake(floor));

    GameObject* box = GameObject::Create("Crate");
    box->GetTransform()->SetPosition({0, 1, 0});
    auto* obstacle = box->AddComponent<NavMeshObstacle>();
    // Blocks x from -6 to 6 on a floor that ends at 10, so there is a way round on both sides and
    // it must reach at least |x| = 6.
    obstacle->size = {12, 2, 1};
    obstacle->carving = true;
    h.StepFrames(3);
    ASSERT_TRUE(obstacle->IsCarved()) << "carving shows within a few frames";

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_GE(MaxAbsX(path), 6.0f);

    NavMeshAgent* agent = MakeAgent({0, 0, -5});
    agent->SetDestination({0, 0, 5});
    const float detour = WalkUntilArrived(h, *agent, 15);
    EXPECT_GT(detour, 6.0f) << "walked round the box";
    EXPECT_LT(FlatDistance(agent->GetTransform()->Position(), {0, 0, 5}), 0.3f);

    obstacle->SetEnabled(false);
    h.StepFrames(3);
    EXPECT_FALSE(obstacle->IsCarved());
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    // Just the start and the end remain, which means a straight line.
    EXPECT_EQ(path.corners.size(), 2u) << "the way is open again";
    agent->SetDestination({0, 0, -5});
    EXPECT_LT(WalkUntilArrived(h, *agent, 15), 1.0f) << "walked straight back";
    EXPECT_LT(FlatDistance(agent->GetTransform()->Position(), {0, 0, -5}), 0.3f);
}

TEST(NavMeshObstacle, MovingObstacleCarvesOnceItStandsStill) {
    Harness h;
    MeshData floor;
    AddFloor(floor, -10, -10, 10, 10);
    NavMesh::AddNavMeshData(Bake(floor));
    GameObject* box = GameObject::Create("Plank");
    auto* obstacle = box->AddComponent<NavMeshObstacle>();
    obstacle->size = {8, 2, 0.5f};  // long along its own X
    obstacle->carving = true;
    box->GetTransform()->SetPosition({0, 1, 0});
    box->GetTransform()->SetRotation(Quat::Euler(0, 90, 0));  // now long along world Z
    h.StepFrames(3);
    ASSERT_TRUE(obstacle->IsCarved());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 3}, hit, 0.2f, NavMesh::AllAreas)) << "cut along the turned box";
    // The box is only 0.5 m thick across this direction, so the point 3 m to the side stays
    // walkable.
    EXPECT_TRUE(NavMesh::SamplePosition({3, 0, 0}, hit, 0.2f, NavMesh::AllAreas));

    // Turned the other way by 45 degrees, the cut follows (local X now points to +x -z).
    box->GetTransform()->SetRotation(Quat::Euler(0, 45, 0));
    // A moved or turned obstacle carves again only after resting for this time; the extra 0.1 s
    // keeps the check off the exact limit.
    h.StepSeconds(obstacle->carvingTimeToStationary + 0.1f);
    ASSERT_TRUE(obstacle->IsCarved());
    // This point lies about 3.5 m along the turned box, inside its half length of 4. The next one
    // is as far out on the other diagonal, where the box is thin.
    EXPECT_FALSE(NavMesh::SamplePosition({2.5f, 0, -2.5f}, hit, 0.2f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({2.5f, 0, 2.5f}, hit, 0.2f, NavMesh::AllAreas));
    // Turned back along world Z, so that (0, 0, 3) is cut again before the move starts and its
    // reopening can be seen.
    box->GetTransform()->SetRotation(Quat::Euler(0, 90, 0));
    h.StepSeconds(obstacle->carvingTimeToStationary + 0.1f);

    // While it moves it does not carve; at rest it carves where it stopped.
    for (int i = 1; i <= 9; ++i) {
        // Moves 0.5 m in each frame, never resting long enough to carve, and ends at x = 4.5.
        box->GetTransform()->SetPosition({float(i) * 0.5f, 1, 0});
        h.Step();
        EXPECT_FALSE(obstacle->IsCarved());
    }
    // The hole at the starting place has closed while the box was moving, not merely once it
    // carved elsewhere.
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 3}, hit, 0.2f, NavMesh::AllAreas));
    h.StepSeconds(obstacle->carvingTimeToStationary + 0.1f);
    EXPECT_TRUE(obstacle->IsCarved());
    EXPECT_FALSE(NavMesh::SamplePosition({4.5f, 0, 3}, hit, 0.2f, NavMesh::AllAreas));

    // Destroying it reopens the floor; a zero-size box logs once and carves nothing.
    Destroy(box);
    h.StepFrames(3);
    EXPECT_TRUE(NavMesh::SamplePosition({4.5f, 0, 3}, hit, 0.2f, NavMesh::AllAreas));
    ErrorCounter log;
    auto* flat = GameObject::Create("Flat")->AddComponent<NavMeshObstacle>();
    flat->size = {4, 0, 4};
    flat->carving = true;
    h.StepFrames(5);
    EXPECT_FALSE(flat->IsCarved());
    EXPECT_EQ(log.errors, 1);
}

TEST(NavMeshAgent, SameInputsGiveTheSameWalk) {
    auto run = [] {
        Harness h;
        NavMesh::AddNavMeshData(Bake(WallLevel()));
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 6; ++i) {
            // Starts run from x = -8 to -4 and goals from 8 to 4, so all routes cross near the
            // middle and the agents must avoid each other. Any dependence on chance or memory
            // layout would show there.
            agents.push_back(MakeAgent({-8.0f + float(i) * 0.8f, 0, -8}));
            agents.back()->SetDestination({8.0f - float(i) * 0.8f, 0, 8});
        }
        h.StepSeconds(4.0f);
        std::vector<Vector3> positions;
        // Copies the positions out, because the agents die with this run's Harness.
        for (auto* a : agents) positions.push_back(a->GetTransform()->Position());
        return positions;
    };
    // Compares exactly, with no tolerance: a walk that is merely close is not the same walk.
    EXPECT_EQ(run(), run());
}

TEST(NavMeshObstacle, LargeTurnedBoxCarvesInFullOverAFewFrames) {
    Harness h;
    MeshData floor;
    AddFloor(floor, -30, -30, 30, 30);
    NavMesh::AddNavMeshData(Bake(floor));
    GameObject* slab = GameObject::Create("Slab");
    slab->GetTransform()->SetPositionAndRotation({0, 0.5f, 0}, Quat::Euler(0, 30, 0));
    auto* obstacle = slab->AddComponent<NavMeshObstacle>();
    obstacle->size = {30, 1, 30};  // more pieces than the tile cache takes in one frame
    obstacle->carving = true;
    // Leaves time for the pieces to be handed over in several batches. IsCarved must be true only
    // when the whole slab is in.
    h.StepFrames(10);
    ASSERT_TRUE(obstacle->IsCarved());
    NavMeshHit hit;
    // Spread over different parts of the slab, so a batch that was left out would show as a
    // walkable spot.
    for (const Vector3& p : {Vector3(0, 0, 0), Vector3(10, 0, 10), Vector3(-12, 0, 5), Vector3(6, 0, -13)})
        EXPECT_FALSE(NavMesh::SamplePosition(p, hit, 0.2f, NavMesh::AllAreas)) << p.x << ", " << p.z;
    EXPECT_TRUE(NavMesh::SamplePosition({27, 0, -27}, hit, 0.2f, NavMesh::AllAreas)) << "a corner outside the slab";
}

TEST(NavMeshAgent, WalkerStepsAroundAStandingAgentThatHoldsItsPlace) {
    Harness h;
    NavMesh::AddNavMeshData(Bake(WallLevel()));
    // Stands exactly on the walker's straight line and has no destination of its own.
    NavMeshAgent* standing = MakeAgent({0, 0, -5});
    NavMeshAgent* walker = MakeAgent({-8, 0, -5});
    ASSERT_TRUE(standing->isOnNavMesh());
    ASSERT_TRUE(walker->SetDestination({8, 0, -5}));
    float closest = INFINITY;
    for (int i = 0; i < 60 * 12; ++i) {
        h.Step();
        // Measured in each frame, since the final positions alone would not show whether the
        // walker passed through.
        closest = std::min(closest, FlatDistance(walker->GetTransform()->Position(), standing->GetTransform()->Position()));
    }
    EXPECT_LT(FlatDistance(walker->GetTransform()->Position(), {8, 0, -5}), 1.0f) << "it got past";
    // Two radii of 0.5 would touch at 1.0, so up to 0.2 m of overlap is tolerated.
    EXPECT_GT(closest, 0.8f) << "it went around, not through (radii 0.5 each)";
    EXPECT_LT(FlatDistance(standing->GetTransform()->Position(), {0, 0, -5}), 1.0f) << "the standing one stays near its spot";
}
