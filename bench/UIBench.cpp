#include <benchmark/benchmark.h>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"
#include "engine/platform/Input.h"
#include "engine/ui/UI.h"

using namespace engine;
using namespace engine::ui;

// One headless frame of the demo screen (every element): the layout pass and a
// finger moving over it, as the event system runs them each frame.
static void BM_UIDemoFrameHeadless(benchmark::State& state) {
    Harness h;
    Screen::width = 1280;
    Screen::height = 720;
    BuildUIDemoScreen();
    h.Step();
    float x = 100;
    PointerEvent down;
    down.id = 1;
    down.position = {x, 300};
    Input::FeedPointer(down);
    h.Step();
    for (auto _ : state) {
        x = x > 1200 ? 100 : x + 7;
        PointerEvent move;
        move.id = 1;
        move.phase = PointerPhase::Move;
        move.position = {x, 300};
        Input::FeedPointer(move);
        h.Step();
    }
}
BENCHMARK(BM_UIDemoFrameHeadless)->Unit(benchmark::kMicrosecond);

// Building the geometry of every graphic on the demo screen (what drawing does on the CPU).
static void BM_UIDemoMeshes(benchmark::State& state) {
    Harness h;
    Canvas* canvas = BuildUIDemoScreen();
    h.Step();
    auto graphics = canvas->GetComponentsInChildren<Graphic>();
    UIMesh mesh;
    for (auto _ : state) {
        size_t vertices = 0;
        for (Graphic* g : graphics) {
            mesh.Clear();
            g->PopulateMesh(mesh);
            vertices += mesh.vertices.size();
        }
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["graphics"] = double(graphics.size());
}
BENCHMARK(BM_UIDemoMeshes)->Unit(benchmark::kMicrosecond);
