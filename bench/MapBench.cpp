// Loading a map: building its template (geometry, colliders, volumes, scene
// data) and loading its baked navigation meshes, headless. Budget: 300 ms.
#include <benchmark/benchmark.h>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"
#include "engine/resources/Resources.h"
#include "game/match/MapBuilder.h"
#include "game/maps/MapKinds.h"

using namespace engine;

static void BM_LoadMap(benchmark::State& state) {
    const auto map = static_cast<game::MapType>(state.range(0));
    state.SetLabel(game::MapTypeName(map));
    Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
    // Comes before the loop because Instantiate below asks for these templates by name.
    game::RegisterMapTemplates();
    Harness h;
    for (auto _ : state) {
        GameObject* root = Resources::Instantiate("Maps/Map_" + game::MapTypeName(map));
        benchmark::DoNotOptimize(root);
        // Teardown is kept off the clock, so the figure covers instantiation alone.
        state.PauseTiming();
        if (!root) {
            state.SkipWithError("the map template made nothing (are the generated assets built?)");
            break;
        }
        // Removed at once, so the next iteration does not build its map beside this one.
        h.GetScene().DestroyImmediate(root);
        state.ResumeTiming();
    }
}
// One run for each map value from 1 to 12, both ends included, with exactly five loads apiece; a
// map numbered 13 would need a wider range.
BENCHMARK(BM_LoadMap)->DenseRange(1, 12)->Unit(benchmark::kMillisecond)->Iterations(5);
