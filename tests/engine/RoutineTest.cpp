/*
 * Checks when coroutine routines and delayed calls resume, counted in frames of 1/60 s. A
 * component starts a routine, which runs until its first wait; the runtime then resumes it from
 * later frames once its clock or condition allows. Scene waits and delayed calls follow the time
 * scale, real waits do not. Routines end when stopped or when their object is destroyed or
 * deactivated, and pending calls go with their component.
 */
#include "tests/engine/EngineFixture.h"

using namespace enginetest;
using engine::Routine;
using engine::SceneObject;

namespace {

// Each routine leaves a mark when it resumes, mostly the frame number, so a test can tell both how
// often and in which frame that happened.
struct Waiter : engine::Component {
    std::vector<long long> marks;
    Routine sceneWait(double s) {
        co_await engine::wait(s);
        marks.push_back(time().frameCount);
    }
    Routine realWait(double s) {
        co_await engine::waitRealtime(s);
        marks.push_back(time().frameCount);
    }
    Routine child() {
        co_await engine::wait(0.5);
        // The value -1 can't be a frame number here, so it tells the child's mark from its
        // caller's.
        marks.push_back(-1);
    }
    Routine parent() {
        co_await child();
        marks.push_back(time().frameCount);
    }
    Routine forever() {
        for (;;) {
            co_await engine::nextFrame();
            marks.push_back(time().frameCount);
        }
    }
};

}  // namespace

// One row of the wait table: after the given number of frames at this scale, the routine must have
// left expectedMarks marks, 0 for still waiting and 1 for resumed.
struct WaitCase {
    const char* name;
    bool realTime;
    double seconds;
    float scale;
    long long frames;
    std::size_t expectedMarks;
};

class RoutineWaits : public EngineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, ResumeOnlyWhenTheirClockHasRun) {
    const WaitCase& c = GetParam();
    auto& w = rt.createObject("w").addComponent<Waiter>();
    rt.setTimeScale(c.scale);
    w.startRoutine(c.realTime ? w.realWait(c.seconds) : w.sceneWait(c.seconds));
    rt.runFrames(c.frames);
    EXPECT_EQ(w.marks.size(), c.expectedMarks) << c.name;
}

// The rows sit on both sides of the limit: 60 frames make one second, 59 do not. At half speed 119
// frames give only about 0.99 s of scene time.
INSTANTIATE_TEST_SUITE_P(Table, RoutineWaits,
                         ::testing::Values(WaitCase{"scene 1 s, 59 frames", false, 1.0, 1, 59, 0},
                                           WaitCase{"scene 1 s, 60 frames", false, 1.0, 1, 60, 1},
                                           WaitCase{"scene wait frozen at scale 0", false, 1.0, 0, 600, 0},
                                           WaitCase{"real wait runs at scale 0", true, 1.0, 0, 60, 1},
                                           WaitCase{"real wait, 59 frames", true, 1.0, 0, 59, 0},
                                           WaitCase{"zero wait resumes next frame", false, 0.0, 1, 1, 1},
                                           WaitCase{"half speed doubles the wait", false, 1.0, 0.5f, 119, 0}));

TEST_F(EngineTest, SceneWaitAndDelayedCallResumeAfterTimeScaleReturnsToOne) {
    auto& w = rt.createObject("w").addComponent<Waiter>();
    w.startRoutine(w.sceneWait(1.0));
    long long calledAt = -1;
    w.callAfter(1.0, "Ping", [&] { calledAt = rt.time().frameCount; });
    rt.runFrames(30);
    rt.setTimeScale(0);
    rt.runFrames(300);
    EXPECT_TRUE(w.marks.empty());
    EXPECT_EQ(calledAt, -1);
    rt.setTimeScale(1);
    rt.runFrames(30);
    ASSERT_EQ(w.marks.size(), 1u);
    // 30 frames before the freeze and 30 after it make up the second of scene time; the 300 frozen
    // frames still count as frames, hence 30 + 300 + 30 = 360.
    EXPECT_EQ(w.marks[0], 360);
    EXPECT_EQ(calledAt, w.marks[0]);
}

TEST_F(EngineTest, AwaitedRoutineResumesItsCallerInTheSameFrame) {
    auto& w = rt.createObject("w").addComponent<Waiter>();
    w.startRoutine(w.parent());
    rt.runFrames(40);
    ASSERT_EQ(w.marks.size(), 2u);
    EXPECT_EQ(w.marks[0], -1);
    // The child's 0.5 s ends in frame 30, and the caller goes on in that frame rather than the one
    // after.
    EXPECT_EQ(w.marks[1], 30);
}

TEST_F(EngineTest, RoutineOfDestroyedOrDeactivatedObjectNeverResumes) {
    auto& a = rt.createObject("a").addComponent<Waiter>();
    auto& b = rt.createObject("b").addComponent<Waiter>();
    a.startRoutine(a.forever());
    b.startRoutine(b.forever());
    rt.step();
    rt.destroy(&a.object());
    b.object().setActive(false);
    rt.step();
    b.object().setActive(true);
    rt.runFrames(5);
    // Only b is read, because a went with its object. Switching b back on does not revive its
    // routine: it has to be started again.
    EXPECT_EQ(b.marks.size(), 1u);  // one resume before it was switched off, none after
}

TEST_F(EngineTest, StoppedRoutineStops) {
    auto& w = rt.createObject("w").addComponent<Waiter>();
    auto h = w.startRoutine(w.forever());
    rt.runFrames(3);
    EXPECT_TRUE(h.running());
    w.stopRoutine(h);
    rt.runFrames(3);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(w.marks.size(), 3u);
}

struct CallCase {
    double delay;
    long long frames;
    float scale;
    int expectedCalls;
};

class DelayedCalls : public EngineTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(DelayedCalls, FireOnceInSceneTime) {
    const CallCase& c = GetParam();
    auto& o = rt.createObject("o").addComponent<Waiter>();
    int calls = 0;
    rt.setTimeScale(c.scale);
    o.callAfter(c.delay, "Ping", [&] { ++calls; });
    rt.runFrames(c.frames);
    EXPECT_EQ(calls, c.expectedCalls);
}

// A delay of 2.5 s is 150 frames, so 149 are too few. The runs of 1000 frames show that a call
// doesn't repeat, and that it never fires at scale 0.
INSTANTIATE_TEST_SUITE_P(Table, DelayedCalls,
                         ::testing::Values(CallCase{2.5, 149, 1, 0}, CallCase{2.5, 150, 1, 1},
                                           CallCase{2.5, 1000, 1, 1}, CallCase{2.5, 1000, 0, 0},
                                           CallCase{0.0, 1, 1, 1}));

TEST_F(EngineTest, DelayedCallsCancelByNameAndDieWithTheirComponent) {
    auto& o = rt.createObject("o").addComponent<Waiter>();
    auto& p = rt.createObject("p").addComponent<Waiter>();
    int a = 0, b = 0, c = 0;
    o.callAfter(1, "A", [&] { ++a; });
    o.callAfter(1, "B", [&] { ++b; });
    // The same name on another component: cancelling o's call must leave this one pending, so it
    // is the destruction of p that keeps c at 0.
    p.callAfter(1, "A", [&] { ++c; });
    EXPECT_TRUE(o.isCallPending("A"));
    o.cancelCall("A");
    EXPECT_FALSE(o.isCallPending("A"));
    rt.destroy(&p.object());
    rt.runFrames(120);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 0);
}

TEST_F(EngineTest, RoutineStartsSynchronouslyUntilItsFirstWait) {
    struct Early : engine::Component {
        int before = 0, after = 0;
        Routine run() {
            ++before;
            co_await engine::wait(1);
            ++after;
        }
    };
    auto& e = rt.createObject("e").addComponent<Early>();
    // No frame is stepped in this test, so whatever ran did so inside startRoutine itself.
    e.startRoutine(e.run());
    EXPECT_EQ(e.before, 1);
    EXPECT_EQ(e.after, 0);
}

TEST_F(EngineTest, UntilWaitsForItsCondition) {
    struct Gate : engine::Component {
        bool open = false;
        bool passed = false;
        Routine run() {
            co_await engine::until([this] { return open; });
            passed = true;
        }
    };
    auto& g = rt.createObject("g").addComponent<Gate>();
    g.startRoutine(g.run());
    rt.runFrames(10);
    EXPECT_FALSE(g.passed);
    // Opening the gate resumes nothing by itself; the condition is seen to hold during the next
    // step.
    g.open = true;
    rt.step();
    EXPECT_TRUE(g.passed);
}
