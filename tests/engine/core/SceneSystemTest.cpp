#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"

using namespace engine;

namespace {
std::vector<int> g_ran;
template <int N>
struct Late : SceneSystem {
    void Animate(float, float) override { g_ran.push_back(N); }
};
// Brings in many new systems from inside its own phase, as a callback using a
// module for the first time does.
struct Spawner : SceneSystem {
    Scene* scene = nullptr;
    void Animate(float, float) override {
        scene->System<Late<1>>();
        scene->System<Late<2>>();
        scene->System<Late<3>>();
        scene->System<Late<4>>();
        scene->System<Late<5>>();
    }
};
}  // namespace

TEST(SceneSystems, CreatedWhileSystemsRunJoinFromTheNextPhase) {
    Harness h;
    g_ran.clear();
    h.GetScene().System<Spawner>().scene = &h.GetScene();
    h.Step();
    EXPECT_TRUE(g_ran.empty()) << "systems made during Animate start with the next phase";
    h.Step();
    EXPECT_EQ(g_ran, (std::vector<int>{1, 2, 3, 4, 5}));
}

namespace {
// Writes one line per phase of the frame, from a system (every SceneSystem
// hook) and a component (its hooks and two routines), so the order of the
// frame is pinned as one trace.
std::vector<std::string> g_phases;
struct PhaseSystem : SceneSystem {
    void PollEvents() override { g_phases.push_back("events"); }
    void FixedStep(float) override { g_phases.push_back("physics step"); }
    void AfterUpdate() override { g_phases.push_back("after update"); }
    void Animate(float, float) override { g_phases.push_back("animate"); }
    void Render() override { g_phases.push_back("render"); }
    void EndFrame() override { g_phases.push_back("end frame"); }
    void OnObjectDestroying(GameObject&) override { g_phases.push_back("destroy"); }
};
struct PhaseComponent : Component {
    void FixedUpdate() override { g_phases.push_back("FixedUpdate"); }
    void Update() override { g_phases.push_back("Update"); }
    void LateUpdate() override { g_phases.push_back("LateUpdate"); }
    Routine Waits() {
        co_await NextFrame();
        g_phases.push_back("routine next frame");
        co_await EndOfFrame();
        g_phases.push_back("routine end of frame");
    }
};
}  // namespace

TEST(SceneSystems, OneFrameRunsItsPhasesInTheDocumentedOrder) {
    Harness h;
    h.GetScene().System<PhaseSystem>();
    auto* c = GameObject::Create("phases")->AddComponent<PhaseComponent>();
    GameObject* doomed = GameObject::Create("doomed");
    h.Step(0.02f);  // Start runs; one fixed step
    c->StartRoutine(c->Waits());
    Destroy(doomed);
    g_phases.clear();
    h.Step(0.02f);
    EXPECT_EQ(g_phases, (std::vector<std::string>{
                            "events", "FixedUpdate", "physics step", "Update", "routine next frame",
                            "after update", "animate", "LateUpdate", "render", "routine end of frame",
                            "destroy", "end frame"}));
}
