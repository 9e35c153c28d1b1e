/*
 * Times two pieces of game data work: loading the configuration asset, and saving player state
 * that changes before each write.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/testing/Harness.h"
#include "game/data/Configuration.h"
#include "game/data/DataDir.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/Saves.h"

// Reading and checking the whole configuration asset (part of every cold start).
static void BM_LoadConfiguration(benchmark::State& state) {
    // Reached from the build directory, so that directory must sit beside the assets folder.
    const std::string path = std::string(FLATFACE_BINARY_DIR) + "/../assets/configuration.json";
    for (auto _ : state) {
        auto r = game::LoadConfiguration(path);
        if (!r.Ok()) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.data);
    }
}
BENCHMARK(BM_LoadConfiguration)->Unit(benchmark::kMillisecond);

// One safe-point save: both files written atomically with fsync.
static void BM_SavesSave(benchmark::State& state) {
    engine::Harness h;
    // The order matters: state held from before is dropped first, then the data directory moves to
    // the harness's, and only then does EnsureLoaded run.
    game::Saves::Unload();
    game::PlayerPrefs::Reset();
    game::SetDataDir(h.DataDir());
    game::Saves::EnsureLoaded();
    for (int i = 0; i < 40; ++i) game::Saves::State().Data.Store.BoughtNextbotSkins.Skins.push_back(i);
    for (auto _ : state) {
        // Changes the state so that no save repeats the previous one.
        ++game::Saves::State().Coins;
        benchmark::DoNotOptimize(game::Saves::Save());
    }
}
BENCHMARK(BM_SavesSave)->Unit(benchmark::kMillisecond);
