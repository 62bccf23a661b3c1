// The daily-rewards panel as scene data: every day shows exactly what the day pays (and a day
// that pays nothing shows as an empty day), every field of the panel's component is wired,
// and the grid and its buttons fit the 540 x 960 screen above the 84-point banner strip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "bot/UiInspector.h"
#include "menus/DailyRewardItem.h"
#include "menus/DailyRewardsInterface.h"
#include "menus/IntegrationDailyRewards.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/menu/DailyRewardsBuilder.h"
#include "scenes/shared/BuildScope.h"
#include "scenes/shared/DebugPanels.h"
#include "services/DailyRewardsSetup.h"
#include "services/DailyRewardsTimer.h"
#include "tests/scenes/SceneTestKit.h"

namespace {

using nebula::DailyRewardItem;

// Rects here have y growing upwards, so this is the lowest y a card or button may reach; inside()
// takes it as its bottom limit.
constexpr float kBannerTop = 84;

// Fixture for the panel tests. Nothing exists until a test calls build(), so settings that must
// influence the result, such as the debug-panel switch, are set before that call, and the members
// below are read only after it.
class DailyRewardsBuilder : public scenetest::SceneTest {
protected:
    // Stays null after build(false), so only tests that build with the timer may dereference it.
    nebula::DailyRewardsTimer* timer = nullptr;
    nebula::DailyRewardsCanvas canvas;
    nebula::DailyRewardsPanelParts panel;

    // The order matters: the panel is created under the canvas root and receives the timer, so
    // both must exist first. The scope object lives to the end of the function and so covers all
    // three builders.
    void build(bool withTimer = true) {
        nebula::BuildScope scope(rt);
        timer = withTimer ? &nebula::buildDailyRewardsTimer(rt) : nullptr;
        canvas = nebula::buildDailyRewardsCanvas(rt);
        panel = nebula::buildDailyRewardsPanel(rt, *canvas.root, timer);
    }
    // A missing child, Image or sprite gives an empty string instead of a crash, so a broken cell
    // shows up as a sprite name mismatch in the test that compares it.
    static std::string spriteOf(engine::SceneObject& cell, const char* child) {
        engine::SceneObject* o = cell.findChild(child);
        auto* image = o ? o->getComponent<engine::Image>() : nullptr;
        return image && image->sprite ? image->sprite->name : "";
    }
    // Dereferences the RectTransform unchecked, so pass only objects that have one.
    static engine::Rect rectOf(engine::SceneObject& o) { return o.getComponent<engine::RectTransform>()->screenRect(); }
    // The comparisons are strict, so rects that merely share an edge do not overlap: spans 0 to
    // 100 and 100 to 200 fail on 100 < 100.
    static bool overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
    }
    // Edges count as inside: with bottom 84, a rect at y 84 and 876 high ends exactly at 960 and
    // passes.
    static bool inside(const engine::Rect& r, float bottom) {
        return r.x >= 0 && r.x + r.width <= 540 && r.y >= bottom && r.y + r.height <= 960;
    }
};

TEST_F(DailyRewardsBuilder, EveryDayShowsExactlyWhatItPays) {
    build();
    // An ASSERT, because the loop indexes the list by day and a short list would be read out of
    // bounds.
    ASSERT_EQ(panel.days.size(), static_cast<std::size_t>(nebula::kDailyRewardDays));
    for (int day = 1; day <= nebula::kDailyRewardDays; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        DailyRewardItem& item = *panel.days[static_cast<std::size_t>(day - 1)];
        // A null result means the day pays nothing; it selects the branch that expects empty
        // texts, the empty picture and no fader.
        const nebula::DailyPay* pay = nebula::dailyPayOf(day);
        EXPECT_EQ(item.day, day);
        EXPECT_EQ(item.dayText->text, "DAY " + std::to_string(day));
        if (pay) {
            EXPECT_EQ(item.amountText->text, std::to_string(pay->coins));
            EXPECT_EQ(item.unitText->text, "COINS + " + std::to_string(pay->gems) + " GEMS");
            EXPECT_EQ(spriteOf(item.object(), "Picture"), "daily_both");
            EXPECT_TRUE(item.fader) << "a paying day has its sparkle";
        } else {
            EXPECT_EQ(item.amountText->text, "");
            EXPECT_EQ(item.unitText->text, "");
            EXPECT_EQ(spriteOf(item.object(), "Picture"), "daily_empty");
            EXPECT_FALSE(item.fader);
        }
        // The timer keeps its own picture name for each day, and it must agree with the sprite the
        // cell really shows, on paying and empty days alike.
        EXPECT_EQ(timer->rewards[static_cast<std::size_t>(day - 1)].picture, spriteOf(item.object(), "Picture"));
    }
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(DailyRewardsBuilder, ThePanelsPartsAreWiredAndItIsBuiltHidden) {
    build();
    nebula::DailyRewardsInterface& daily = *panel.daily;
    EXPECT_EQ(canvas.root->name, "DailyRewardsCanvas");
    EXPECT_EQ(canvas.root->getComponent<engine::Canvas>()->sortingOrder, nebula::kDailyRewardsCanvasSorting);
    EXPECT_EQ(canvas.root->getComponent<engine::CanvasGroup>(), canvas.group);
    EXPECT_EQ(canvas.root->getComponent<nebula::DailyRewardsInterface>(), &daily) << "on the hierarchy's root";
    EXPECT_TRUE(canvas.root->getComponent<engine::AudioSource>());
    EXPECT_TRUE(daily.victory_sound);
    EXPECT_EQ(panel.root->parent(), canvas.root);
    EXPECT_FALSE(panel.root->activeSelf());
    // The panel is a child of the canvas root, so a lookup that climbs from it has to end at the
    // same controller.
    EXPECT_EQ(panel.root->getComponentInParent<nebula::DailyRewardsInterface>(), &daily);
    EXPECT_EQ(panel.root->getComponent<nebula::IntegrationDailyRewards>(), panel.totals);

    // The fields have different types, so each is reduced to whether it is set, which lets one
    // list hold them all.
    for (bool set :
         {static_cast<bool>(daily.panelDebug), static_cast<bool>(daily.BackButton),
          static_cast<bool>(daily.panelReward), static_cast<bool>(daily.textReward),
          static_cast<bool>(daily.buttonClaim), static_cast<bool>(daily.imageReward),
          static_cast<bool>(daily.textTimeDue), static_cast<bool>(daily.coins_text), static_cast<bool>(daily.coinsText),
          static_cast<bool>(daily.gemsText), static_cast<bool>(daily.doubleRewardButton)})
        EXPECT_TRUE(set);
    EXPECT_FALSE(daily.isDebug);
    EXPECT_FALSE(daily.panelDebug->activeSelf());
    EXPECT_FALSE(daily.panelReward->activeSelf());
    EXPECT_FALSE(daily.buttonClaim->object().activeSelf()) << "nothing to claim until the timer says so";

    ASSERT_EQ(daily.dailyRewardGo.size(), static_cast<std::size_t>(nebula::kDailyRewardDays));
    ASSERT_EQ(timer->borders.size(), static_cast<std::size_t>(nebula::kDailyRewardDays));
    for (int d = 1; d <= nebula::kDailyRewardDays; ++d) {
        engine::SceneObject& cell = *daily.dailyRewardGo[static_cast<std::size_t>(d - 1)];
        // The controller's cells and the panel's items are parallel lists: index d - 1 must lead
        // to the same day in both.
        EXPECT_EQ(cell.getComponent<DailyRewardItem>(), panel.days[static_cast<std::size_t>(d - 1)]);
        EXPECT_EQ(timer->borders[static_cast<std::size_t>(d - 1)].get(), cell.findChild("Border")) << d;
        EXPECT_FALSE(cell.findChild("Border")->activeSelf());
    }
    // The overlays by the claim table's positions: days 1 to 5, 7, 15 and 30; 5 and 7 stay empty.
    ASSERT_EQ(daily.ImageFader.size(), 10u);
    // Index is the overlay position, value is the day it belongs to, and 0 marks a position
    // without an overlay. Position 8 holds day 15, so its fader is compared with that of days[14].
    const int dayAt[] = {1, 2, 3, 4, 5, 0, 7, 0, 15, 30};
    for (int p = 0; p < 10; ++p) {
        SCOPED_TRACE(p);
        if (dayAt[p] == 0) {
            EXPECT_FALSE(daily.ImageFader[static_cast<std::size_t>(p)]);
        } else {
            EXPECT_EQ(daily.ImageFader[static_cast<std::size_t>(p)].get(),
                      panel.days[static_cast<std::size_t>(dayAt[p] - 1)]->fader.get());
            // The reverse lookup must agree with the table: day 15 gives position 8.
            EXPECT_EQ(nebula::DailyRewardsInterface::ImageFaderOf(dayAt[p]), p);
        }
    }
    // Day 6 has no overlay, which the lookup reports as -1 rather than as a position.
    EXPECT_EQ(nebula::DailyRewardsInterface::ImageFaderOf(6), -1);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(DailyRewardsBuilder, TheTestPanelFollowsTheSetting) {
    // Set before build(), since the test expects the finished panel to come up with its debug part
    // already active.
    nebula::DebugPanels::show(rt, true);
    build();
    EXPECT_TRUE(panel.daily->isDebug);
    EXPECT_TRUE(panel.daily->panelDebug->activeSelf());
    nebula::DebugPanels::show(rt, false);
    EXPECT_FALSE(nebula::DebugPanels::shown(rt));
}

TEST_F(DailyRewardsBuilder, TheGridAndItsButtonsFitTheScreenAboveTheBanner) {
    nebula::DebugPanels::show(rt, true);
    build();
    // The panel and several of its parts start hidden. Everything is switched on together and one
    // frame is run before any rect is read.
    panel.root->setActive(true);
    panel.claim->object().setActive(true);
    panel.doubleReward->object().setActive(true);
    panel.daily->panelReward->setActive(true);
    rt.step();
    std::vector<engine::Rect> cards;
    for (DailyRewardItem* item : panel.days) {
        const engine::Rect r = rectOf(item->object());
        EXPECT_TRUE(inside(r, kBannerTop)) << item->day;
        // Each card is compared with those already collected and added only afterwards, so every
        // pair is checked once and no card meets itself.
        for (const engine::Rect& other : cards) EXPECT_FALSE(overlap(r, other)) << item->day;
        cards.push_back(r);
    }
    for (engine::Button* b :
         {panel.claim, panel.back, panel.closeReward, panel.doubleReward, panel.advanceOneDay, panel.resetAll})
        EXPECT_TRUE(inside(rectOf(b->object()), kBannerTop)) << b->object().name;
    EXPECT_TRUE(inside(rectOf(*panel.root->findChild("Panel")), kBannerTop));
    // The claim button sits below the last row of days.
    EXPECT_LE(rectOf(panel.claim->object()).y + rectOf(panel.claim->object()).height, cards.back().y);
}

// docs/SCENES.md lists the panel's paths ahead of the menu's composition: each names a button.
TEST_F(DailyRewardsBuilder, ThePathsInTheScreensDocumentNameItsButtons) {
    nebula::DebugPanels::show(rt, true);
    build();
    panel.root->setActive(true);
    rt.step();
    std::ifstream in(std::filesystem::path(NEBULA_SOURCE_DIR) / "docs" / "SCENES.md");
    // Matches a whole table row whose second column is exactly "button"; the first group captures
    // the path between the backticks, which must start with DailyRewardsPanel/.
    static const std::regex row(R"(^\| `(DailyRewardsPanel/[^`]+)` \| button \| .* \|$)");
    int rows = 0;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        ++rows;
        // Tappable now, or hidden until its moment comes: never missing nor something else.
        const auto found = nebula::UiInspector(rt).findTapTarget(m[1]);
        // The rfind call at position 0 is a prefix test: a path without an element passes only if
        // the reported problem starts with "hidden".
        EXPECT_TRUE(found.element || found.problem.rfind("hidden", 0) == 0) << m[1] << ": " << found.problem;
    }
    // Keeps the loop from passing without checking anything: an unreadable document or a changed
    // table layout would leave the count at 0.
    EXPECT_EQ(rows, 6);
}

TEST_F(DailyRewardsBuilder, WithoutATimerTheGridShowsTheStandardList) {
    build(false);
    ASSERT_EQ(panel.days.size(), static_cast<std::size_t>(nebula::kDailyRewardDays));
    // Index 0 is day 1, a paying day, and index 5 is day 6, an empty one, so both kinds of cell
    // are covered without a timer.
    EXPECT_EQ(panel.days[0]->amountText->text, "500");
    EXPECT_EQ(spriteOf(panel.days[5]->object(), "Picture"), "daily_empty");
}

}  // namespace
