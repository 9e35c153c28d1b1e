// Starting a match and running it: loading the map with the player's side and
// spawning the table's participants on the first frame (part of the 300 ms map
// budget), then the simulated frames of a full BigCity match without drawing: 25
// nextbots patrolling, detecting and chasing (past their start-of-match wait), the
// 14 computer humans and the autoplaying player (budget 1 ms a frame).
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"
#include "engine/resources/Resources.h"
#include "engine/testing/Harness.h"
#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/data/Configuration.h"
#include "game/match/Level.h"
#include "game/player/input/AutoplayBot.h"
#include "game/shell/DirectMatch.h"
#include "game/shell/Map.h"

using namespace engine;

namespace {

void Prepare() {
    Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
    game::Configuration::SetPath(game::Configuration::FindAsset(std::string(FLATFACE_BINARY_DIR) + "/flatface_bench"));
    game::Configuration::Load();
}

template <typename T>
int Living(const std::vector<Ref<T>>& refs) {
    int n = 0;
    for (const auto& r : refs) n += r.Get() != nullptr;
    return n;
}

/// Empty when the match holds what a full Normal match holds; else what is wrong.
std::string CheckFullMatch() {
    game::Map* map = game::Map::Instance();
    game::Level* level = map ? map->CurrentLevel() : nullptr;
    if (!level) return "the map did not load";
    const int nextbots = Living(level->Nextbots), humans = Living(level->Humans);
    if (nextbots != 25 || humans != 14)
        return "the match holds " + std::to_string(nextbots) + " nextbots and " + std::to_string(humans) +
               " humans, not 25 and 14";
    return {};
}

}  // namespace

static void BM_StartMatch(benchmark::State& state) {
    Prepare();
    Harness h;
    for (auto _ : state) {
        game::StartDirectMatch(game::MapType::BigCity, game::PlayerType::Human);
        h.Step();
        state.PauseTiming();
        if (const std::string wrong = CheckFullMatch(); !wrong.empty()) {
            state.SkipWithError(wrong.c_str());
            break;
        }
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
    if (const std::string wrong = CheckFullMatch(); !wrong.empty()) {
        state.SkipWithError(wrong.c_str());
        return;
    }
    for (auto _ : state) h.Step();
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);
