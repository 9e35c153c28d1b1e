/*
 * Times baking, loading and querying a navigation mesh over one generated level. Level() and
 * LevelData() each build their result on first use and keep it in a function static, so the
 * benchmarks share the same data. The agent and query benchmarks add that data to their Harness
 * first, because sampling and path finding work on the loaded mesh. They then seed Random, so the
 * same points are drawn on each run.
 */
#include <benchmark/benchmark.h>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"
#include "engine/nav/Navigation.h"

using namespace engine;

namespace {

// Height stays within 0.6 m of zero, which lets RandomMeshPoint search from y = 0.
float Ground(float x, float z) { return 0.6f * std::sin(x * 0.07f) * std::cos(z * 0.05f); }

// Corners go round the quad, which is split along a-c. Their order sets the facing: (b - a) x (c -
// a) points up for the ground quads and outward for the box faces. Vertices are not shared between
// quads.
void AddQuad(MeshData& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    const uint32_t base = uint32_t(m.positions.size());
    for (const Vector3& p : {a, b, c, d}) m.positions.push_back(p);
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A 200 m x 200 m level of about 20,000 triangles: rolling ground of 70 x 70
// quads and 850 boxes (crates, walls, huts) standing on it.
const MeshData& Level() {
    // Built once. The ground gives 70 * 70 * 2 = 9,800 triangles and the boxes 850 * 6 * 2 =
    // 10,200, exactly 20,000 together.
    static const MeshData level = [] {
        MeshData m;
        const int n = 70;
        const float step = 200.0f / float(n);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const float x0 = -100 + float(i) * step, x1 = x0 + step;
                const float z0 = -100 + float(j) * step, z1 = z0 + step;
                AddQuad(m, {x0, Ground(x0, z0), z0}, {x0, Ground(x0, z1), z1}, {x1, Ground(x1, z1), z1},
                        {x1, Ground(x1, z0), z0});
            }
        Random::InitState(11);
        for (int b = 0; b < 850; ++b) {
            // A centre at most 95 m out plus a half width of at most 3 m keeps each box within the
            // 100 m edge.
            const float cx = Random::Range(-95.0f, 95.0f), cz = Random::Range(-95.0f, 95.0f);
            const float sx = Random::Range(0.8f, 6.0f), sz = Random::Range(0.8f, 3.0f), sy = Random::Range(0.5f, 4.0f);
            // Sinking the base 0.3 m hides the slope under the box: the ground changes by less
            // than 0.2 m between its centre and a corner.
            const float y0 = Ground(cx, cz) - 0.3f, y1 = y0 + sy;
            const Vector3 lo(cx - sx / 2, y0, cz - sz / 2), hi(cx + sx / 2, y1, cz + sz / 2);
            AddQuad(m, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z});
            AddQuad(m, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z});
            AddQuad(m, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z});
            AddQuad(m, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z});
            AddQuad(m, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});
            AddQuad(m, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z});
        }
        return m;
    }();
    return level;
}

const std::shared_ptr<NavMeshData>& LevelData() {
    static const std::shared_ptr<NavMeshData> data = NavMeshBuilder::BuildNavMeshData(NavMeshBuildSettings{}, Level());
    return data;
}

// Draws points until one lies within 5 m of the mesh. It needs loaded data with walkable ground,
// or it would loop forever.
Vector3 RandomMeshPoint() {
    for (;;) {
        NavMeshHit hit;
        const Vector3 p(Random::Range(-90.0f, 90.0f), 0.0f, Random::Range(-90.0f, 90.0f));
        if (NavMesh::SamplePosition(p, hit, 5.0f, NavMesh::AllAreas)) return hit.position;
    }
}

}  // namespace

// Baking the whole level for the default (humanoid) agent type.
static void BM_NavBake200m(benchmark::State& state) {
    const MeshData& level = Level();
    size_t layers = 0;
    for (auto _ : state) {
        auto data = NavMeshBuilder::BuildNavMeshData(NavMeshBuildSettings{}, level);
        // Keeps the count of the last bake, or 0 when the bake returns null.
        layers = data ? data->LayerCount() : 0;
        benchmark::DoNotOptimize(data);
    }
    state.counters["triangles"] = double(level.TriangleCount());
    state.counters["tiles"] = double(layers);
}
BENCHMARK(BM_NavBake200m)->Unit(benchmark::kMillisecond)->Iterations(3);

// Loading baked data into a scene (tile cache, mesh tiles, crowd).
static void BM_NavLoad200m(benchmark::State& state) {
    const auto& data = LevelData();
    Harness h;
    for (auto _ : state) {
        auto handle = NavMesh::AddNavMeshData(data);
        // Removing the data in the same iteration makes each add start from the same state; the
        // removal is timed as well.
        NavMesh::RemoveNavMeshData(handle);
    }
    state.counters["fileMB"] = double(data->ToBytes().size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_NavLoad200m)->Unit(benchmark::kMillisecond);

// One frame of 40 agents, each re-targeted every frame at one of 8 moving targets.
static void BM_Nav40AgentsChasing(benchmark::State& state) {
    Harness h;
    NavMesh::AddNavMeshData(LevelData());
    // Seeding comes after LevelData(), which may run Level() and reseed Random on first use. The
    // points therefore don't depend on which benchmark ran first.
    Random::InitState(5);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 40; ++i) {
        GameObject* go = GameObject::Create("Chaser");
        go->GetTransform()->SetPosition(RandomMeshPoint());
        auto* a = go->AddComponent<NavMeshAgent>();
        a->speed = 6.0f;
        agents.push_back(a);
    }
    std::vector<Vector3> centres;
    for (int i = 0; i < 8; ++i) centres.push_back(RandomMeshPoint());
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        for (size_t i = 0; i < agents.size(); ++i) {
            const Vector3 c = centres[i % centres.size()];
            // Agent i circles centre i % 8, so five agents share each centre, spread by their own
            // phase. The target moves at 8 m/s (radius 8 at 1 radian per second), faster than the
            // agents' 6.
            Vector3 target = c + Vector3(std::cos(t + float(i)) * 8.0f, 0, std::sin(t + float(i)) * 8.0f);
            NavMeshHit hit;
            // A miss leaves the raw point as the destination.
            if (NavMesh::SamplePosition(target, hit, 100.0f, NavMesh::AllAreas)) target = hit.position;
            agents[i]->SetDestination(target);
        }
        h.Step();
    }
    int moving = 0;
    // Counted after the last frame, this shows whether the agents were really travelling.
    for (auto* a : agents) moving += glm::length(a->velocity()) > 0.5f;
    state.counters["moving"] = moving;
}
BENCHMARK(BM_Nav40AgentsChasing)->Unit(benchmark::kMicrosecond);

// Path queries between random points of the level.
static void BM_NavPathQueries(benchmark::State& state) {
    Harness h;
    NavMesh::AddNavMeshData(LevelData());
    Random::InitState(9);
    std::vector<std::pair<Vector3, Vector3>> pairs;
    // The pairs are drawn before timing, so finding points costs the queries nothing.
    for (int i = 0; i < 256; ++i) pairs.emplace_back(RandomMeshPoint(), RandomMeshPoint());
    size_t i = 0, complete = 0;
    NavMeshPath path;
    for (auto _ : state) {
        const auto& p = pairs[i++ % pairs.size()];
        NavMesh::CalculatePath(p.first, p.second, NavMesh::AllAreas, path);
        complete += path.status == NavMeshPathStatus::PathComplete;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    // i equals the number of queries run; the floor of 1 avoids dividing by zero.
    state.counters["complete%"] = 100.0 * double(complete) / double(std::max<size_t>(i, 1));
}
BENCHMARK(BM_NavPathQueries)->Unit(benchmark::kMicrosecond);

// Nearest-point queries (the random point tools call these in bulk).
static void BM_NavSamplePosition(benchmark::State& state) {
    Harness h;
    NavMesh::AddNavMeshData(LevelData());
    Random::InitState(4);
    for (auto _ : state) {
        NavMeshHit hit;
        // Drawing the point is part of the measured time.
        const Vector3 p(Random::Range(-100.0f, 100.0f), 0.0f, Random::Range(-100.0f, 100.0f));
        benchmark::DoNotOptimize(NavMesh::SamplePosition(p, hit, 50.0f, NavMesh::AllAreas));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_NavSamplePosition)->Unit(benchmark::kMicrosecond);
