/*
 * Drives animators built from JSON controllers and checks what they report: states, parameters,
 * events, weights and log lines. MakeAnimator builds one in the scene, which the Harness advances
 * with Step and StepSeconds, while Tick advances a single animator by hand. Recorder writes
 * behaviour calls to a global list and LogCapture collects log lines, so a test clears the list or
 * opens a capture just before the part it counts. Expected values follow from the state lengths
 * and event times in the JSON.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "engine/anim/Animation.h"
#include "engine/core/Core.h"

using namespace engine;

namespace {
// Event times are fractions of the state: OnHit at 0.5 of a 0.5 s Attack fires after 0.25 s. The
// second and third layers name no default state, and the tests rely on their first state being
// current. The overlay starts with weight 0 and overrides; the additive layer starts at 1.
const char* kWeapon = R"({
  "parameters": [
    {"name": "Attack", "type": "Trigger"},
    {"name": "Rate", "type": "Float", "default": 1},
    {"name": "WeaponType", "type": "Int", "default": -1},
    {"name": "Aim", "type": "Bool"}
  ],
  "layers": [
    {"name": "Base", "defaultState": "Idle",
     "states": [
       {"name": "Idle", "duration": 1, "loop": true, "tag": "Calm"},
       {"name": "Attack", "duration": 0.5, "events": [{"name": "OnHit", "time": 0.5, "int": 30}]},
       {"name": "Reload", "duration": 1, "loop": true, "speedParameter": "Rate",
        "events": [{"name": "OnAmmunitionFill", "time": 0.5, "int": 7, "string": "mag"}],
        "behaviours": [{"name": "Recorder", "label": "reload"}]}
     ],
     "transitions": [
       {"from": "Any", "to": "Attack", "conditions": [{"parameter": "Attack"}]},
       {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.1}
     ]},
    {"name": "Layer Overlay", "weight": 0,
     "states": [{"name": "Empty", "loop": true}, {"name": "Fire", "duration": 0.2}]},
    {"name": "Layer Additive", "weight": 1, "blending": "Additive", "states": [{"name": "Breathe", "loop": true}]}
  ]
})";

std::vector<std::string> g_behaviourCalls;

struct Recorder : StateMachineBehaviour {
    std::string label = "?";
    void Configure(const nlohmann::json& args) override { label = args.value("label", "?"); }
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override {
        g_behaviourCalls.push_back(label + ".enter@" + std::to_string(int(s.normalizedTime * 100)));
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { g_behaviourCalls.push_back(label + ".update"); }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { g_behaviourCalls.push_back(label + ".exit"); }
};

// Collects log lines for as long as it lives. The listener holds `this`, so the destructor must
// put the previous one back before the object goes. A capture opened in a loop body starts empty
// on each pass.
struct LogCapture {
    std::vector<std::string> lines;
    Log::Listener previous;
    LogCapture() {
        previous = Log::SetListener([this](Log::Level, std::string_view l) { lines.emplace_back(l); });
        Log::SetQuiet(true);
    }
    ~LogCapture() { Log::SetListener(previous); }
};

// The behaviour is registered before the JSON is read, so that the name "Recorder" is known when
// the controller is built.
Animator* MakeAnimator(const char* json = kWeapon) {
    StateMachineBehaviour::Register<Recorder>("Recorder");
    auto* a = GameObject::Create("arms")->AddComponent<Animator>();
    a->SetController(AnimatorController::FromJson(json, "weapon"));
    return a;
}

constexpr float kFrame = 1.0f / 60.0f;
}  // namespace

TEST(Animator, TriggerTransitionFiresOnceAndIsConsumed) {
    Harness h;
    Animator* a = MakeAnimator();
    int hits = 0;
    a->OnEvent("OnHit", [&](const AnimationEvent& e) {
        ++hits;
        EXPECT_EQ(e.intParameter, 30);
    });
    h.Step();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("Calm"));

    a->SetTrigger("Attack");
    EXPECT_TRUE(a->GetBool("Attack"));
    h.Step();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    EXPECT_FALSE(a->GetBool("Attack")) << "the transition used the trigger up";
    // Attack lasts 0.5 s, exits at its end and blends for 0.1, so 1 s is enough to be back in
    // Idle. A trigger still set would have led into Attack again.
    h.StepSeconds(1.0f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "exit time brings it back, and no second attack";
    EXPECT_EQ(hits, 1);

    a->SetTrigger("Attack");
    a->ResetTrigger("Attack");
    h.Step();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "a reset trigger does nothing";
}

TEST(Animator, EventFiresOncePerPassAlsoAfterACrossFade) {
    Harness h;
    Animator* a = MakeAnimator();
    std::vector<int> fills;
    a->OnEvent("OnAmmunitionFill", [&](const AnimationEvent& e) {
        fills.push_back(e.intParameter);
        EXPECT_EQ(e.stringParameter, "mag");
        EXPECT_TRUE(e.state.IsName("Reload"));
    });
    a->Play("Reload", 0, 0.0f);
    // The event lies at 0.5, 1.5 and 2.5 s of the 1 s loop, clear of both ends of the 3 s run, so
    // rounding of the frame times cannot change the count.
    h.StepSeconds(3.0f, kFrame);
    EXPECT_EQ(fills, (std::vector<int>{7, 7, 7})) << "three passes of a looping state, one event each";

    fills.clear();
    a->Play("Idle", 0, 0.0f);
    a->CrossFade("Reload", 0.2f, 0, 0.0f);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Reload"));
    // 0.9 s covers the 0.2 s blend and the event at 0.5, and ends before the one at 1.5.
    h.StepSeconds(0.9f, kFrame);
    EXPECT_EQ(fills.size(), 1u) << "a state entered with a cross-fade fires its events";
    EXPECT_FALSE(a->IsInTransition(0));

    fills.clear();
    a->Play("Idle", 0, 0.0f);
    a->CrossFade("Reload", 0.2f, 0, 0.6f);  // enters past the event
    // Reload runs from 0.6 to 0.9 here, then on to 1.6, which crosses the event at 1.5.
    h.StepSeconds(0.3f, kFrame);
    EXPECT_TRUE(fills.empty());
    h.StepSeconds(0.7f, kFrame);
    EXPECT_EQ(fills.size(), 1u) << "the next pass fires it";

    fills.clear();
    a->Play("Reload", 0, 0.0f);
    a->Tick(2.4f);  // one long step crosses two event times
    EXPECT_EQ(fills.size(), 2u);
}

TEST(Animator, EventReceiversAndOwnedHandlers) {
    Harness h;
    // Hears the events of an animator on the same object without subscribing. `owner` has this
    // type too, but serves to end the life of its OnEvent handler.
    struct Receiver : Component, IAnimationEventReceiver {
        std::vector<std::string> names;
        void OnAnimationEvent(const AnimationEvent& e) override { names.emplace_back(e.name); }
    };
    Animator* a = MakeAnimator();
    auto* receiver = a->GetGameObject()->AddComponent<Receiver>();
    auto* owner = a->GetGameObject()->AddComponent<Receiver>();
    int owned = 0;
    a->OnEvent("OnHit", owner, [&](const AnimationEvent&) { ++owned; });
    a->Play("Attack", 0, 0.0f);
    // OnHit comes at 0.25 s and Attack ends at 0.5 s, so 0.4 s holds exactly one event.
    h.StepSeconds(0.4f);
    EXPECT_EQ(receiver->names, (std::vector<std::string>{"OnHit"}));
    EXPECT_EQ(owned, 1);

    Destroy(owner);
    // The step lets the destruction take effect before Attack is started over. Play with time 0
    // restarts it even if it is still current.
    h.Step();
    a->Play("Attack", 0, 0.0f);
    h.StepSeconds(0.4f);
    EXPECT_EQ(owned, 1) << "a handler dies with its owner";
    EXPECT_EQ(receiver->names.size(), 2u);
}

TEST(Animator, DampedFloatFollowsACriticallyDampedSpring) {
    Harness h;
    const char* json = R"({"parameters": [{"name": "Movement"}], "layers": [{"name": "Base", "states": [{"name": "S"}]}]})";
    Animator* a = MakeAnimator(json);
    const float dampTime = 0.15f;
    // x(t) = 1 - (1 + wt) e^(-wt), w = 2 / dampTime: the response of a damped SetFloat to a step.
    auto expected = [&](float t) {
        // With dampTime 0.15, w is 13.33: at t = 0.15, wt = 2 and x = 1 - 3e^-2 = 0.594; at t =
        // 0.6, wt = 8 and x = 0.997.
        const float w = 2.0f / dampTime;
        return 1.0f - (1.0f + w * t) * std::exp(-w * t);
    };
    for (float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 120.0f}) {
        a->SetFloat("Movement", 0.0f);
        float previous = 0.0f;
        // Rounded, since 0.6 / dt may fall just under a whole number and a plain cast would lose a
        // frame. The three rates give 18, 36 and 72 frames.
        int frames = int(std::lround(0.6f / dt));
        for (int i = 1; i <= frames; ++i) {
            a->SetFloat("Movement", 1.0f, dampTime, dt);
            const float v = a->GetFloat("Movement");
            EXPECT_GE(v, previous) << "rises steadily";
            EXPECT_LE(v, 1.0f) << "never overshoots";
            previous = v;
            // At 30 frames per second dampTime is 4.5 frames, so the check lands on a whole frame
            // near it and compares with the time of that frame, i * dt.
            if (i == int(std::lround(dampTime / dt)) || i == frames) {
                EXPECT_NEAR(v, expected(float(i) * dt), 0.02f) << "dt " << dt << " frame " << i;
            }
        }
    }
    a->SetFloat("Movement", 0.3f, 0.0f, kFrame);
    EXPECT_FLOAT_EQ(a->GetFloat("Movement"), 0.3f) << "no damping sets at once";
}

TEST(Animator, LayerWeightsShareThePose) {
    Harness h;
    Animator* a = MakeAnimator();
    const int overlay = a->GetLayerIndex("Layer Overlay");
    ASSERT_EQ(overlay, 1);
    EXPECT_EQ(a->GetLayerIndex("Nope"), -1);
    const int idle = Animator::StringToHash("Idle");
    const int empty = Animator::StringToHash("Empty");
    h.Step();
    EXPECT_FLOAT_EQ(a->GetStateWeight(0, idle), 1.0f);
    EXPECT_FLOAT_EQ(a->GetStateWeight(overlay, empty), 0.0f);

    a->SetLayerWeight(overlay, 0.75f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(overlay), 0.75f);
    // The base keeps what the override layer leaves: 1 - 0.75 = 0.25.
    EXPECT_FLOAT_EQ(a->GetStateWeight(0, idle), 0.25f) << "an override layer covers the ones below";
    EXPECT_FLOAT_EQ(a->GetStateWeight(overlay, empty), 0.75f);
    EXPECT_FLOAT_EQ(a->GetStateWeight(2, Animator::StringToHash("Breathe")), 1.0f) << "additive covers nothing";
    a->SetLayerWeight(0, 0.1f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(0), 1.0f) << "the base layer always weighs 1";

    // The weight animated over 0.3 s, as weapon animations switch on.
    Tween::To([=] { return a->GetLayerWeight(overlay); }, [=](const float& w) { a->SetLayerWeight(overlay, w); }, 1.0f,
              0.3f);
    h.StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(overlay), 1.0f);
    EXPECT_FLOAT_EQ(a->GetStateWeight(0, idle), 0.0f);

    a->CrossFade("Fire", 0.1f, overlay);
    // Half of the 0.1 s fade, which gives progress 0.5. The two states' weights add up to the
    // layer's weight, now 1.
    h.StepSeconds(0.05f);
    EXPECT_NEAR(a->GetTransitionProgress(overlay), 0.5f, 0.02f);
    EXPECT_NEAR(a->GetStateWeight(overlay, Animator::StringToHash("Fire")) + a->GetStateWeight(overlay, empty), 1.0f,
                1e-5f);
}

TEST(Animator, PlaySpeedAndTime) {
    Harness h;
    Animator* a = MakeAnimator();
    a->Play("Reload", 0, 0.25f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    a->SetFloat("Rate", 2.0f);
    a->speed = 0.5f;
    // 0.25 + 0.5 s x Rate 2 x speed 0.5 over a 1 s state = 0.75.
    a->Tick(0.5f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f) << "state speed x parameter x animator speed";
    a->Play("Reload");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f) << "Play keeps a state already playing";
    a->Play("Reload", 0, 0.0f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f) << "...unless given a time";

    // Opened here so the counts start at 0: one line for the two plays of Missing, then one each
    // for the wrong type and the unknown name, 3 in all.
    LogCapture log;
    a->Play("Missing");
    a->Play("Missing");
    ASSERT_EQ(log.lines.size(), 1u) << "an unknown state is reported once";
    EXPECT_NE(log.lines[0].find("\"Missing\""), std::string::npos) << log.lines[0];
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Reload"));
    a->SetFloat("Aim", 1.0f);  // a bool
    a->SetInteger("Nope", 1);
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_NE(log.lines[2].find("\"Nope\""), std::string::npos) << log.lines[2];
    EXPECT_FALSE(a->GetBool("Aim"));
    EXPECT_EQ(a->GetInteger("WeaponType"), -1) << "defaults from the controller";

    // Unscaled animators run while the game is paused; normal ones do not.
    Animator* menu = MakeAnimator();
    menu->updateMode = AnimatorUpdateMode::UnscaledTime;
    a->speed = 1.0f;
    Time::timeScale = 0.0f;
    h.StepSeconds(0.5f);
    // timeScale is global and must be back at 1 for the last check; left at 0, the disabled
    // animator would stand still because of the pause.
    Time::timeScale = 1.0f;
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_NEAR(menu->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);
    a->SetEnabled(false);
    h.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f) << "a disabled animator holds still";
}

// Builds a two-state controller per row, sets P once and ticks once. Float and Int comparisons are
// strict: 0.5 against a Greater threshold of 0.5 stays in A. The transition has no exit time and
// names no duration, and one tick is enough to make B current.
TEST(Animator, ConditionModes) {
    struct Case { const char* type; const char* mode; float threshold; const char* set; float value; bool moves; };
    const Case cases[] = {
        {"Float", "Greater", 0.5f, "float", 0.6f, true},  {"Float", "Greater", 0.5f, "float", 0.5f, false},
        {"Float", "Less", 0.5f, "float", 0.4f, true},     {"Float", "Less", 0.5f, "float", 0.5f, false},
        {"Int", "Equals", 2, "int", 2, true},             {"Int", "Equals", 2, "int", 3, false},
        {"Int", "NotEquals", 2, "int", 3, true},          {"Int", "NotEquals", 2, "int", 2, false},
        {"Int", "Greater", 2, "int", 3, true},            {"Int", "Less", 2, "int", 2, false},
        {"Bool", "If", 0, "bool", 1, true},               {"Bool", "If", 0, "bool", 0, false},
        {"Bool", "IfNot", 0, "bool", 0, true},            {"Bool", "IfNot", 0, "bool", 1, false},
    };
    Harness h;
    for (const Case& c : cases) {
        // std::to_string writes the threshold with decimals, so an Int row carries 2.000000 in the
        // JSON.
        const std::string json = std::string(R"({"parameters": [{"name": "P", "type": ")") + c.type +
                                 R"("}], "layers": [{"name": "L", "states": [{"name": "A", "loop": true}, {"name": "B"}],
                                 "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "P", "mode": ")" +
                                 c.mode + R"(", "threshold": )" + std::to_string(c.threshold) + "}]}]}]}";
        Animator* a = MakeAnimator(json.c_str());
        ASSERT_FALSE(a->Controller()->Empty()) << json;
        if (std::string(c.set) == "float") a->SetFloat("P", c.value);
        if (std::string(c.set) == "int") a->SetInteger("P", int(c.value));
        if (std::string(c.set) == "bool") a->SetBool("P", c.value != 0);
        a->Tick(kFrame);
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).IsName("B"), c.moves) << c.type << " " << c.mode << " " << c.value;
    }
}

TEST(Animator, ExitTimeOfALoopingStateComesEveryPass) {
    Harness h;
    Animator* a = MakeAnimator(R"({"parameters": [{"name": "Go", "type": "Bool"}],
      "layers": [{"name": "L", "states": [{"name": "A", "loop": true}, {"name": "B", "loop": true}],
                  "transitions": [{"from": "A", "to": "B", "hasExitTime": true, "exitTime": 0.75,
                                   "conditions": [{"parameter": "Go", "mode": "If"}]}]}]})");
    h.StepSeconds(1.0f, 0.1f);  // past the first 0.75 without Go
    // Go turns on at time 1.0, with this pass's exit point 1.75 still ahead. Having passed 0.75 in
    // the earlier pass must not count, so A is kept at 1.5 and left by 1.8.
    a->SetBool("Go", true);
    h.StepSeconds(0.5f, 0.1f);  // time 1.5: the next exit point is 1.75
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
    h.StepSeconds(0.3f, 0.1f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("B"));
}

TEST(Animator, BehavioursFollowTheirState) {
    Harness h;
    Animator* a = MakeAnimator();
    Animator* b = MakeAnimator();
    g_behaviourCalls.clear();
    a->CrossFade("Reload", 0.05f, 0, 0.2f);
    // The enter call comes from inside CrossFade, before a step, and already sees the start time
    // 0.2.
    EXPECT_EQ(g_behaviourCalls, (std::vector<std::string>{"reload.enter@20"}));
    h.Step();
    EXPECT_EQ(g_behaviourCalls.back(), "reload.update");
    a->Play("Idle", 0, 0.0f);
    EXPECT_EQ(g_behaviourCalls.back(), "reload.exit");
    const size_t count = g_behaviourCalls.size();
    // Both animators share the list, so one stray call from `b`, or from the state just left,
    // would raise the count.
    h.Step();
    EXPECT_EQ(g_behaviourCalls.size(), count) << "the other animator's Reload never ran";
    (void)b;

    LogCapture log;
    auto* c = GameObject::Create("c")->AddComponent<Animator>();
    // The behaviour is given as a bare name instead of an object; not being registered costs one
    // log line and not the controller.
    c->SetController(AnimatorController::FromJson(
        R"({"layers": [{"name": "L", "states": [{"name": "S", "behaviours": ["Unknown"]}]}]})", "odd"));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_FALSE(c->Controller()->Empty()) << "an unknown behaviour is skipped, the controller kept";
}

TEST(Animator, ControllerSwapResets) {
    Harness h;
    Animator* a = MakeAnimator();
    a->SetInteger("WeaponType", 3);
    // Starts 0.1 before the event at 0.5, so the 0.2 s below runs the handler, which swaps the
    // controller in the middle of the update.
    a->Play("Reload", 0, 0.4f);
    // Swapping from inside an event handler is safe.
    a->OnEvent("OnAmmunitionFill", [&](const AnimationEvent&) { a->SetController(AnimatorController::FromJson(kWeapon, "b")); });
    h.StepSeconds(0.2f);
    EXPECT_EQ(a->Controller()->Name(), "b");
    EXPECT_EQ(a->GetInteger("WeaponType"), -1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    a->Play(a->DefaultStateHash(0), 0, 0.5f);  // e.g. restart the default animation
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // With no controller a step still runs, and the state info reads as invalid instead of keeping
    // the last state.
    a->SetController(nullptr);
    h.Step();
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).Valid());
}

// Each case pairs text the log line must contain with the JSON that causes it. One bad field
// empties the whole controller, and FromJson still returns an object, so the caller gets no null.
TEST(AnimatorController, MalformedInputGivesAnEmptyControllerAndOneLine) {
    // The brackets are balanced, so this is no syntax error and the depth limit has to catch it.
    std::string deep(100, '[');
    deep += std::string(100, ']');
    const std::pair<const char*, std::string> cases[] = {
        {"line 1, column 2: syntax error", "{layers"},
        {"nested deeper than 16 levels", deep},
        {"layers[0].states[0].name", R"({"layers": [{"name": "L", "states": [{}]}]})"},
        {"layers[0].states[0].duration", R"({"layers": [{"name": "L", "states": [{"name": "S", "duration": 0}]}]})"},
        {"layers[0].transitions[0].to", R"({"layers": [{"name": "L", "states": [{"name": "S"}],
           "transitions": [{"from": "S", "to": "T"}]}]})"},
        {"conditions[0].mode", R"({"parameters": [{"name": "T", "type": "Trigger"}], "layers": [{"name": "L",
           "states": [{"name": "S"}], "transitions": [{"from": "Any", "to": "S",
           "conditions": [{"parameter": "T", "mode": "Greater"}]}]}]})"},
        {"parameters[1].name", R"({"parameters": [{"name": "P"}, {"name": "P"}]})"},
        {"events[0].time", R"({"layers": [{"name": "L", "states": [{"name": "S", "events": [{"name": "E", "time": 2}]}]}]})"},
        {"parameters[0].default", R"({"parameters": [{"name": "P", "default": "x"}]})"},
    };
    for (const auto& [field, json] : cases) {
        LogCapture log;
        auto c = AnimatorController::FromJson(json, "broken.json");
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->Empty()) << field;
        ASSERT_EQ(log.lines.size(), 1u) << field;
        EXPECT_NE(log.lines[0].find(field), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find("broken.json"), std::string::npos);
    }
    LogCapture log;
    EXPECT_TRUE(AnimatorController::Load("/nonexistent/arms.json")->Empty());
    EXPECT_EQ(log.lines.size(), 1u);
    Harness h;
    auto* a = GameObject::Create("a")->AddComponent<Animator>();
    // An array is valid JSON but holds no layers, so the animator has no state to play. Play and
    // SetTrigger with unknown names must still be harmless.
    a->SetController(AnimatorController::FromJson("[]", "empty"));
    a->Play("Anything");
    a->SetTrigger("T");
    h.Step();  // an empty controller plays nothing and breaks nothing
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).Valid());
}
