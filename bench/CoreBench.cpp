/*
 * Measures object creation and destruction, and the resuming of routines, through whole Harness
 * frames. It also supplies the main function that runs the registered benchmarks.
 */
#include <benchmark/benchmark.h>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"

using namespace engine;

namespace {
struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += Time::deltaTime; }
};
struct Waiter : Component {
    Routine Loop() {
        // Never finishes: each resume suspends again until the next frame, so the routine count
        // stays at 1,000.
        for (;;) co_await NextFrame();
    }
};
}  // namespace

// Create 10,000 objects with a component each, run one frame, destroy them all.
static void BM_CreateDestroy10k(benchmark::State& state) {
    Harness h;
    for (auto _ : state) {
        std::vector<GameObject*> objects;
        objects.reserve(10000);
        for (int i = 0; i < 10000; ++i) {
            GameObject* o = GameObject::Create("o");
            o->AddComponent<Spinner>();
            objects.push_back(o);
        }
        h.Step();
        for (GameObject* o : objects) Destroy(o);
        // This second frame is inside the timed iteration, so destruction work left for a step is
        // counted too.
        h.Step();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CreateDestroy10k)->Unit(benchmark::kMillisecond);

// One frame with 1,000 routines each resuming every frame.
static void BM_ThousandRoutinesPerFrame(benchmark::State& state) {
    Harness h;
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    // All the routines belong to one component, which leaves object overhead out of the figure.
    for (int i = 0; i < 1000; ++i) w->StartRoutine(w->Loop());
    for (auto _ : state) h.Step();
}
BENCHMARK(BM_ThousandRoutinesPerFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
