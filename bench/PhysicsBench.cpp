#include <benchmark/benchmark.h>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {
/// Walks in a circle with gravity, as an agent would each frame.
struct Walker : Component {
    float phase = 0;
    void Update() override {
        auto* cc = GetComponent<CharacterController>();
        phase += Time::deltaTime;
        const Vector3 v(std::cos(phase) * 3.0f, -2.0f, std::sin(phase) * 3.0f);
        cc->Move(v * Time::deltaTime);
    }
};

/// A walled 60 m yard with 300 boxes and spheres raining onto it and 40 controllers walking about.
void BuildYard(int bodies = 300, int controllers = 40) {
    auto box = [](const Vector3& p, const Vector3& size) {
        GameObject* o = GameObject::Create("wall");
        o->GetTransform()->SetPosition(p);
        o->AddComponent<BoxCollider>()->SetSize(size);
    };
    box({0, -0.5f, 0}, {60, 1, 60});
    box({0, 1, 30}, {60, 2, 1});
    box({0, 1, -30}, {60, 2, 1});
    box({30, 1, 0}, {1, 2, 60});
    box({-30, 1, 0}, {1, 2, 60});
    Random::InitState(7);
    for (int i = 0; i < bodies; ++i) {
        GameObject* o = GameObject::Create("body");
        o->GetTransform()->SetPosition({Random::Range(-25.0f, 25.0f), Random::Range(1.0f, 15.0f), Random::Range(-25.0f, 25.0f)});
        o->AddComponent<Rigidbody>();
        if (i % 2) o->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
        else o->AddComponent<SphereCollider>()->SetRadius(0.4f);
    }
    for (int i = 0; i < controllers; ++i) {
        GameObject* o = GameObject::Create("agent");
        o->GetTransform()->SetPosition({-24.0f + 1.2f * float(i), 0.1f, -20.0f + 0.9f * float(i % 7)});
        auto* cc = o->AddComponent<CharacterController>();
        cc->SetCenter({0, 1, 0});
        o->AddComponent<Walker>()->phase = float(i);
    }
}
}  // namespace

// One 0.02 s frame with exactly one fixed step: Walker updates (40 controller
// moves) and the physics step of 300 dynamic bodies. Reported per fixed step.
static void BM_PhysicsStep300Bodies40Controllers(benchmark::State& state) {
    Harness h;
    BuildYard();
    h.StepFrames(100, 0.02f);  // let the rain settle into a live pile
    for (auto _ : state) h.Step(0.02f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep300Bodies40Controllers)->Unit(benchmark::kMicrosecond);

// The two halves of the above: bodies alone, controllers alone.
static void BM_PhysicsStep300BodiesOnly(benchmark::State& state) {
    Harness h;
    BuildYard(300, 0);
    h.StepFrames(100, 0.02f);
    for (auto _ : state) h.Step(0.02f);
}
BENCHMARK(BM_PhysicsStep300BodiesOnly)->Unit(benchmark::kMicrosecond);

static void BM_Physics40ControllersOnly(benchmark::State& state) {
    Harness h;
    BuildYard(0, 40);
    h.StepFrames(100, 0.02f);
    for (auto _ : state) h.Step(0.02f);
}
BENCHMARK(BM_Physics40ControllersOnly)->Unit(benchmark::kMicrosecond);

// The same world while everything is still falling and colliding (the costly phase).
static void BM_PhysicsStepWhileRaining(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto h = std::make_unique<Harness>();
        BuildYard();
        state.ResumeTiming();
        for (int i = 0; i < 50; ++i) h->Step(0.02f);
        state.PauseTiming();
        h.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_PhysicsStepWhileRaining)->Unit(benchmark::kMillisecond);

// 1,000 ray casts into that world (agents' sight checks).
static void BM_PhysicsThousandRaycasts(benchmark::State& state) {
    Harness h;
    BuildYard();
    h.StepFrames(100, 0.02f);
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < 1000; ++i) {
            const float a = float(i) * 0.37f;
            hits += Physics::Raycast({0, 1, 0}, {std::cos(a), -0.05f, std::sin(a)}, 40.0f);
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_PhysicsThousandRaycasts)->Unit(benchmark::kMicrosecond);
