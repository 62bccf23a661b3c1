// The loading bar fills at its speed in game time, stays full, and starts from empty each
// time its panel is shown again.
#include <gtest/gtest.h>

#include "menus/fake_loading.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Image.h"

namespace {

using nebula::fake_loading;

class FakeLoadingTest : public ::testing::Test {
protected:
    // Declared before the runtime, so it is built first, destroyed last and captures whatever the
    // runtime logs in between.
    engine::LogCapture log;
    engine::Runtime rt{1};
    engine::SceneObject* panel = nullptr;
    fake_loading* loading = nullptr;
    engine::Image* bar = nullptr;

    void SetUp() override {
        panel = &rt.createObject("LoadingPanel");
        // Switched off before the component is added, so each test picks the moment of the first
        // showing and can still change fields before it.
        panel->setActive(false);
        bar = &rt.createObject("Bar", panel).addComponent<engine::Image>();
        loading = &panel->addComponent<fake_loading>();
        loading->loading_bar = bar;
        loading->speed = 20;
    }
};

TEST_F(FakeLoadingTest, ASpeedOfTwentyFillsTheBarInFiveSeconds) {
    panel->setActive(true);
    rt.runSeconds(2.5);
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.01f);
    // At 60 frames a second 2.5 s is 150 frames, so this reaches frame 299 of 300, about 99.7 of
    // 100.
    rt.runFrames(149);  // one frame short of 5 s
    EXPECT_LT(bar->fillAmount(), 1.0f);
    rt.step();
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    rt.runSeconds(3);  // a full bar stays full
    EXPECT_TRUE(loading->is_complte);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
}

TEST_F(FakeLoadingTest, AFrameOfAQuarterSecondLandsOnExactlyFull) {
    panel->setActive(true);
    // Each frame adds 20 * 0.25 = 5, and 20 of them make 100. These values are exact in binary
    // floating point, so no rounding error blurs the frame on which the bar fills.
    rt.runFrames(20, 0.25);
    EXPECT_FLOAT_EQ(loading->current_ammount, 100.0f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_FALSE(loading->is_complte);  // known full at the next frame
    rt.step(0.25);
    EXPECT_TRUE(loading->is_complte);
    EXPECT_FLOAT_EQ(loading->current_ammount, 100.0f);
}

TEST_F(FakeLoadingTest, HidingResetsAndTheNextShowingStartsFromEmpty) {
    panel->setActive(true);
    // Longer than the 5 s a fill takes, so the flag, the amount and the bar all hold non-zero
    // values that hiding must reset.
    rt.runSeconds(6);
    panel->setActive(false);
    EXPECT_FALSE(loading->is_complte);
    EXPECT_EQ(loading->current_ammount, 0.0f);
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    rt.runSeconds(1);  // hidden: nothing moves
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    panel->setActive(true);
    rt.runSeconds(1);
    EXPECT_NEAR(bar->fillAmount(), 0.2f, 0.01f);
}

TEST_F(FakeLoadingTest, TheBarFollowsGameTime) {
    panel->setActive(true);
    rt.setTimeScale(0);
    rt.runSeconds(2);
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    // The two seconds at scale 0 added nothing. One second at scale 2 is two seconds of game time,
    // so 2 * 20 = 40 of 100 gives 0.4.
    rt.setTimeScale(2);
    rt.runSeconds(1);
    EXPECT_NEAR(bar->fillAmount(), 0.4f, 0.01f);
}

TEST_F(FakeLoadingTest, WithoutABarItIsNamedAndStillCounts) {
    loading->loading_bar = nullptr;
    panel->setActive(true);
    rt.runSeconds(1);
    EXPECT_TRUE(log.contains("The loading bar of LoadingPanel is not assigned."));
    // One error for a whole second of frames: the missing bar is reported once, not on each frame.
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_NEAR(loading->current_ammount, 20.0f, 0.1f);
}

}  // namespace
