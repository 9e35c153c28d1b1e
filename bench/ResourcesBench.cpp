// Loading generated content: a face picture, a model and a music loop, uncached,
// and a cached lookup.
#include <benchmark/benchmark.h>

#include "engine/resources/Resources.h"

using namespace engine;

namespace {

// Every benchmark here calls this first, so the relative asset names below resolve inside the
// build directory's assets.
void UseGeneratedAssets() { Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets"); }

void BM_LoadFacePicture(benchmark::State& state) {
    UseGeneratedAssets();
    for (auto _ : state) {
        // Clearing happens inside the timed loop, so each iteration pays for a full load plus the
        // clearing itself. Without it, all but the first would measure a cache lookup.
        Resources::ClearCache();
        benchmark::DoNotOptimize(Resources::LoadTexture("Textures/Nextbots/Nextbot_0"));
    }
}
BENCHMARK(BM_LoadFacePicture)->Unit(benchmark::kMicrosecond);

void BM_LoadModel(benchmark::State& state) {
    UseGeneratedAssets();
    for (auto _ : state) {
        Resources::ClearCache();
        benchmark::DoNotOptimize(Resources::LoadMesh("Models/Constructs/House"));
    }
}
BENCHMARK(BM_LoadModel)->Unit(benchmark::kMicrosecond);

void BM_LoadMusicLoop(benchmark::State& state) {
    UseGeneratedAssets();
    for (auto _ : state) {
        Resources::ClearCache();
        benchmark::DoNotOptimize(Resources::LoadClip("Sounds/Nextbots/Nextbot_0"));
    }
}
BENCHMARK(BM_LoadMusicLoop)->Unit(benchmark::kMicrosecond);

void BM_CachedLookup(benchmark::State& state) {
    UseGeneratedAssets();
    // This untimed load fills the cache. Nothing clears it afterwards, so the loop times lookups
    // alone.
    Resources::LoadTexture("Textures/Nextbots/Nextbot_0");
    for (auto _ : state) benchmark::DoNotOptimize(Resources::LoadTexture("Textures/Nextbots/Nextbot_0"));
}
BENCHMARK(BM_CachedLookup);

}  // namespace
