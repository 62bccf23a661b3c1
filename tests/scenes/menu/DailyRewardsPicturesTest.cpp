// What the daily-rewards panel puts on the screen before and after a claim, on the menu's sky.
// With NEBULA_SCENE_SHOTS set to a folder, each moment is also saved there as a PNG to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <variant>

#include "platform/backend/headless/OffscreenRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Texture.h"
#include "scenes/shared/UiKit.h"
#include "tests/menus/DailyRewardsTestKit.h"
#include "tests/scenes/PictureShots.h"

namespace {

class DailyRewardsPictures : public dailytest::DailyKit {
protected:
    engine::SceneRenderer renderer;

    // Order -1 draws the sky beneath canvases of order 0 and above, and the stretched rect makes
    // it fill its canvas.
    void sky() {
        addCamera();
        auto& o = rt.createObject("Sky");
        o.addComponent<engine::Canvas>().sortingOrder = -1;
        o.addComponent<engine::RectTransform>().stretch();
        nebula::ui::image(o, "background_0", engine::Color{0.8f, 0.8f, 0.9f, 1});
    }
    // The result is a set, so a text shown in several places counts once; the tests can ask
    // whether it appears, not how often.
    std::set<std::string> textsOnScreen() { return scenetest::textsOnScreen(rt, renderer); }
    void save(const std::string& name) { scenetest::saveShot(rt, renderer, name); }
};

TEST_F(DailyRewardsPictures, BeforeAndAfterTheFirstClaim) {
    // Debug is on because "+1 DAY" and "RESET" are among the texts expected below.
    visit(0, {.debug = true});
    sky();
    frames(2);
    ASSERT_TRUE(panelOpen());
    auto texts = textsOnScreen();
    for (const char* t : {"DAILY REWARDS", "DAY 1", "500", "COINS + 5 GEMS", "DAY 30", "10000", "COINS + 50 GEMS",
                          "CLAIM", "You can claim your reward!", "100", "10", "+1 DAY", "RESET"})
        EXPECT_TRUE(texts.count(t)) << t;
    save("daily_before");

    tap(dailytest::kClaim);
    texts = textsOnScreen();
    // The claim adds day 1's pay to the totals seen before it: 100 + 500 = 600 coins and 10 + 5 =
    // 15 gems.
    for (const char* t : {"DAILY REWARD", "YOU GOT 500 COINS AND 5 GEMS", "100", "2X REWARD", "OK", "600", "15"})
        EXPECT_TRUE(texts.count(t)) << t;
    save("daily_after");

    tap(dailytest::kRewardOk);
    seconds(1);
    texts = textsOnScreen();
    // The expected time is exact, so running more time between the claim and this read would
    // change it.
    EXPECT_TRUE(texts.count("23:59:58")) << "the countdown runs";
    EXPECT_FALSE(texts.count("CLAIM"));
    save("daily_waiting");
    EXPECT_TRUE(dailyErrors().empty()) << errors();
}

TEST_F(DailyRewardsPictures, AWeekIntoTheCycle) {
    // Both keys are written before visit() so that the panel opens on them. Six rewards taken, the
    // last one 25 hours ago, leave day 7 ready, because more than a day has passed.
    rt.prefs().setInt(dailytest::keys::kLastReward.name, 6);
    rt.prefs().setString(dailytest::keys::kLastRewardTime.name, (dailytest::kStart - dailytest::hours(25)).toIso8601());
    visit(0);
    sky();
    frames(2);
    ASSERT_TRUE(panelOpen());
    save("daily_day7");
    tap(dailytest::kClaim);
    EXPECT_EQ(message(), "YOU GOT 5000 COINS AND 20 GEMS");
    // The double button is looked up like a tap target, and the reason it cannot be tapped must
    // mention that it is hidden.
    EXPECT_TRUE(problem(dailytest::kDouble).find("hidden") != std::string::npos) << "2x is day 1's";
    save("daily_day7_claimed");
    EXPECT_TRUE(dailyErrors().empty()) << errors();
}

}  // namespace
