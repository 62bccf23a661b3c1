// The alternate level-UI manager: "Newbie" on start, the banner, the first one registered,
// and Home, Play-again and Next loading the scene named "Gameplay.".
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>

#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "menus/UIManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/AdService.h"

namespace {

using nebula::UIManager;
namespace keys = nebula::keys;

// An ad network that counts what it is asked for.
class CountingAds : public engine::AdService {
public:
    // Presence is fixed at construction, so one class stands for both a working service and an
    // absent one.
    CountingAds(engine::Runtime& rt, bool present) : AdService(rt), present_(present) {}
    bool isPresent() const override { return present_; }
    void showBanner() override { ++banners; }
    void showInterstitial() override { ++interstitials; }
    int banners = 0;
    int interstitials = 0;

private:
    bool present_;
};

class UIManagerTest : public ::testing::Test {
protected:
    engine::LogCapture log;
    engine::Runtime rt{1};
    // Null until installAds runs, so only tests that call it may read the counts.
    CountingAds* ads = nullptr;
    int gameplayLoads = 0;

    // The player preferences are static state shared by all tests, so they are reset both before
    // and after each one. Scene 2 is registered with the trailing dot because scenes are looked up
    // by their exact name, and its builder counts every load.
    UIManagerTest() {
        nebula::PlayerPreference::ResetForTests();
        rt.registerScene(0, "Start", [](engine::Runtime&) {});
        rt.registerScene(2, "Gameplay.", [this](engine::Runtime& r) {
            ++gameplayLoads;
            r.createObject("Level");
        });
        rt.loadScene(0);
    }
    ~UIManagerTest() override { nebula::PlayerPreference::ResetForTests(); }

    void installAds(bool present) {
        // The cast is valid because the service installed on this line is a CountingAds. Call this
        // before make(), since the banner is requested while the manager starts.
        ads = &static_cast<CountingAds&>(engine::AdService::install(rt, std::make_shared<CountingAds>(rt, present)));
    }
    // The manager's start work is done by the time this returns: tests read the banner count and
    // the saved "Newbie" value without stepping a frame.
    UIManager& make(const char* name = "UI") { return rt.createObject(name).addComponent<UIManager>(); }
    // Yields the key's own fallback when nothing is stored, so a result alone does not prove that
    // a value was written.
    int read(const keys::IntKey& key) { return rt.prefs().getInt(key.name, key.fallback); }
};

// An empty stored value leaves the key absent, which is a different starting point from a saved 0.
struct NewbieCase {
    const char* name;
    std::optional<int> stored;
    int after;
};

class UIManagerNewbieTest : public UIManagerTest, public ::testing::WithParamInterface<NewbieCase> {};

// Absent and 0 both become 1, while any other value, even a negative one, is kept. The hasKey
// check shows that the value was really written and is not just the fallback from read().
TEST_P(UIManagerNewbieTest, StartingMarksANewPlayerOnly) {
    if (GetParam().stored) rt.prefs().setInt(keys::kNewbie.name, *GetParam().stored);
    make();
    EXPECT_TRUE(rt.prefs().hasKey(keys::kNewbie.name));
    EXPECT_EQ(read(keys::kNewbie), GetParam().after);
}

// The case names become part of the test names, so they must be unique and use only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Stored, UIManagerNewbieTest,
                         ::testing::Values(NewbieCase{"Absent", std::nullopt, 1}, NewbieCase{"Zero", 0, 1},
                                           NewbieCase{"One", 1, 1}, NewbieCase{"Seven", 7, 7},
                                           NewbieCase{"Negative", -2, -2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIManagerTest, TheFirstOneCreatedIsTheInstanceUntilItGoes) {
    UIManager& first = make("First");
    UIManager& second = make("Second");
    EXPECT_EQ(UIManager::Instance.get(), &first);
    EXPECT_NE(UIManager::Instance.get(), &second);
    rt.destroy(&first.object());
    // The destroyed manager is gone after this step. The instance then becomes empty and does not
    // pass to the second manager, although that one still exists; only a manager created later
    // takes the place.
    rt.step();
    EXPECT_FALSE(UIManager::Instance);
    UIManager& third = make("Third");
    EXPECT_EQ(UIManager::Instance.get(), &third);
}

TEST_F(UIManagerTest, ItShowsTheStandardBannerWhenTheServiceIsThere) {
    installAds(true);
    make();
    EXPECT_EQ(ads->banners, 1);
    EXPECT_EQ(ads->interstitials, 0);
}

TEST_F(UIManagerTest, WithoutTheServiceNothingIsShown) {
    installAds(false);
    UIManager& ui = make();
    ui.Next();
    EXPECT_EQ(ads->banners, 0);
    EXPECT_EQ(ads->interstitials, 0);
    rt.step();
    EXPECT_EQ(gameplayLoads, 1);  // the rest of Next still happens
}

TEST_F(UIManagerTest, HomeAndPlayAgainLoadTheGameplaySceneByName) {
    UIManager& ui = make();
    ui.Home();
    EXPECT_EQ(gameplayLoads, 1);  // outside a frame the load is at once
    EXPECT_EQ(rt.activeSceneName(), "Gameplay.");
    UIManager& again = make();
    again.PlayAgain();
    EXPECT_EQ(gameplayLoads, 2);
    // Loading the level again is not progress: after Home and PlayAgain both counters still read
    // 0.
    EXPECT_EQ(read(keys::kCurrentLevel), 0);
    EXPECT_EQ(read(keys::kUnlockedLevels), 0);
}

// The two counters are raised independently: the current level goes from 4 to 5 while the unlocked
// levels go from 0 to 1, not up to the current level.
TEST_F(UIManagerTest, NextShowsAnInterstitialRaisesBothCountersAndLoads) {
    installAds(true);
    rt.prefs().setInt(keys::kCurrentLevel.name, 4);
    UIManager& ui = make();
    ui.Next();
    EXPECT_EQ(ads->interstitials, 1);
    EXPECT_EQ(read(keys::kCurrentLevel), 5);
    EXPECT_EQ(read(keys::kUnlockedLevels), 1);  // absent counts as 0
    EXPECT_EQ(gameplayLoads, 1);
    EXPECT_EQ(log.errorCount(), 0);
}

// Adding one to INT_MAX would overflow a signed int, which is undefined behaviour. A counter
// already at the limit stays there, and one just below it still takes its last step.
TEST_F(UIManagerTest, TheCountersStopAtTheLargestInt) {
    rt.prefs().setInt(keys::kCurrentLevel.name, INT_MAX);
    rt.prefs().setInt(keys::kUnlockedLevels.name, INT_MAX - 1);
    make().Next();
    EXPECT_EQ(read(keys::kCurrentLevel), INT_MAX);
    EXPECT_EQ(read(keys::kUnlockedLevels), INT_MAX);
}

TEST_F(UIManagerTest, AGameWithoutThatSceneSaysSoAndStays) {
    // A second runtime is used because the fixture's own one already has the "Gameplay." scene
    // registered. The failed load must leave scene 1 active, not unload it first.
    engine::Runtime other{2};
    nebula::PlayerPreference::ResetForTests();
    other.registerScene(1, "MainMenu", [](engine::Runtime& r) { r.createObject("Menu"); });
    other.loadScene(1);
    auto& ui = other.createObject("UI").addComponent<UIManager>();
    ui.Home();
    EXPECT_TRUE(log.contains("Scene 'Gameplay.' is not in the build."));
    EXPECT_EQ(other.activeSceneIndex(), 1);
    // Makes the fixture's runtime current again before the local one is destroyed at the end of
    // this scope.
    rt.makeCurrent();
}

TEST_F(UIManagerTest, WithDelayDoesNothing) {
    UIManager& ui = make();
    ui.WithDelay();
    // Two seconds of frames give a delayed load time to show up, so the zero below is not just a
    // check made too early.
    rt.runSeconds(2);
    EXPECT_EQ(gameplayLoads, 0);
    EXPECT_EQ(log.errorCount(), 0);
}

}  // namespace
