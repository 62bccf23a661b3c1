// What the runtime offers the services: a hook at the very start of a frame and a count of
// scene loads.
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

}  // namespace
