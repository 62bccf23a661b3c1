// What the runtime offers the services: a hook at the very start of a frame, a count of scene
// loads, a listener of loads and a clock a replay can set.
#include "tests/engine/EngineFixture.h"

using namespace enginetest;

namespace {

// Writes into the journal at the start of each frame, with the frame's number.
struct FrameStart : engine::System {
    Journal* journal = nullptr;
    void beginFrame(engine::Runtime& rt) override { journal->add("begin " + std::to_string(rt.time().frameCount)); }
    void step(engine::Runtime&) override { journal->add("system"); }
};

TEST_F(EngineTest, ASystemsFrameStartRunsBeforeEveryComponentHookOfThatFrame) {
    FrameStart start;
    start.journal = &journal;
    rt.addSystem(&start);
    auto& o = rt.createObject("o");
    addRecorder(o, "r");
    journal.lines.clear();  // create and enable happened at once
    rt.step();
    rt.step();
    rt.removeSystem(&start);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"begin 1", "r:start", "r:frame", "system", "begin 2", "r:frame", "system"}));
}

TEST_F(EngineTest, SceneLoadsAreCounted) {
    rt.registerScene(0, "A", [](engine::Runtime& r) { r.createObject("a"); });
    rt.registerScene(1, "B", [](engine::Runtime& r) { r.createObject("b"); });
    EXPECT_EQ(rt.sceneLoadCount(), 0u);
    rt.loadScene(0);
    EXPECT_EQ(rt.sceneLoadCount(), 1u);
    rt.loadScene(0);  // the same scene again is a load too
    rt.loadScene("B");
    EXPECT_EQ(rt.sceneLoadCount(), 3u);
    rt.loadScene(7);  // not in the build: nothing loads
    EXPECT_EQ(rt.sceneLoadCount(), 3u);

    // Asked during a frame, it counts at the frame's end, when the load happens.
    struct Loader : engine::Component {
        std::uint64_t seen = 99;
        void onFrame() override {
            if (seen != 99) return;
            runtime().loadScene(0);
            seen = runtime().sceneLoadCount();
        }
    };
    auto& loader = rt.createObject("loader").addComponent<Loader>();
    rt.keepAcrossLoads(loader.object());
    rt.step();
    EXPECT_EQ(loader.seen, 3u);
    EXPECT_EQ(rt.sceneLoadCount(), 4u);
}

// The listener hears a load between the old scene's end and the new one's build, then once
// the new one is built (its components created), whether the load was asked inside a frame
// or outside one.
TEST_F(EngineTest, TheLoadListenerHearsEachLoadBeforeAndAfterTheBuild) {
    rt.registerScene(0, "A", [this](engine::Runtime& r) {
        journal.add("build A");
        addRecorder(r.createObject("a"), "a");
    });
    rt.registerScene(1, "B", [this](engine::Runtime& r) {
        journal.add("build B");
        addRecorder(r.createObject("b"), "b");
    });
    rt.setSceneLoadListener([this](int index, engine::Runtime::LoadPhase phase) {
        journal.add(std::string(phase == engine::Runtime::LoadPhase::Before ? "before " : "built ") +
                    std::to_string(index) + " objects=" + std::to_string(rt.objectCount()));
    });
    rt.loadScene(0);
    struct Loader : engine::Component {
        void onFrame() override {
            runtime().loadScene(1);
            setEnabled(false);
        }
    };
    rt.step();  // a's start and frame
    journal.lines.clear();
    rt.createObject("loader").addComponent<Loader>();
    rt.step();
    rt.setSceneLoadListener(nullptr);
    rt.loadScene(0);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:frame", "a:disable", "a:destroy", "before 1 objects=0",
                                                       "build B", "b:create", "b:enable", "built 1 objects=1",
                                                       "b:disable", "b:destroy", "build A", "a:create", "a:enable"}));
}

// A replay sets the clock to the reading a recorded run had; inside a frame it is refused.
TEST_F(EngineTest, TheClockCanBeSetBetweenFramesOnly) {
    engine::Time at;
    at.frameCount = 1234;
    at.time = 20.5;
    at.realTime = 21.25;
    at.timeScale = 0.5f;
    EXPECT_TRUE(rt.restoreClock(at));
    rt.step();
    EXPECT_EQ(rt.time().frameCount, 1235);
    EXPECT_DOUBLE_EQ(rt.time().time, 20.5 + engine::Runtime::kDefaultFrame * 0.5);
    EXPECT_DOUBLE_EQ(rt.time().realTime, 21.25 + engine::Runtime::kDefaultFrame);

    struct Setter : engine::Component {
        bool refused = false;
        void onFrame() override { refused = !runtime().restoreClock(engine::Time{}); }
    };
    engine::LogCapture log;
    auto& setter = rt.createObject("setter").addComponent<Setter>();
    rt.step();
    EXPECT_TRUE(setter.refused);
    EXPECT_EQ(rt.time().frameCount, 1236);
    EXPECT_EQ(log.errorCount(), 1);
}

}  // namespace
