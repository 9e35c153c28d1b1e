// Starting a match and running it: loading the map with the player's side and
// spawning the table's participants on the first frame (part of the 300 ms map
// budget), then the simulated frames of a full Normal match with 25 nextbots
// and 14 humans standing in place (their behaviour comes later; budget 1 ms a frame).
#include <benchmark/benchmark.h>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"
#include "engine/resources/Resources.h"
#include "game/data/Configuration.h"
#include "game/match/DirectMatch.h"
#include "game/shell/Map.h"

using namespace engine;

namespace {

void Prepare() {
    Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
    game::Configuration::SetPath(game::Configuration::FindAsset(std::string(FLATFACE_BINARY_DIR) + "/flatface_bench"));
    game::Configuration::Load();
}

}  // namespace

static void BM_StartMatch(benchmark::State& state) {
    Prepare();
    Harness h;
    for (auto _ : state) {
        game::StartDirectMatch(game::MapType::BigCity, game::PlayerType::Human);
        h.Step();
        state.PauseTiming();
        game::Map::Instance()->DestroyMap();
        h.Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartMatch)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_MatchFrame(benchmark::State& state) {
    Prepare();
    Harness h;
    game::StartDirectMatch(game::MapType::BigCity, game::PlayerType::Human);
    h.StepFrames(10);
    for (auto _ : state) h.Step();
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);
