/*
 * Checks when coroutines started on a component resume, and when they are torn down. The runner's
 * routines write a mark with the current frame number around each wait, so one trace proves both
 * the order and the exact frame. A routine runs at once up to its first wait, and from then on
 * moves forward only as the Harness steps frames. The later tests check that a routine ends with
 * its owner, or on request, and that its local variables are freed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"

using namespace engine;

namespace {
struct Runner : Component {
    std::vector<std::string> log;
    // Stamps the frame in which the line ran: "b@1" means the routine resumed during frame 1.
    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount)); }

    Routine WaitSeconds(float s) {
        Mark("begin");
        co_await Seconds(s);
        Mark("end");
    }
    Routine WaitReal(float s) {
        co_await RealSeconds(s);
        Mark("real");
    }
    Routine Frames() {
        Mark("a");
        co_await NextFrame();
        Mark("b");
        co_await NextFrame();
        Mark("c");
    }
    Routine EndOfFrameThenNext() {
        co_await EndOfFrame();
        Mark("eof");
        co_await NextFrame();
        Mark("next");
    }
    bool flag = false;
    Routine WaitFlag() {
        // The lambda reads flag through this, so each check sees its current value. The two waits
        // use the same flag in opposite senses: this one ends when it goes up, the next when it
        // goes down.
        co_await Until([this] { return flag; });
        Mark("until");
        co_await While([this] { return flag; });
        Mark("while");
    }
    Routine Child() {
        Mark("child-begin");
        co_await NextFrame();
        Mark("child-end");
    }
    Routine Parent() {
        Mark("parent-begin");
        // The child starts in the same frame, and the parent goes on in the frame the child ends;
        // no extra frame is spent on either handover.
        co_await Child();
        Mark("parent-after-child");
        co_await Child();
        Mark("parent-end");
    }
    // The component and each running Forever routine hold a reference. A weak pointer to it
    // expires only when all of them are gone.
    std::shared_ptr<int> witness = std::make_shared<int>(0);
    Routine Forever() {
        auto keep = witness;  // a local that must be destroyed when the routine stops
        for (;;) {
            // The count rises on each resume, so a count that stands still proves the routine no
            // longer runs.
            ++*keep;
            co_await NextFrame();
        }
    }
};

using Trace = std::vector<std::string>;
}  // namespace

TEST(Routines, NextFrameResumesOneFrameLater) {
    Harness h;
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartRoutine(r->Frames());
    EXPECT_EQ(r->log, (Trace{"a@0"})) << "runs at once up to its first wait";
    h.Step();
    h.Step();
    // One step more than needed, to show that a finished routine logs nothing further.
    h.Step();
    EXPECT_EQ(r->log, (Trace{"a@0", "b@1", "c@2"}));
}

TEST(Routines, SecondsCountGameTimeAndFreezeAtTimeScaleZero) {
    Harness h;
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    h.Step(0.1f);  // frame 1, time 0.1
    r->StartRoutine(r->WaitSeconds(0.5f));
    r->StartRoutine(r->WaitReal(0.5f));
    Time::timeScale = 0.0f;
    h.StepFrames(60, 0.1f);  // six real seconds, no game time
    // The real-time wait began in frame 1 and needs five frames of 0.1 s, hence frame 6. The
    // game-time wait has not advanced at all.
    EXPECT_EQ(r->log, (Trace{"begin@1", "real@6"}));
    Time::timeScale = 1.0f;
    h.StepFrames(4, 0.1f);  // game time 0.5 after the routine began at 0.1: frames 62..65
    EXPECT_EQ(r->log.size(), 2u);
    // The wait began at game time 0.1 and is due at 0.6. Frame 65 reaches about 0.5, so frame 66
    // is the first that can end it.
    h.Step(0.1f);
    EXPECT_EQ(r->log.back(), "end@66");
}

TEST(Routines, EndOfFrameAndPredicates) {
    Harness h;
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    h.Step();
    r->StartRoutine(r->EndOfFrameThenNext());
    r->StartRoutine(r->WaitFlag());
    h.Step();
    EXPECT_EQ(r->log, (Trace{"eof@2"}));
    r->flag = true;
    h.Step();
    // Both resume in frame 3, in the order in which they were started.
    EXPECT_EQ(r->log, (Trace{"eof@2", "next@3", "until@3"}));
    h.Step();
    EXPECT_EQ(r->log.size(), 3u) << "While waits as long as the flag stays up";
    r->flag = false;
    h.Step();
    EXPECT_EQ(r->log.back(), "while@5");
}

TEST(Routines, AwaitingAnotherRoutineRunsItToItsEnd) {
    Harness h;
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    RoutineHandle handle = r->StartRoutine(r->Parent());
    EXPECT_TRUE(h.GetScene().Routines().IsRunning(handle));
    h.StepFrames(3);
    EXPECT_EQ(r->log, (Trace{"parent-begin@0", "child-begin@0", "child-end@1", "parent-after-child@1",
                           "child-begin@1", "child-end@2", "parent-end@2"}));
    // The handle stands for the outer routine, so it counts as running through both children and
    // stops once the parent has ended.
    EXPECT_FALSE(h.GetScene().Routines().IsRunning(handle));
}

TEST(Routines, StopWithOwnerDestructionDeactivationAndStopRoutine) {
    struct Case { const char* name; int how; } cases[] = {{"destroy", 0}, {"deactivate", 1}, {"stop", 2}, {"stopAll", 3}};
    for (const auto& c : cases) {
        Harness h;
        GameObject* o = GameObject::Create("o");
        auto* r = o->AddComponent<Runner>();
        std::weak_ptr<int> witness = r->witness;
        RoutineHandle handle = r->StartRoutine(r->Forever());
        h.StepFrames(2);
        std::shared_ptr<int> counter = witness.lock();
        const int before = *counter;
        // The locked pointer is a strong reference of the test's own. Kept alive, it would stop
        // the witness from ever expiring.
        counter.reset();
        switch (c.how) {
            case 0: Destroy(o); break;
            case 1: o->SetActive(false); break;
            case 2: r->StopRoutine(handle); break;
            case 3: r->StopAllRoutines(); break;
        }
        h.StepFrames(3);
        // In the destroy case the component is gone and r must not be touched. In the others it
        // survives, so its own reference is dropped here, leaving the routine's as the only one
        // that could keep the witness alive.
        if (c.how != 0) {
            EXPECT_EQ(*r->witness, before) << c.name;
            r->witness.reset();
        }
        EXPECT_TRUE(witness.expired()) << c.name << ": the routine's locals were destroyed";
        EXPECT_EQ(h.GetScene().Routines().Count(), 0u) << c.name;
    }
}

TEST(Routines, StartingOnAnInactiveObjectIsRefused) {
    Harness h;
    GameObject* o = GameObject::Create("o");
    auto* r = o->AddComponent<Runner>();
    o->SetActive(false);
    std::string logged;
    auto old = engine::Log::SetListener([&](engine::Log::Level, std::string_view l) { logged = l; });
    // Calling Frames() only creates the routine. Its body would run inside StartRoutine, so a
    // refusal leaves no "a@0" in the log.
    EXPECT_FALSE(r->StartRoutine(r->Frames()));
    // The listener writes to a local string, so the old one goes back before that string dies.
    engine::Log::SetListener(old);
    EXPECT_NE(logged.find("inactive"), std::string::npos);
    EXPECT_TRUE(r->log.empty());
}
