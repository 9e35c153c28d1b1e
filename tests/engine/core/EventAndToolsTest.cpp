/*
 * Checks the small core helpers that other engine code leans on: events, random numbers, text
 * formatting, the clock and smoothing. Most of it calls them directly and compares results. The
 * clock test builds a Harness and steps whole frames, since fixed steps happen only as frames run.
 * The random tests seed the generator first because its state is shared by all callers.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"

using namespace engine;

TEST(Event, UnsubscribeDuringRaiseIsSafe) {
    Event<int> e;
    e.Raise(1);  // nobody listens: nothing happens
    std::vector<std::string> calls;
    EventToken second = 0;
    EventToken first = e.Subscribe([&](int v) {
        calls.push_back("first" + std::to_string(v));
        // The lambda holds second by reference, so it reads the token assigned below; a copy would
        // still be 0.
        e.Unsubscribe(second);  // removed during the raise: not called afterwards
        e.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    second = e.Subscribe([&](int v) { calls.push_back("second" + std::to_string(v)); });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1"}));
    e.Unsubscribe(first);
    calls.clear();
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late2"}));
    EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(Random, RangesFollowTheGameRules) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5) << "integer ranges exclude the maximum";
        seen.insert(v);
        const float f = Random::Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
    }
    // With 2000 draws over five values, missing one is practically impossible, and the fixed seed
    // makes the result repeatable.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Random::Range(4, 4), 4);
    // An empty or reversed range gives back its minimum.
    EXPECT_EQ(Random::Range(4, 1), 4);
}

TEST(Random, SameSeedSameSequence) {
    Random::InitState(99);
    std::vector<uint32_t> a;
    for (int i = 0; i < 16; ++i) a.push_back(Random::NextUInt());
    Random::InitState(99);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Random::NextUInt(), a[size_t(i)]);
}

TEST(Format, NumberedHoles) {
    EXPECT_EQ(Format("Reward: {0} | {1}", 150, "Gold"), "Reward: 150 | Gold");
    EXPECT_EQ(Format("Maps/Map_{0}", std::string("Hotel")), "Maps/Map_Hotel");
    EXPECT_EQ(Format("{1}{0}{1}", 'a', 'b'), "bab");
    EXPECT_EQ(Format("{{0}} {2}", 1), "{0} {2}") << "escaped braces and missing arguments stay";
}

TEST(Time, FixedStepsFollowScaledTime) {
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    Harness h;
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    h.StepFrames(50, 0.02f);  // one second
    // 50 steps in one second means one fixed step per 0.02 s of game time.
    EXPECT_EQ(c->fixed, 50);
    Time::timeScale = 0.0f;
    h.StepFrames(50, 0.02f);
    EXPECT_EQ(c->fixed, 50) << "no fixed steps while paused";
    EXPECT_NEAR(Time::realtimeSinceStartup, 2.0, 1e-6);
    EXPECT_NEAR(Time::time, 1.0, 1e-6);
    Time::timeScale = 2.0f;
    h.StepFrames(25, 0.02f);
    // 25 frames of 0.02 s at double speed make one more game second, so 50 more steps on top of
    // 50.
    EXPECT_EQ(c->fixed, 100);
}

TEST(Mathf, SmoothDampApproachesWithoutOvershoot) {
    float v = 0, x = 0;
    for (int i = 0; i < 300; ++i) {
        // v carries the speed from one call to the next and must not be reset between them.
        x = Mathf::SmoothDamp(x, 10.0f, v, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10.0f, 0.01f);
    // The short way from 350 to 10 passes through 360, giving +20 and not -340.
    EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20.0f, 1e-4f);
    EXPECT_NEAR(Mathf::InverseLerp(2, 4, 3), 0.5f, 1e-6f);
}
