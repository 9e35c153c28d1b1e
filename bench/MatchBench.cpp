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
#include "game/autoplay/AutoplayBot.h"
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

namespace {

/// Runs `map` headless with the autoplaying player, past the nextbots' start wait.
/// Empty when the match holds what a full Normal match holds; else what is wrong.
std::string StartHeadless(Harness& h, game::MapType map) {
    game::StartDirectMatch(map, game::PlayerType::Human);
    h.GetScene().System<game::AutoplayBot>();
    h.StepSeconds(8.0f);
    return CheckFullMatch();
}

/// Brings the match to `agents` computer participants, half nextbots and half humans:
/// the table's own are taken away from the end of each list, or more are spawned at
/// random map points (the nextbots dressed from the table in turn).
void SetAgentCount(int agents) {
    game::Level& level = *game::Map::Instance()->CurrentLevel();
    const int wantNextbots = agents / 2, wantHumans = agents - agents / 2;
    while (int(level.Nextbots.size()) > wantNextbots) {
        if (game::Nextbot* bot = level.Nextbots.back().Get()) Destroy(bot->GetGameObject());
        level.Nextbots.pop_back();
    }
    while (int(level.Humans.size()) > wantHumans) {
        if (game::Human* human = level.Humans.back().Get()) Destroy(human->GetGameObject());
        level.Humans.pop_back();
    }
    const auto& table = game::Configuration::Data().Nextbots();
    for (int i = int(level.Nextbots.size()); i < wantNextbots && !table.empty(); ++i) {
        game::Nextbot* bot = level.SpawnNextbot(table[size_t(i) % table.size()], level.GetRandomMapPoint(false), i);
        if (!bot) break;
        bot->SetPlayerType(game::PlayerType::Nextbot);
        bot->SetPlayerInfo(std::make_shared<game::GamePlayerInfo>());
        level.Nextbots.emplace_back(bot);
    }
    for (int j = int(level.Humans.size()); j < wantHumans; ++j) {
        game::Human* human = level.SpawnHuman(level.GetRandomMapPoint(false));
        if (!human) break;
        human->SetPlayerType(game::PlayerType::Human);
        human->SetPlayerInfo(std::make_shared<game::GamePlayerInfo>());
        level.Humans.emplace_back(human);
    }
}

}  // namespace

// One simulated frame of a full Normal match on each map, headless, with the AI acting
// (budget: 200 times real time, 0.083 ms a 60 Hz frame).
static void BM_HeadlessMatch(benchmark::State& state, game::MapType map) {
    Prepare();
    Harness h;
    if (const std::string wrong = StartHeadless(h, map); !wrong.empty()) {
        state.SkipWithError(wrong.c_str());
        return;
    }
    for (auto _ : state) h.Step();
}
BENCHMARK_CAPTURE(BM_HeadlessMatch, BigCity, game::MapType::BigCity)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HeadlessMatch, DeDust2, game::MapType::DeDust2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HeadlessMatch, Backrooms, game::MapType::Backrooms)->Unit(benchmark::kMicrosecond);

// The same frame on BigCity with 20 to 120 computer participants: what each added one
// costs (scripts/bench.sh fits the slope; budget 2 us an agent).
static void BM_HeadlessAgents(benchmark::State& state) {
    Prepare();
    Harness h;
    if (const std::string wrong = StartHeadless(h, game::MapType::BigCity); !wrong.empty()) {
        state.SkipWithError(wrong.c_str());
        return;
    }
    const int agents = int(state.range(0));
    SetAgentCount(agents);
    h.StepSeconds(2.0f);  // the newcomers settle on the ground and pick their first goals
    game::Level& level = *game::Map::Instance()->CurrentLevel();
    const int living = Living(level.Nextbots) + Living(level.Humans);
    if (living < agents * 9 / 10) {
        const std::string wrong = "only " + std::to_string(living) + " of " + std::to_string(agents) + " agents live";
        state.SkipWithError(wrong.c_str());
        return;
    }
    for (auto _ : state) h.Step();
    state.counters["agents"] = double(Living(level.Nextbots) + Living(level.Humans));
}
BENCHMARK(BM_HeadlessAgents)->Arg(20)->Arg(40)->Arg(80)->Arg(120)->Unit(benchmark::kMicrosecond);
