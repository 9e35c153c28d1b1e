// The motion applier and the damped spring.
#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"
#include "game/player/rig/Motions.h"

namespace {
using namespace engine;
using namespace game;

/// A motion with fixed offsets.
struct ConstantMotion : Motion {
    Vector3 location{0}, euler{0};
    int ticks = 0;
    // Counts the applier's calls, so a test can tell that a motion is ticked once per frame.
    void Tick() override { ++ticks; }
    Vector3 GetLocation() override { return location; }
    Vector3 GetEulerAngles() override { return euler; }
};

// Per frame the motions weighted by alpha give (0, 0, 1) × 0.5 + (1, 0, 0) × 0.5 = (0.5, 0, 0.5)
// and yaw 10 × 0.5 = 5. Override replaces the start position with that sum, however many frames
// pass. Add piles it up: after three frames x is 1 + 1.5 = 2.5, z is 1.5 and yaw is 15.
TEST(Motion, ApplierOverridesOrAddsEveryFrame) {
    struct Case { ApplyMode mode; Vector3 expected; float yaw; };
    for (Case c : {Case{ApplyMode::Override, {0.5f, 0, 0.5f}, 5}, Case{ApplyMode::Add, {2.5f, 0, 1.5f}, 15}}) {
        Harness h;
        GameObject* o = GameObject::Create("holder");
        o->GetTransform()->SetLocalPosition({1, 0, 0});
        auto* applier = o->AddComponent<MotionApplier>();
        applier->applyMode = c.mode;
        auto* a = o->AddComponent<ConstantMotion>();
        a->location = {0, 0, 1};
        a->euler = {0, 10, 0};
        a->alpha = 0.5f;
        auto* b = o->AddComponent<ConstantMotion>();
        b->location = {1, 0, 0};
        b->alpha = 0.5f;
        applier->Subscribe(a);
        applier->Subscribe(b);
        h.StepFrames(3);
        EXPECT_EQ(a->ticks, 3);
        const Vector3 p = o->GetTransform()->LocalPosition();
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
        EXPECT_NEAR(o->GetTransform()->LocalEulerAngles().y, c.yaw, 1e-3f);
    }
}

TEST(Motion, DampedSpringSettlesOnItsTarget) {
    DampedSpring spring;
    spring.SetTarget({1, -2, 3});
    const SpringSettings settings{15, 150, 1, 1};
    Vector3 v(0);
    // 120 steps of 1/60 s give the spring two seconds to come to rest on all three axes.
    for (int i = 0; i < 120; ++i) v = spring.Evaluate(settings, 1.0f / 60.0f);
    EXPECT_NEAR(v.x, 1, 1e-3f);
    EXPECT_NEAR(v.y, -2, 1e-3f);
    EXPECT_NEAR(v.z, 3, 1e-3f);
    // A long frame does not blow up.
    spring.SetTarget(Vector3(0));
    v = spring.Evaluate({5, 2000, 1, 3}, 0.5f);
    EXPECT_TRUE(Vec3::IsFinite(v));
    // The spring starts about 3.74 from its new target, the length of (1, -2, 3). The limit of 5
    // leaves room for some overshoot, but not for a result that grows with the half-second step.
    EXPECT_LT(glm::length(v), 5.0f);
}

}  // namespace
