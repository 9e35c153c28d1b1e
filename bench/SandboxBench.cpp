// The sandbox spawner under load on the sandbox map, fight begun: 50 nextbots and 30
// building pieces spawned in a row (one a frame, the player stepping sideways so the
// pieces make a wall 8 m ahead), then the frames that follow with all of them chasing
// (budget 1 ms of simulation a frame). The counters say whether every piece carved the
// navigation mesh and how often a nextbot stood inside a piece (it must walk round).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Core.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Resources.h"
#include "engine/testing/Harness.h"
#include "game/agents/Nextbot.h"
#include "game/data/Configuration.h"
#include "game/match/Level.h"
#include "game/player/Player.h"
#include "game/shell/DirectMatch.h"
#include "game/shell/Map.h"

using namespace engine;

namespace {

struct Crowd {
    game::Level* level = nullptr;
    std::vector<Ref<GameObject>> pieces;
    double spawnFrameMaxMs = 0.0, spawnFrameMeanMs = 0.0;
};

/// Spawns the crowd one thing a frame; empty string on success.
std::string SpawnCrowd(Harness& h, Crowd& c) {
    game::StartDirectMatch(game::MapType::Sandbox, game::PlayerType::Human);
    h.Step();
    game::Map* map = game::Map::Instance();
    c.level = map ? map->CurrentLevel() : nullptr;
    game::Player* player = game::Player::Instance();
    if (!c.level || !player) return "the sandbox map did not load";
    player->IsInvulnerable = true;
    const auto& config = game::Configuration::Data();
    auto* controller = player->GetComponent<CharacterController>();
    const Vector3 home = player->GetTransform()->Position();
    Vector3 right = Vec3::Cross(Vector3(0, 1, 0), player->GetTransform()->Forward());
    right.y = 0;
    right = Vec3::Normalized(right);
    double total = 0.0;
    for (int i = 0; i < 80; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (i < 30) {
            // Pieces side by side: the player steps 3 m along the wall for each.
            if (controller) controller->SetEnabled(false);
            player->GetTransform()->SetPosition(home + right * (float(i - 15) * 3.0f));
            if (controller) controller->SetEnabled(true);
            const game::ConstructObjectPreset& p = config.ConstructObjects()[size_t(i) % config.ConstructObjects().size()];
            if (GameObject* o = c.level->Sandbox().SandboxSpawnConstructObject(p)) c.pieces.emplace_back(o);
        } else {
            if (i == 30) {
                if (controller) controller->SetEnabled(false);
                player->GetTransform()->SetPosition(home);
                if (controller) controller->SetEnabled(true);
            }
            if (game::Nextbot* bot = c.level->Sandbox().SandboxSpawnNextbot(config.Nextbots()[size_t(i) % config.Nextbots().size()]))
                bot->SandboxCanMove = true;
        }
        h.Step();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        total += ms;
        c.spawnFrameMaxMs = std::max(c.spawnFrameMaxMs, ms);
    }
    c.spawnFrameMeanMs = total / 80.0;
    if (c.level->Nextbots.size() != 50 || c.pieces.size() != 30)
        return "spawned " + std::to_string(c.level->Nextbots.size()) + " nextbots and " + std::to_string(c.pieces.size()) +
               " pieces, not 50 and 30";
    return {};
}

/// Nextbots standing inside a piece's box now (shrunk by 0.2 m: an agent's edge may graze it).
int InsidePieces(const Crowd& c) {
    int n = 0;
    for (const Ref<game::Nextbot>& r : c.level->Nextbots) {
        const game::Nextbot* bot = r.Get();
        if (!bot) continue;
        const Vector3 p = bot->GetTransform()->Position();
        for (const Ref<GameObject>& o : c.pieces) {
            const GameObject* piece = o.Get();
            const NavMeshObstacle* ob = piece ? piece->GetComponent<NavMeshObstacle>() : nullptr;
            if (!ob) continue;
            const Vector3 local = piece->GetTransform()->InverseTransformPoint(p) - ob->center;
            const Vector3 half = ob->size * 0.5f - Vector3(0.2f);
            if (std::abs(local.x) < half.x && std::abs(local.z) < half.z && local.y > -half.y && local.y < half.y) ++n;
        }
    }
    return n;
}

}  // namespace

static void BM_SandboxCrowdFrame(benchmark::State& state) {
    Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
    game::Configuration::SetPath(game::Configuration::FindAsset(std::string(FLATFACE_BINARY_DIR) + "/flatface_bench"));
    game::Configuration::Load();
    Harness h;
    Crowd c;
    if (const std::string wrong = SpawnCrowd(h, c); !wrong.empty()) {
        state.SkipWithError(wrong.c_str());
        return;
    }
    h.StepSeconds(1.0f);
    int carved = 0;
    for (const Ref<GameObject>& o : c.pieces)
        if (const NavMeshObstacle* ob = o.Get() ? o->GetComponent<NavMeshObstacle>() : nullptr) carved += ob->IsCarved();
    int insideFrames = 0;
    for (auto _ : state) {
        h.Step();
        state.PauseTiming();
        insideFrames += InsidePieces(c) > 0;
        state.ResumeTiming();
    }
    state.counters["spawn_frame_max_ms"] = c.spawnFrameMaxMs;
    state.counters["spawn_frame_mean_ms"] = c.spawnFrameMeanMs;
    state.counters["pieces_carved"] = carved;
    state.counters["frames_with_a_nextbot_inside_a_piece"] = insideFrames;
}
BENCHMARK(BM_SandboxCrowdFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);
