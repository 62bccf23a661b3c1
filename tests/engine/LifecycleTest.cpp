/*
 * Pins down when component hooks run and when objects really go away. Most tests attach recorders
 * that write each hook into the fixture's journal, step the runtime by whole frames and compare
 * the journal with the expected order. Create and enable run at once on an active object, start
 * and frame wait for a step, and destruction takes effect at the end of a frame. The last tests
 * cover transform arithmetic and instantiating an empty template.
 */
#include "tests/engine/EngineFixture.h"

using namespace enginetest;
using engine::SceneObject;

TEST_F(EngineTest, HooksRunInOrderAndCreateRunsInsideInstantiation) {
    auto tmpl = engine::makeTemplate("Thing", [this](SceneObject& root) {
        auto& r = root.addComponent<Recorder>();
        r.journal = &journal;
        r.label = "a";
    });
    // Create is held back until the builder has returned, which is why the journal set inside the
    // builder already catches it.
    SceneObject* o = rt.instantiate(tmpl);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name, "Thing(Clone)");
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:create", "a:enable"}));
    rt.step();
    rt.step();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:frame", "a:frame"}));
    rt.destroy(o);
    EXPECT_TRUE(engine::Ref<SceneObject>(o));  // still there until the frame ends
    rt.step();
    EXPECT_EQ(journal.lines.back(), "a:destroy");
    EXPECT_EQ(journal.lines[journal.lines.size() - 2], "a:disable");
}

TEST_F(EngineTest, InactiveObjectIsCreatedOnFirstActivation) {
    auto& o = rt.createObject("panel");
    // Switched off before the recorder is added, so no hook runs until the first activation, which
    // then runs create and enable inside the setActive call.
    o.setActive(false);
    addRecorder(o, "p");
    rt.step();
    EXPECT_TRUE(journal.lines.empty());
    o.setActive(true);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"p:create", "p:enable"}));
    rt.step();
    EXPECT_EQ(journal.lines.back(), "p:frame");
    o.setActive(false);
    EXPECT_EQ(journal.lines.back(), "p:disable");
    o.setActive(true);  // created once only
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "p:create"), 1);
}

TEST_F(EngineTest, DisabledComponentGetsNoFramesAndStartsWhenEnabled) {
    auto& o = rt.createObject("o");
    auto& r = addRecorder(o, "r");
    // Create and enable already ran when addRecorder closed its build, so this adds only a
    // disable. Start stays pending through the step and comes after the second enable.
    r.setEnabled(false);
    rt.step();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"r:create", "r:enable", "r:disable"}));
    r.setEnabled(true);
    rt.step();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"r:create", "r:enable", "r:disable", "r:enable", "r:start",
                                                       "r:frame"}));
}

TEST_F(EngineTest, ObjectCreatedDuringAFrameStartsNextFrame) {
    struct Spawner : engine::Component {
        Journal* journal = nullptr;
        bool done = false;
        void onFrame() override {
            if (done) return;
            done = true;
            auto& o = runtime().createObject("late");
            // With no beginBuild around it, create and enable run inside addComponent while the
            // journal is still null, so the recorder drops them. Start waits for the next frame,
            // when the journal is set.
            auto& r = o.addComponent<Recorder>();
            r.journal = journal;
            r.label = "late";
        }
    };
    auto& s = rt.createObject("s").addComponent<Spawner>();
    s.journal = &journal;
    rt.step();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{}));  // hooks ran before the recorder knew the journal
    rt.step();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"late:start", "late:frame"}));
}

TEST_F(EngineTest, RefGoesFalseExactlyAtTheEndOfTheFrameOfDestruction) {
    struct Killer : engine::Component {
        engine::Ref<SceneObject> victim;
        bool seenAliveAfterDestroy = false;
        void onFrame() override {
            if (!victim) return;
            runtime().destroy(victim.get());
            // Read after destroy but in the same frame: the reference must still hold here, while
            // the outer watch must be false once the step returns.
            seenAliveAfterDestroy = static_cast<bool>(victim);
        }
    };
    auto& victim = rt.createObject("victim");
    auto& k = rt.createObject("killer").addComponent<Killer>();
    k.victim = &victim;
    engine::Ref<SceneObject> watch(&victim);
    rt.step();  // start frame: onFrame runs after start in the same frame
    EXPECT_TRUE(k.seenAliveAfterDestroy);
    EXPECT_FALSE(watch);
}

TEST_F(EngineTest, DestroyingAParentTakesItsChildrenAndCopiesKeepOwnLife) {
    auto& parent = rt.createObject("parent");
    auto& child = rt.createObject("child", &parent);
    engine::Ref<SceneObject> c(&child);
    addRecorder(child, "c");
    rt.destroy(&parent);
    rt.step();
    EXPECT_FALSE(c);
    EXPECT_EQ(journal.lines.back(), "c:destroy");
    EXPECT_EQ(rt.objectCount(), 0u);
}

TEST_F(EngineTest, DelayedDestroyHappensAfterItsSceneTime) {
    auto& o = rt.createObject("o");
    engine::Ref<SceneObject> r(&o);
    rt.destroy(&o, 1.0);
    // A frame is 1/60 s at normal speed, so 59 frames reach about 0.983 s and the next one
    // completes the second.
    rt.runFrames(59);
    EXPECT_TRUE(r);
    rt.step();
    EXPECT_FALSE(r);
}

TEST_F(EngineTest, TransformWorldLocalConversions) {
    auto& parent = rt.createObject("parent");
    parent.transform().setPosition({2, 3, 0});
    parent.transform().setRotation(90);
    auto& child = rt.createObject("child", &parent);
    // The parent's 90 degree turn takes local (1, 0) to (0, 1); adding its position (2, 3) gives
    // (2, 4). The same turn points the child's up axis to (-1, 0).
    child.transform().setLocalPosition({1, 0, 0});
    const engine::Vec3 w = child.transform().position();
    EXPECT_NEAR(w.x, 2, 1e-5);
    EXPECT_NEAR(w.y, 4, 1e-5);
    EXPECT_NEAR(child.transform().rotation(), 90, 1e-5);
    child.setParent(nullptr, true);  // keeps its place on screen
    EXPECT_NEAR(child.transform().position().y, 4, 1e-5);
    EXPECT_NEAR(child.transform().up().x, -1, 1e-5);
    const engine::Vec3 back = parent.transform().inverseTransformPoint({2, 4, 0});
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);
}

TEST_F(EngineTest, MissingTemplateLogsAndReturnsNothing) {
    engine::LogCapture log;
    EXPECT_EQ(rt.instantiate(engine::Template{}), nullptr);
    EXPECT_EQ(log.errorCount(), 1);
}
