// Starting a match and running it: loading the map with the player's side and
// spawning the table's participants on the first frame (part of the 300 ms map
// budget), then the simulated frames of a full BigCity match without drawing: 25
// nextbots patrolling, detecting and chasing (past their start-of-match wait), the
// 14 computer humans and the autoplaying player (budget 1 ms a frame).
#include <benchmark/benchmark.h>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"
#include "engine/resources/Resources.h"
#include "game/data/Configuration.h"
#include "game/match/DirectMatch.h"
#include "game/player/input/AutoplayBot.h"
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
    h.GetScene().System<game::AutoplayBot>();
    // Past the nextbots' 5.5 s start wait: every frame measured has them hunting.
    h.StepSeconds(8.0f);
    for (auto _ : state) h.Step();
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);
