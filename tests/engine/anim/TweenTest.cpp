/*
 * Checks tweens, easing functions, animation curves and frame timers against values worked out by
 * hand. A tween test creates a Harness first, starts tweens, steps the engine by known amounts of
 * time and then reads what the setters wrote. Tweens run inside the engine and are reached through
 * a TweenHandle, which can still be asked about a tween that has ended. The curve and timer tests
 * call the evaluators directly and need no Harness.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

#include "engine/testing/Harness.h"
#include "engine/anim/Animation.h"
#include "engine/core/Core.h"

using namespace engine;

namespace {
// Both lambdas capture this, so a Box must stay at its address while its tween runs; a copy would
// not receive the tweened value.
struct Box {
    float value = 0.0f;
    TweenHandle To(float end, float duration) {
        return Tween::To<float>([this] { return value; }, [this](const float& v) { value = v; }, end, duration);
    }
};
}  // namespace

TEST(Ease, CurvesStartAtZeroEndAtOne) {
    const Ease all[] = {Ease::Linear,    Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic,
                        Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,    Ease::OutSine,      Ease::InOutSine,
                        Ease::InBack,    Ease::OutBack,   Ease::InOutBack,  Ease::InElastic,    Ease::OutElastic,
                        Ease::InOutElastic};
    for (Ease e : all) {
        EXPECT_NEAR(Easing::Evaluate(e, 0.0f), 0.0f, 1e-5f) << int(e);
        EXPECT_NEAR(Easing::Evaluate(e, 1.0f), 1.0f, 1e-5f) << int(e);
    }
    struct Mid { Ease e; float t, v; };
    // Worked from the formulas: in-out-quad is 2 * t * t in its first half, so 0.25 gives 0.125;
    // out-sine is sin(t * pi / 2), so 1/3 gives sin(30 degrees) = 0.5.
    const Mid mids[] = {{Ease::InQuad, 0.5f, 0.25f},  {Ease::OutQuad, 0.5f, 0.75f}, {Ease::InOutQuad, 0.25f, 0.125f},
                        {Ease::InCubic, 0.5f, 0.125f}, {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InOutSine, 0.5f, 0.5f},
                        {Ease::OutSine, 1.0f / 3.0f, 0.5f}};
    for (const Mid& m : mids) EXPECT_NEAR(Easing::Evaluate(m.e, m.t), m.v, 1e-5f) << int(m.e);
    // Back and elastic curves leave the range 0 to 1, so clamping the result of Evaluate would
    // break them.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f), 0.0f) << "back pulls away first";
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.0f) << "and overshoots on the way out";
    EXPECT_GT(Easing::Evaluate(Ease::OutElastic, 0.15f), 1.0f);
}

TEST(Tween, DefaultEaseDelayAndStartValue) {
    Harness h;
    Box box;
    TweenHandle t = box.To(10.0f, 1.0f).SetDelay(0.5f);
    EXPECT_TRUE(t.IsActive());
    h.StepSeconds(0.25f, 0.05f);
    box.value = 2.0f;  // moved during the delay: the tween starts from here
    // 1 s in total less the 0.5 s delay is half time, where out-quad gives 1 - 0.5 * 0.5 = 0.75
    // and the value is 2 + 8 * 0.75 = 8.
    h.StepSeconds(0.75f, 0.05f);
    EXPECT_NEAR(box.value, 2.0f + 8.0f * 0.75f, 1e-3f) << "out-quad by default: 75 % of the way at half time";
    h.StepSeconds(0.6f, 0.05f);
    EXPECT_FLOAT_EQ(box.value, 10.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, LoopsRestartAndYoyo) {
    Harness h;
    auto* o = GameObject::Create("pulse");
    int completed = 0;
    // Scale goes from 1 to 2 in 0.5 s, so 0.15 s is 30 % of a pass: 1.3 going out, 1.7 coming
    // back. All four passes take 2 s, and OnComplete runs once for the lot.
    TweenHandle pulse = Tween::DOScale(o->GetTransform(), 2.0f, 0.5f)
                            .SetEase(Ease::Linear)
                            .SetLoops(4, LoopType::Yoyo)
                            .OnComplete([&] { ++completed; });
    // Sampled off the middle of each pass, where going out and coming back differ.
    h.StepFrames(3, 0.05f);  // 0.15 s into the first pass
    EXPECT_NEAR(o->GetTransform()->LocalScale().x, 1.3f, 1e-3f);
    h.StepFrames(10, 0.05f);  // 0.15 s into the second pass
    EXPECT_NEAR(o->GetTransform()->LocalScale().x, 1.7f, 1e-3f) << "on its way back";
    h.StepFrames(10, 0.05f);  // 0.15 s into the third pass
    EXPECT_NEAR(o->GetTransform()->LocalScale().x, 1.3f, 1e-3f) << "out again";
    h.StepSeconds(1.5f, 0.05f);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_EQ(o->GetTransform()->LocalScale(), Vector3(1.0f)) << "an even yoyo returns to its start";
    EXPECT_EQ(completed, 1);

    Box box;
    box.To(1.0f, 0.2f).SetEase(Ease::Linear).SetLoops(2, LoopType::Restart);
    // One full pass plus half of the next. A yoyo would also read 0.5 here; the final value of 1
    // tells the two apart, since two yoyo passes would end at 0.
    h.StepSeconds(0.3f, 0.05f);
    EXPECT_NEAR(box.value, 0.5f, 1e-3f) << "the second pass starts over";
    h.StepSeconds(0.2f, 0.05f);
    EXPECT_FLOAT_EQ(box.value, 1.0f);

    Box forever;
    TweenHandle f = forever.To(1.0f, 0.1f).SetLoops(-1, LoopType::Yoyo);
    h.StepSeconds(5.0f, 0.05f);
    EXPECT_TRUE(f.IsActive());
    // Kill(true) jumps to the end value, whichever way the yoyo was heading.
    f.Kill(true);
    EXPECT_FLOAT_EQ(forever.value, 1.0f);
}

TEST(Tween, UnscaledRunsWhileTimeIsStopped) {
    Harness h;
    Box scaled, unscaled;
    scaled.To(1.0f, 0.5f);
    unscaled.To(1.0f, 0.5f).SetUpdate(true);
    Time::timeScale = 0.0f;
    h.StepSeconds(0.6f, 0.05f);
    Time::timeScale = 1.0f;
    EXPECT_EQ(scaled.value, 0.0f) << "a scaled tween waits while timeScale is 0";
    EXPECT_FLOAT_EQ(unscaled.value, 1.0f);
}

TEST(Tween, DiesWithItsOwner) {
    Harness h;
    auto* o = GameObject::Create("bar");
    int setterCalls = 0;
    float fill = 0.0f;
    TweenHandle t = Tween::To<float>([&] { return fill; },
                                     [&](const float& v) {
                                         ++setterCalls;
                                         fill = v;
                                     },
                                     1.0f, 1.0f)
                        .SetLink(o);
    TweenHandle move = Tween::DOMove(o->GetTransform(), {0, 5, 0}, 1.0f);  // helpers link themselves
    h.Step();
    EXPECT_GT(setterCalls, 0);
    Destroy(o);
    h.Step();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(move.IsActive());
    const int calls = setterCalls;
    h.StepSeconds(1.0f);
    EXPECT_EQ(setterCalls, calls) << "nothing is set after the owner is gone";
}

TEST(Tween, KillCompleteAndStaleHandles) {
    Harness h;
    Box a, b;
    int completes = 0;
    TweenHandle first = a.To(4.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    h.StepSeconds(0.5f, 0.05f);
    first.Kill();
    EXPECT_NEAR(a.value, 2.0f, 1e-3f) << "a plain kill leaves the value where it is";
    EXPECT_EQ(completes, 0);
    // If the stale handle matched this tween, the Kill(true) below would finish it early and run
    // its callback.
    TweenHandle second = b.To(3.0f, 1.0f).OnComplete([&] { ++completes; });
    EXPECT_FALSE(first.IsActive()) << "the old handle does not see the tween reusing its slot";
    first.Kill(true);
    EXPECT_TRUE(second.IsActive());
    second.Kill(true);
    EXPECT_FLOAT_EQ(b.value, 3.0f);
    EXPECT_EQ(completes, 1);

    // Chained tweens started from a completion callback run on later frames.
    Box c;
    // Out and back take 0.2 s; the extra 0.1 s leaves room for the chained tween to start on a
    // later frame.
    c.To(1.0f, 0.1f).OnComplete([&] { c.To(0.0f, 0.1f).SetEase(Ease::Linear); });
    h.StepSeconds(0.3f, 0.05f);
    EXPECT_FLOAT_EQ(c.value, 0.0f);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST(Tween, RotationColourAndFade) {
    Harness h;
    auto* o = GameObject::Create("hand");
    o->GetTransform()->SetLocalEulerAngles({0, 0, 35});
    Tween::DOLocalRotate(o->GetTransform(), {15, 15, 35}, 0.1f);
    Color tint = Color::White();
    Tween::DOColor([&] { return tint; }, [&](const Color& c) { tint = c; }, Color::Red(), 0.1f);
    Color label{0.2f, 0.4f, 0.6f, 1.0f};
    Tween::DOFade([&] { return label; }, [&](const Color& c) { label = c; }, 0.0f, 0.1f);
    h.StepSeconds(0.2f);
    EXPECT_LT(Quat::Angle(o->GetTransform()->LocalRotation(), Quat::Euler(15, 15, 35)), 0.01f);
    EXPECT_EQ(tint, Color::Red());
    EXPECT_EQ(label, (Color{0.2f, 0.4f, 0.6f, 0.0f})) << "a fade moves alpha only";
}

TEST(AnimationCurve, HermiteKeysClampedAtTheEnds) {
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 1);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Keys hold time, value, in slope and out slope. Halfway, both values are 0 and the slopes
    // contribute 0.125 * 4 + 0.125 * 4 = 1.
    const AnimationCurve hill({{0, 0, 0, 4}, {1, 0, -4, 0}});  // leaves at slope 4, lands at slope -4
    // An infinite out slope holds the value 1 right up to the next key, where it jumps to 5.
    const AnimationCurve step({{0, 1, 0, INFINITY}, {1, 5, 0, 0}});
    struct Case { const AnimationCurve* c; float t, v; };
    // With flat ends the ease is 3t^2 - 2t^3, so 0.25 gives 0.1875 - 0.03125 = 0.15625. Times
    // outside the keys take the nearest end's value.
    const Case cases[] = {
        {&line, -1, 0},     {&line, 1, 0.5f},     {&line, 3, 1},   {&ease, 0.5f, 0.5f},  {&ease, 0.25f, 0.15625f},
        {&hill, 0.5f, 1.0f}, {&step, 0.99f, 1.0f}, {&step, 1, 5},  {&ease, 2, 1},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.c->Evaluate(c.t), c.v, 1e-5f) << c.t;
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    EXPECT_EQ(line.Length(), 2);

    const auto parsed = AnimationCurve::FromJson(nlohmann::json::parse(R"([[1, 2], {"time": 0, "value": 1}])"));
    EXPECT_EQ(parsed.Keys().front().time, 0.0f) << "keys sorted by time";
    EXPECT_NEAR(parsed.Evaluate(0.5f), 1.5f, 1e-5f);
    // Text as a key value and an object in place of the key array both give an empty curve, not an
    // exception.
    Log::SetQuiet(true);
    EXPECT_TRUE(AnimationCurve::FromJson(nlohmann::json::parse(R"([[0, "x"]])")).Empty());
    EXPECT_TRUE(AnimationCurve::FromJson(nlohmann::json::parse(R"({"a": 1})")).Empty());
}

TEST(FrameTimer, FrameFromTimeAndRate) {
    struct Case { float time; int count; float rate; bool loop; int frame; };
    // The frame is time * rate rounded down: 0.45 s at 10 per second is 4, which wraps to 0 in a
    // loop of four and stops at 3 otherwise. A zero rate or count gives frame 0.
    const Case cases[] = {
        {0.0f, 4, 10, true, 0}, {0.25f, 4, 10, true, 2}, {0.45f, 4, 10, true, 0}, {0.45f, 4, 10, false, 3},
        {9.0f, 1, 10, true, 0}, {0.5f, 4, 0, true, 0},   {0.5f, 0, 10, true, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FrameTimer::FrameAt(c.time, c.count, c.rate, c.loop), c.frame) << c.time;
    FrameTimer face{3, 6.0f, false};
    // 0.4 * 6 = 2.4 is already the last frame, but the timer finishes only when that frame has had
    // its full time, at 3 / 6 = 0.5 s.
    face.Advance(0.4f);
    EXPECT_EQ(face.Frame(), 2);
    EXPECT_FALSE(face.Finished());
    face.Advance(0.2f);
    EXPECT_TRUE(face.Finished());
}
