#include <gtest/gtest.h>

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
