#include <benchmark/benchmark.h>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"
#include "engine/resources/Resources.h"
#include "game/data/Configuration.h"
#include "game/data/DataDir.h"
#include "game/shell/GameApp.h"

// Cold start to an interactive menu: configuration, saved state, the whole
// interface and the lobby, and the first frame (budget 500 ms).
static void BM_ColdStartToMenu(benchmark::State& state) {
    engine::Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
    for (auto _ : state) {
        engine::Resources::ClearCache();
        game::Configuration::Release();
        game::Configuration::SetPath(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
        engine::Harness h;
        game::SetDataDir(h.DataDir());
        game::Configuration::Data();
        game::GameApp::Build(game::CommandLine{});
        h.Step();
        game::SetDataDir("");
    }
}
BENCHMARK(BM_ColdStartToMenu)->Unit(benchmark::kMillisecond);
