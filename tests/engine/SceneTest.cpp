/*
 * Drives the engine through its public calls and checks what a game would observe: scene loads,
 * cloning, random numbers, captured log lines, colour parsing and saved preferences. The fixture's
 * runtime `rt` serves the scene and clone tests, while the repeatability and preference tests
 * build their own because they need a chosen seed or clock. Work asked for inside a frame shows up
 * only after the step that runs it, so those tests arrange objects first, step, and then look.
 * References are held as `Ref`, which turns false once its object is gone.
 */
#include "tests/engine/EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs/PreferenceStore.h"

using namespace enginetest;
using engine::Ref;
using engine::SceneObject;

TEST_F(EngineTest, SceneLoadAskedMidFrameHappensAtItsEndAndKeptObjectsSurvive) {
    // The loader dies with its scene, so what it saw goes to the test's own variable.
    static int sceneSeenAfterAsk;
    // Set on each run because a static initialiser would run only once. -2 matches neither scene
    // index, so a loader that never ran fails the check for 1. It is static because a local
    // struct's methods cannot use the function's ordinary locals.
    sceneSeenAfterAsk = -2;
    struct Loader : engine::Component {
        bool fired = false;
        void onFrame() override {
            if (fired) return;
            fired = true;
            runtime().loadScene(2);
            // Read in the same callback as the request, so it catches the index while the frame is
            // still running.
            sceneSeenAfterAsk = runtime().activeSceneIndex();
        }
    };
    int builds1 = 0, builds2 = 0;
    rt.registerScene(1, "Menu", [&](engine::Runtime& r) {
        ++builds1;
        r.createObject("loader").addComponent<Loader>();
        r.createObject("menuThing");
    });
    rt.registerScene(2, "Gameplay", [&](engine::Runtime& r) {
        ++builds2;
        r.createObject("level");
    });
    // Outside a frame a load completes before the call returns, so `menuThing` can be found just
    // below and `keeper` is created with scene 1 already active.
    rt.loadScene(1);
    auto& keeper = rt.createObject("keeper");
    rt.createObject("keeperChild", &keeper);
    // Only the parent is marked. `keeperChild` has to survive through its place under `keeper`.
    rt.keepAcrossLoads(keeper);
    Ref<SceneObject> menuThing(rt.find("menuThing"));
    rt.step();
    EXPECT_EQ(sceneSeenAfterAsk, 1);  // not yet
    EXPECT_EQ(rt.activeSceneIndex(), 2);
    EXPECT_EQ(rt.activeSceneName(), "Gameplay");
    EXPECT_FALSE(menuThing);
    EXPECT_NE(rt.find("keeper"), nullptr);
    EXPECT_NE(rt.find("keeperChild"), nullptr);
    EXPECT_NE(rt.find("level"), nullptr);
    // No step follows: the load between frames has already rebuilt the menu, taking builds1 from 1
    // to 2 while builds2 stays at 1.
    rt.loadScene("Menu");
    EXPECT_EQ(builds1, 2);
    EXPECT_EQ(builds2, 1);
}

TEST_F(EngineTest, UnknownSceneIsAnErrorAndChangesNothing) {
    engine::LogCapture log;
    rt.registerScene(0, "Only", [](engine::Runtime& r) { r.createObject("x"); });
    rt.loadScene(0);
    // An unknown index and an unknown name log one error each, which makes the 2 below, and scene
    // 0 stays active through both.
    rt.loadScene(5);
    rt.loadScene("Nope");
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_EQ(rt.activeSceneIndex(), 0);
}

namespace {
// Covers the ways a component can refer to something when it is cloned: an object inside the
// copied tree, one outside it, the component itself, and a list mixing both kinds.
struct Holder : engine::Component {
    Ref<SceneObject> inner;
    Ref<SceneObject> outer;
    Ref<Holder> self;
    std::vector<Ref<SceneObject>> list;
    int value = 0;
};
}  // namespace

TEST_F(EngineTest, CopyingALiveObjectMovesInnerReferencesToTheCopy) {
    auto& outside = rt.createObject("outside");
    auto& root = rt.createObject("entry");
    auto& part = rt.createObject("part", &root);
    part.transform().setLocalPosition({1, 2, 0});
    auto& h = root.addComponent<Holder>();
    h.inner = &part;
    h.outer = &outside;
    h.self = &h;
    h.list = {Ref<SceneObject>(&part), Ref<SceneObject>(&outside)};
    h.value = 42;
    auto& holderParent = rt.createObject("manager");
    // Cloning has to redirect references by target: those to `part` or to the Holder go to their
    // counterparts in the copy, while those to `outside` keep their target.
    SceneObject* copy = rt.cloneObject(root, &holderParent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "entry(Clone)");
    EXPECT_EQ(copy->parent(), &holderParent);
    auto* ch = copy->getComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->value, 42);
    ASSERT_EQ(copy->childCount(), 1);
    EXPECT_EQ(ch->inner.get(), copy->child(0));
    EXPECT_EQ(ch->outer.get(), &outside);
    EXPECT_EQ(ch->self.get(), ch);
    EXPECT_EQ(ch->list[0].get(), copy->child(0));
    EXPECT_EQ(ch->list[1].get(), &outside);
    EXPECT_EQ(h.inner.get(), &part);  // the original is untouched
    EXPECT_NEAR(copy->child(0)->transform().localPosition().y, 2, 1e-6);
}

TEST_F(EngineTest, RandomHelpersStayInsideTheirRangesAndRepeatForASeed) {
    // Both generators must make the same calls in the same order. That is why `b` also draws the
    // floats whose results are thrown away; skipping one could shift its sequence and break the
    // next integer comparison.
    engine::Random a(99), b(99);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 5000; ++i) {
        // The integer range leaves out its upper bound, so results run from 0 to 8. The float
        // range and value() are checked with both ends allowed.
        const int v = a.range(0, 9);
        EXPECT_EQ(v, b.range(0, 9));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 9);
        // With nine possible values, 5000 draws give each about 555 hits, so missing 0 or 8
        // altogether would point to a wrong bound rather than bad luck.
        sawLow |= v == 0;
        sawHigh |= v == 8;
        const float f = a.range(1.5f, 2.5f);
        b.range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        const float u = a.value();
        b.value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range gives back its lower bound.
    EXPECT_EQ(a.range(3, 3), 3);
}

TEST_F(EngineTest, HeadlessRunsRepeatToTheBitForASeed) {
    // Each call builds a fresh runtime, leaving the seed as the only difference between runs. The
    // comparison is exact on purpose: ten seconds of summed float steps would expose a tiny
    // divergence.
    auto run = [](std::uint64_t seed) {
        engine::Runtime r(seed);
        struct Walker : engine::Component {
            void onFrame() override {
                transform().translate({random().range(-1.0f, 1.0f) * time().deltaTime, 0, 0});
            }
        };
        auto& o = r.createObject("w");
        o.addComponent<Walker>();
        r.runSeconds(10);
        return o.transform().position().x;
    };
    EXPECT_EQ(run(5), run(5));
    EXPECT_NE(run(5), run(6));
}

TEST_F(EngineTest, LogCapturesPlainLinesByLevel) {
    engine::LogCapture log;
    engine::logInfo("index = 3");
    engine::logWarning("careful");
    engine::logError("Home button is not assigned.");
    // Comparing the whole list also proves that the warning and the error did not land among the
    // info lines.
    EXPECT_EQ(log.lines(engine::LogLevel::Info), std::vector<std::string>{"index = 3"});
    EXPECT_EQ(log.lines(engine::LogLevel::Warning), std::vector<std::string>{"careful"});
    EXPECT_TRUE(log.contains("Home button is not assigned."));
    EXPECT_EQ(log.errorCount(), 1);
}

TEST(ColorTest, ParsesHtmlColours) {
    auto grey = engine::Color::fromHtml("#727272");
    ASSERT_TRUE(grey);
    EXPECT_NEAR(grey->r, 0x72 / 255.0f, 1e-6);
    // Six digits carry no alpha, and the packed result shows it is filled in as fully opaque. The
    // rejected strings lack the hash, have five digits, or hold characters that are not
    // hexadecimal.
    EXPECT_EQ(engine::Color::fromHtml("#FFFFFF")->toRgba8(), 0xFFFFFFFFu);
    EXPECT_FALSE(engine::Color::fromHtml("727272"));
    EXPECT_FALSE(engine::Color::fromHtml("#72727"));
    EXPECT_FALSE(engine::Color::fromHtml("#zzzzzz"));
}

// The first write keeps to the run's own clock (a failing save is found at the same frame in
// every replay); every later one to the clock the app gives.
TEST(RuntimePrefsClock, TheFirstWriteKeepsToTheRunsClockAndLaterOnesToTheClockGiven) {
    // mkdtemp replaces the six X's in place, so the string must be writable and the folder path is
    // taken from it only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "prefs-clock-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    {
        // The inner block ends the runtime, and the store it owns, before the folder is removed.
        engine::Runtime runtime(1);
        runtime.setPrefs(std::make_unique<engine::PreferenceStore>(folder));
        // Captured by reference and left at 0 through the first write, so that write can only come
        // from the run's own time.
        double now = 0;
        runtime.setPrefsClock([&] { return now; });
        runtime.prefs().setInt("k", 1);
        // At 60 frames a second, 50 steps make about 0.83 s and the 20 after them bring it to
        // about 1.17 s, on either side of the one-second mark.
        for (int i = 0; i < 50; ++i) runtime.step();
        EXPECT_TRUE(runtime.prefs().dirty()) << "not yet a second of the run";
        for (int i = 0; i < 20; ++i) runtime.step();
        EXPECT_FALSE(runtime.prefs().dirty()) << "a second of the run: the first write";
        // A second store opened on the same folder reads what was saved, which a cleared dirty
        // flag alone would not prove.
        EXPECT_EQ(engine::PreferenceStore(folder).getInt("k"), 1);

        runtime.prefs().setInt("k", 2);
        for (int i = 0; i < 600; ++i) runtime.step();  // ten seconds of frames, none on the clock
        EXPECT_TRUE(runtime.prefs().dirty());
        // Half a second on the given clock is too soon for the next write, and 1.5 s is enough.
        // Each change is noticed only when a step runs.
        now = 0.5;
        runtime.step();
        EXPECT_TRUE(runtime.prefs().dirty());
        now = 1.5;
        runtime.step();
        EXPECT_FALSE(runtime.prefs().dirty());
        EXPECT_EQ(engine::PreferenceStore(folder).getInt("k"), 2);
    }
    std::filesystem::remove_all(folder);
}
