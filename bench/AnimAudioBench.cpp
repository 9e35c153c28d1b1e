/*
 * Measures the frame cost of animators, tweens and 3D audio sources, and the cost of bare curve
 * evaluation. The first three benchmarks fill a Harness scene before the timed loop, so the loop
 * holds only the per-frame input changes and h.Step(). The curve benchmark needs no scene. The
 * audio benchmark also changes the output mode, which belongs to AudioSystem and not to its
 * Harness, so it puts the mode back at the end.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/testing/Harness.h"
#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"

using namespace engine;

namespace {
// Movement crosses 0.1 in both directions, so the base layer keeps cross-fading between Idle and
// Walk. The overlay enters its Fire state from any state by trigger and leaves it by exit time,
// without a condition.
const char* kArms = R"({
  "parameters": [{"name": "Movement"}, {"name": "Aim", "type": "Bool"}, {"name": "Fire", "type": "Trigger"}],
  "layers": [
    {"name": "Base", "states": [{"name": "Idle", "loop": true, "events": [{"name": "OnStep", "time": 0.5}]},
                                {"name": "Walk", "loop": true, "duration": 0.8}],
     "transitions": [{"from": "Idle", "to": "Walk", "duration": 0.2, "conditions": [{"parameter": "Movement", "mode": "Greater", "threshold": 0.1}]},
                     {"from": "Walk", "to": "Idle", "duration": 0.2, "conditions": [{"parameter": "Movement", "mode": "Less", "threshold": 0.1}]}]},
    {"name": "Layer Overlay", "weight": 1, "states": [{"name": "Empty", "loop": true}, {"name": "Fire", "duration": 0.2}],
     "transitions": [{"from": "Any", "to": "Fire", "duration": 0.05, "conditions": [{"parameter": "Fire"}]},
                     {"from": "Fire", "to": "Empty", "hasExitTime": true, "duration": 0.05}]},
    {"name": "Layer Actions", "states": [{"name": "None", "loop": true}]}
  ]})";
}  // namespace

// 200 three-layer animators with damped parameters, triggers and events: one frame.
static void BM_Animators200(benchmark::State& state) {
    Harness h;
    auto controller = AnimatorController::FromJson(kArms, "arms");
    std::vector<Animator*> animators;
    int steps = 0;
    for (int i = 0; i < 200; ++i) {
        auto* a = GameObject::Create("a")->AddComponent<Animator>();
        a->SetController(controller);
        a->OnEvent("OnStep", [&](const AnimationEvent&) { ++steps; });
        animators.push_back(a);
    }
    // Hashing the names once keeps string work out of the timed loop.
    const int movement = Animator::StringToHash("Movement"), fire = Animator::StringToHash("Fire");
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < animators.size(); ++i) {
            // The integer division flips the target every 30 frames, and adding i puts neighbours
            // in opposite phase: at frame 30 animator 0 heads for 1 while animator 1 heads for 0.
            animators[i]->SetFloat(movement, (frame / 30 + int(i)) % 2 ? 1.0f : 0.0f, 0.15f, 1.0f / 60.0f);
            // The offset by i spreads the triggers evenly: exactly ten of the 200 animators fire
            // on each frame.
            if ((frame + int(i)) % 20 == 0) animators[i]->SetTrigger(fire);
        }
        h.Step();
    }
    benchmark::DoNotOptimize(steps);
}
BENCHMARK(BM_Animators200);

// 2,000 running tweens (positions and floats, some yoyo loops): one frame.
static void BM_Tweens2000(benchmark::State& state) {
    Harness h;
    std::vector<float> values(1000);
    for (int i = 0; i < 1000; ++i) {
        // The huge duration keeps this move from finishing while frames are measured.
        Tween::DOMove(GameObject::Create("t")->GetTransform(), {1, 2, 3}, 1e6f);
        // The lambdas hold a reference to values, which must keep its size while the tweens run.
        // Loop count -1 repeats without end, so the number of live tweens stays constant.
        Tween::To([&values, i] { return values[size_t(i)]; }, [&values, i](const float& v) { values[size_t(i)] = v; },
                  1.0f, 0.5f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutSine);
    }
    for (auto _ : state) h.Step();
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_Tweens2000);

// 64 playing 3D sources with one-shots, with the device (null driver) or silent: one frame.
static void BM_AudioSources64(benchmark::State& state) {
    // The mode is chosen before the Harness exists, and the inner block destroys the Harness
    // before the mode is restored.
    AudioSystem::SetOutputMode(state.range(0) ? AudioOutput::Auto : AudioOutput::Silent);
    {
        Harness h;
        // One second of mono sound at 8000 Hz; a step of 0.1 radians per sample gives a tone of
        // about 127 Hz.
        std::vector<float> tone(8000);
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = std::sin(float(i) * 0.1f);
        auto clip = AudioClip::CreateFromFloats("tone", tone, 1, 8000);
        GameObject::Create("camera")->AddComponent<AudioListener>();
        std::vector<AudioSource*> sources;
        for (int i = 0; i < 64; ++i) {
            auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
            s->clip = clip;
            s->loop = true;
            s->spatialBlend = 1.0f;
            s->GetTransform()->SetPosition({float(i), 0, 5});
            s->Play();
            sources.push_back(s);
        }
        int frame = 0;
        for (auto _ : state) {
            // One source moves per frame, in turn. Every tenth frame the source being moved also
            // plays a one-shot over its loop.
            sources[size_t(frame % 64)]->GetTransform()->Translate({0.1f, 0, 0});
            if (frame % 10 == 0) sources[size_t(frame % 64)]->PlayOneShot(clip, 0.5f);
            ++frame;
            h.Step();
        }
    }
    AudioSystem::SetOutputMode(AudioOutput::Auto);
}
BENCHMARK(BM_AudioSources64)->Arg(0)->Arg(1);

// Twelve curve evaluations, as one weapon motion does per frame.
static void BM_CurveEvaluate12(benchmark::State& state) {
    AnimationCurve curve({{0, 0, 0, 2}, {0.3f, 0.5f, 1, 1}, {0.7f, 0.8f, 0, 0}, {1, 0, -3, 0}});
    float t = 0, sum = 0;
    for (auto _ : state) {
        // The twelve samples span 0.77, so late in each sweep some fall past the last key at 1.
        for (int i = 0; i < 12; ++i) sum += curve.Evaluate(t + float(i) * 0.07f);
        t = t > 1 ? 0 : t + 0.001f;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_CurveEvaluate12);
