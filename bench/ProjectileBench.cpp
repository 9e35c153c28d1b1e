// Shots in a BigCity match: 200 bullets and 20 rockets kept in flight (each
// one that ends is replaced by a new one fired from the street), measured per
// 0.02 s frame that holds exactly one fixed step: sweeps, impacts, effects,
// blasts and the rest of the match. The same match with no shots is the baseline.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Resources.h"
#include "engine/testing/Harness.h"
#include "game/data/Configuration.h"
#include "game/player/PlayerContent.h"
#include "game/player/weapons/Projectile.h"
#include "game/player/weapons/ProjectileScript.h"
#include "game/shell/DirectMatch.h"
#include "game/shell/Map.h"

using namespace engine;

namespace {

void Prepare() {
    Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
    game::Configuration::SetPath(game::Configuration::FindAsset(std::string(FLATFACE_BINARY_DIR) + "/flatface_bench"));
    game::Configuration::Load();
}

/// Keeps `count` shots of `path` alive, firing new ones from random street points
/// (`high`: above the rooftops, so they fly their whole life).
void TopUp(std::vector<Ref<GameObject>>& shots, size_t count, const char* path, float speed, bool high) {
    std::erase_if(shots, [](const Ref<GameObject>& r) { return !r.Get(); });
    while (shots.size() < count) {
        const Vector3 from(Random::Range(-60.0f, 60.0f), high ? Random::Range(80.0f, 120.0f) : Random::Range(1.0f, 12.0f),
                           Random::Range(-60.0f, 60.0f));
        const float yaw = Random::Range(0.0f, 360.0f), pitch = high ? Random::Range(-5.0f, 0.0f) : Random::Range(-10.0f, 5.0f);
        const Quaternion rotation = Quat::Euler(pitch, yaw, 0);
        GameObject* shot = game::content::Instantiate(path, nullptr, from, rotation);
        if (!shot) return;
        shot->GetComponent<Rigidbody>()->SetVelocity(rotation * Vec3::Forward * speed);
        shots.emplace_back(shot);
    }
}

void RunMatch(benchmark::State& state, size_t bullets, size_t rockets, bool high) {
    Prepare();
    Harness h;
    game::StartDirectMatch(game::MapType::BigCity, game::PlayerType::Human);
    h.StepFrames(10, Time::fixedDeltaTime);
    std::vector<Ref<GameObject>> b, r;
    for (int i = 0; i < 50; ++i) {  // reach a steady state of impacts and effects
        TopUp(b, bullets, "Prefabs/Projectiles/Bullet", 400.0f, high);
        TopUp(r, rockets, "Prefabs/Projectiles/Rocket", 60.0f, high);
        h.Step(Time::fixedDeltaTime);
    }
    for (auto _ : state) {
        TopUp(b, bullets, "Prefabs/Projectiles/Bullet", 400.0f, high);
        TopUp(r, rockets, "Prefabs/Projectiles/Rocket", 60.0f, high);
        h.Step(Time::fixedDeltaTime);
    }
    state.counters["shots"] = double(b.size() + r.size());
}

}  // namespace

static void BM_FixedStepBigCityNoShots(benchmark::State& state) { RunMatch(state, 0, 0, false); }
BENCHMARK(BM_FixedStepBigCityNoShots)->Unit(benchmark::kMicrosecond);

// Over the rooftops: every shot flies (the sweeps and the bodies in flight).
static void BM_FixedStep200Bullets20RocketsInFlight(benchmark::State& state) { RunMatch(state, 200, 20, true); }
BENCHMARK(BM_FixedStep200Bullets20RocketsInFlight)->Unit(benchmark::kMicrosecond);

// In the streets: shots end on walls within a few steps and are replaced at once, so this
// is also thousands of impacts, explosions and blasts a second (effects are capped).
static void BM_FixedStep200Bullets20RocketsHitting(benchmark::State& state) { RunMatch(state, 200, 20, false); }
BENCHMARK(BM_FixedStep200Bullets20RocketsHitting)->Unit(benchmark::kMicrosecond);
