/*
 * Builds the daily-rewards screen as a tree of scene objects and wires it to the component that
 * runs it. buildDailyRewardsCanvas makes an empty canvas, and buildDailyRewardsPanel then hangs
 * both the visible panel and the DailyRewardsInterface on such a canvas. Along the way the local
 * helpers fill that component's fields with the texts, buttons and cards they create, and bind
 * turns button clicks into calls on its methods. The optional timer is both source and receiver:
 * its reward list decides the cards, and it gets their borders back. Parts that depend on the
 * player's progress start hidden, for the running code to show.
 */
#include "scenes/menu/DailyRewardsBuilder.h"

#include <string>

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
#include "scenes/shared/DebugPanels.h"
#include "scenes/shared/GameAssets.h"
#include "scenes/shared/UiKit.h"
#include "services/DailyRewardsSetup.h"
#include "services/DailyRewardsTimer.h"

namespace nebula {

namespace {

using engine::Color;
using engine::Vec2;
namespace a = ui::anchor;
namespace c = ui::colors;

// Layout, in points. The panel stands on the 84-point banner strip with a little air.
constexpr float kPanelBottom = 96;
// The heights have to add up. The grid runs from 180 to 762 points below the top edge, since six
// rows of 92 and five gaps of 6 make 582. That leaves 90 of the 852 for the claim button, which
// fills 12 to 80 points above the bottom edge. Across, five cards and four gaps take 494 of the
// 524. Check these sums again when a card, gap or button changes size.
constexpr Vec2 kPanelSize{524, 852};
constexpr float kTitleTop = -40;
constexpr float kBackSize = 60;
constexpr float kWalletTop = -96;
constexpr Vec2 kPill{150, 44};
constexpr float kStatusTop = -146;
constexpr Vec2 kStatus{440, 40};
constexpr int kColumns = 5;
constexpr Vec2 kCell{94, 92};
constexpr float kCellGap = 6;
constexpr float kGridTop = -180;
constexpr Vec2 kClaimButton{300, 68};
constexpr float kClaimBottom = 46;
constexpr Vec2 kDebugButton{92, 28};
constexpr Vec2 kRewardPanel{440, 560};
constexpr Vec2 kWideButton{300, 66};
constexpr Vec2 kSmallButton{200, 60};
constexpr float kRewardPicture = 130;
constexpr int kBigDayCoins = 5000;  // days paying this much get a gold card

// Shared by the card, its glow and the claimed shade, so that their corners line up when all three
// cover the same cell.
constexpr engine::SliceBorder kCardBorder{20, 20, 20, 20};
constexpr engine::SliceBorder kFrameBorder{26, 26, 26, 26};
constexpr Color kClaimedShade{0.35f, 0.35f, 0.5f, 0.78f};

// Nine-slice drawing: the corners inside the border keep their size while the rest stretches, so
// one sprite can serve different proportions. The image is returned so that a caller can go on to
// switch off its raycastTarget.
engine::Image& sliced(engine::SceneObject& object, const char* sprite, engine::SliceBorder border,
                      Color color = Color::white()) {
    auto& img = ui::image(object, sprite, color);
    img.type = engine::ImageType::Sliced;
    img.border = border;
    return img;
}

// What the list shows for a day follows what the day pays.
const char* pictureFor(const DailyPay* pay) {
    // A missing entry and one that pays nothing look the same. Past this line at least one amount
    // is above zero, so the last test can take "no coins" to mean gems: 0 coins and 5 gems give
    // daily_gems.
    if (!pay || (pay->coins <= 0 && pay->gems <= 0)) return "daily_empty";
    if (pay->coins > 0 && pay->gems > 0) return "daily_both";
    return pay->coins > 0 ? "daily_coins" : "daily_gems";
}

// Op is a pointer to a DailyRewardsInterface method that takes no arguments; as a template
// parameter it accepts any return type, and the result is dropped. The listener is registered with
// the component and holds a Ref that is tested at each click, not a bare reference.
template <class Op>
void bind(engine::Button& button, DailyRewardsInterface& daily, Op op) {
    engine::Ref<DailyRewardsInterface> target = &daily;
    button.onClick.addListener(daily, [target, op] {
        if (target) (target.get()->*op)();
    });
}

// Returns the amount's label, not the pill, because the label is what the component rewrites as
// the balance changes. The amount is moved 14 points right to make room for the icon: in a pill
// 150 wide it spans 39 to 139, and the icon 8 to 44.
engine::Text& walletPill(engine::Runtime& rt, engine::SceneObject& box, const char* name, float x, const char* icon,
                         Color color) {
    auto& pill = ui::node(rt, name, box, a::kTop, {x, kWalletTop}, kPill);
    ui::panel(pill, Color{1, 1, 1, 0.9f});
    ui::image(ui::node(rt, "Icon", pill, a::kTopLeft, {26, -kPill.y / 2}, {36, 36}), icon).raycastTarget = false;
    return ui::labelNode(rt, "Amount", pill, a::kCenter, {14, 0}, {100, 32}, "0", 22, color, engine::TextAlign::Center,
                         true);
}

// One day's card: the card, its glow, day, picture, amount and unit, the sparkle of a paying
// day, the claimed shade with its tick and the timer's border on top.
DailyRewardItem& dayCard(engine::Runtime& rt, engine::SceneObject& grid, int day, const DailyReward& reward,
                         engine::Ref<engine::SceneObject>& border, engine::Ref<engine::SceneObject>& fader) {
    // Days count from 1, hence the day - 1. x is measured from the grid's middle and y from its
    // top, both to the card's centre. Day 7 gives row 1, column 1, so x = (1 - 2) * 100 = -100 and
    // y = -46 - 98 = -144. Day 30 gives row 5, column 4, so x = 200 and y = -536, which puts its
    // lower edge exactly at the grid's 582.
    const int row = (day - 1) / kColumns;
    const int column = (day - 1) % kColumns;
    const float x = (static_cast<float>(column) - (kColumns - 1) / 2.0f) * (kCell.x + kCellGap);
    const float y = -kCell.y / 2 - static_cast<float>(row) * (kCell.y + kCellGap);
    auto& cell = ui::node(rt, "Day" + std::to_string(day), grid, a::kTop, {x, y}, kCell);
    const DailyPay* pay = dailyPayOf(day);
    // Two sources meet in a card: the list's reward decides whether it looks like a paying day,
    // while dailyPayOf decides whether it is gold. A change to what a day pays has to reach both.
    const bool pays = reward.reward > 0;
    auto& item = cell.addComponent<DailyRewardItem>();

    // Only coins count towards gold, whatever the gems: 5000 qualify, 4999 don't. The null test
    // must come first, as a day may have no pay entry.
    sliced(ui::fill(rt, "Card", cell), pay && pay->coins >= kBigDayCoins ? "daily_card_gold" : "daily_card",
           kCardBorder);
    auto& glow = ui::fill(rt, "Highlight", cell);
    sliced(glow, "daily_glow", kCardBorder);
    glow.setActive(false);
    item.highlight = &glow;
    item.dayText = &ui::labelNode(rt, "DayText", cell, a::kTop, {0, -12}, {kCell.x - 8, 18},
                                  "DAY " + std::to_string(day), 13, c::kDim, engine::TextAlign::Center, true);
    // A paying day's picture sits 8 points higher, leaving room for the amount and unit below it;
    // an empty day's is dimmed instead.
    auto& picture = ui::node(rt, "Picture", cell, a::kCenter, {0, pays ? 6.0f : -2.0f}, {46, 46});
    ui::image(picture, reward.picture, pays ? Color::white() : Color{1, 1, 1, 0.75f}).raycastTarget = false;
    item.amountText = &ui::labelNode(rt, "Amount", cell, a::kBottom, {0, 24}, {kCell.x - 6, 20}, "", 16, c::kGold,
                                     engine::TextAlign::Center, true);
    item.unitText = &ui::labelNode(rt, "Unit", cell, a::kBottom, {0, 10}, {kCell.x - 4, 14}, "", 10, c::kText,
                                   engine::TextAlign::Center, false);
    // The same object goes to the item and, through fader, to the caller. On a day that pays
    // nothing both stay unset, so the caller has to test fader before using it.
    if (pays) {
        auto& burst = ui::node(rt, "Sparkle", cell, a::kTopRight, {-12, -12}, {24, 24});
        ui::image(burst, "daily_burst").raycastTarget = false;
        item.fader = &burst;
        fader = &burst;
    }
    // The tick is a child of the shade, so switching this one object shows or hides both.
    auto& tick = ui::fill(rt, "Claimed", cell);
    sliced(tick, "daily_card", kCardBorder, kClaimedShade).raycastTarget = false;
    ui::image(ui::node(rt, "Tick", tick, a::kCenter, {0, 4}, {50, 50}), "ui_tick").raycastTarget = false;
    tick.setActive(false);
    item.tick = &tick;
    auto& frame = ui::fill(rt, "Border", cell, -4, -4, -4, -4);
    sliced(frame, "daily_border", kFrameBorder).raycastTarget = false;
    frame.setActive(false);  // the timer shows the day to claim
    border = &frame;
    // Shows right before the panel's first refresh too.
    item.day = day;
    item.reward = reward;
    // Comes last, after the parts, the day and the reward are set, because the amount and unit
    // labels were created empty.
    item.Refresh();
    return item;
}

// The message after a claim: what was paid, the counter, the 2x video for day 1 and OK.
void rewardPanel(engine::Runtime& rt, engine::SceneObject& root, DailyRewardsInterface& daily,
                 DailyRewardsPanelParts& out) {
    auto& box = ui::modal(rt, "RewardPanel", root, kRewardPanel, "DAILY REWARD", c::kGold);
    // The modal's box sits inside a shade, and that shade is what panelReward holds, so one switch
    // shows or hides the message together with its backdrop.
    auto& shade = *box.parent();
    daily.panelReward = &shade;
    auto& picture = ui::node(rt, "Picture", box, a::kTop, {0, -150}, {kRewardPicture, kRewardPicture});
    ui::image(ui::fill(rt, "Glow", picture, -40, -40, -40, -40), "spark", Color{1, 0.85f, 0.4f, 0.45f}).raycastTarget =
        false;
    daily.imageReward = &ui::image(picture, "icon_daily");
    daily.imageReward->raycastTarget = false;
    // Until a paying day is claimed (a day such as 6 leaves it as it is) it promises nothing.
    daily.textReward =
        &ui::labelNode(rt, "Message", box, a::kTop, {0, -282}, {400, 64},
                       "NOTHING TO COLLECT TODAY. COME BACK TOMORROW!", 22, c::kText, engine::TextAlign::Center, true);
    out.textReward = daily.textReward.get();
    ui::labelNode(rt, "CounterCaption", box, a::kTop, {0, -324}, {300, 18}, "DAILY SCORE", 14, c::kDim,
                  engine::TextAlign::Center, true);
    // The three texts are stacked almost without a gap: the message ends 314 points down, the
    // caption spans 315 to 333 and the counter starts at 333. A taller message box would run into
    // the caption.
    daily.coins_text = &ui::labelNode(rt, "Counter", box, a::kTop, {0, -348}, {300, 30}, "", 24, c::kAccent,
                                      engine::TextAlign::Center, true);

    auto& twice =
        ui::button(rt, "DoubleReward", box, a::kBottom, {0, 138}, kWideButton, "2X REWARD", ui::ButtonStyle::Green, 26);
    ui::image(ui::node(rt, "Video", twice.object(), a::kCenter, {-kWideButton.x / 2 + 40, 2}, {40, 40}), "icon_video")
        .raycastTarget = false;
    twice.object().setActive(false);  // offered after a claim of day 1
    bind(twice, daily, &DailyRewardsInterface::OnClickDoubleReward);
    daily.doubleRewardButton = &twice.object();
    out.doubleReward = &twice;

    auto& ok = ui::backAction(ui::button(rt, "Close", box, a::kBottom, {0, 56}, kSmallButton, "OK", ui::ButtonStyle::Blue, 26));
    bind(ok, daily, &DailyRewardsInterface::Close_Reward_Given_Panel);
    out.closeReward = &ok;
    shade.setActive(false);
}

}  // namespace

// The canvas stays empty here; its root is what buildDailyRewardsPanel expects as its canvas
// argument.
DailyRewardsCanvas buildDailyRewardsCanvas(engine::Runtime& rt) {
    DailyRewardsCanvas out;
    auto& o = rt.createObject("DailyRewardsCanvas");
    o.addComponent<engine::Canvas>().sortingOrder = kDailyRewardsCanvasSorting;
    o.addComponent<engine::RectTransform>().stretch();
    out.group = &o.addComponent<engine::CanvasGroup>();
    out.root = &o;
    return out;
}

DailyRewardsPanelParts buildDailyRewardsPanel(engine::Runtime& rt, engine::SceneObject& canvas,
                                              DailyRewardsTimer* timer) {
    DailyRewardsPanelParts out;
    std::vector<DailyReward> standard;
    if (timer) {
        // The pictures are written into the timer's own list, and before the grid is built,
        // because dayCard reads them from there. Index i stands for day i + 1.
        for (std::size_t i = 0; i < timer->rewards.size(); ++i)
            timer->rewards[i].picture = pictureFor(dailyPayOf(static_cast<int>(i) + 1));
    } else {
        standard = dailyRewardList();
        for (std::size_t i = 0; i < standard.size(); ++i)
            standard[i].picture = pictureFor(dailyPayOf(static_cast<int>(i) + 1));
    }
    // Both branches are lvalues of one type, so this refers to the chosen list without copying it.
    // With a timer, standard simply stays empty.
    const std::vector<DailyReward>& list = timer ? timer->rewards : standard;

    auto& root = ui::fill(rt, "DailyRewardsPanel", canvas);
    root.setActive(false);           // opened by the menu; hidden before its parts are set
    ui::image(root, "", c::kShade);  // dims the menu and takes its touches
    out.root = &root;

    // The panel's component lives on the canvas, the root of the hierarchy, from the menu's start.
    if (!canvas.getComponent<engine::AudioSource>()) canvas.addComponent<engine::AudioSource>().playOnAwake = false;
    auto& daily = canvas.addComponent<DailyRewardsInterface>();
    out.daily = &daily;
    daily.victory_sound = GameAssets::of(rt).clip("unlock");
    daily.isDebug = DebugPanels::shown(rt);
    // Unlike the component above, this one sits on the panel itself and so is inactive whenever
    // the panel is hidden.
    out.totals = &root.addComponent<IntegrationDailyRewards>();

    auto& box = ui::node(rt, "Panel", root, a::kBottom, {0, kPanelBottom + kPanelSize.y / 2}, kPanelSize);
    ui::panel(box);
    ui::labelNode(rt, "Title", box, a::kTop, {0, kTitleTop}, {300, 48}, "DAILY REWARDS", 32, c::kGold,
                  engine::TextAlign::Center, true);

    auto& back = ui::node(rt, "Back", box, a::kTopLeft, {44, kTitleTop}, {kBackSize, kBackSize});
    ui::image(back, "icon_back");
    out.back = &ui::backAction(back.addComponent<engine::Button>());
    daily.BackButton = &back;
    engine::Ref<engine::SceneObject> panel = &root;
    out.back->onClick.addListener(root, [panel] {
        if (panel) panel->setActive(false);
    });

    auto& debug = ui::node(rt, "TestPanel", box, a::kTopRight, {-58, kTitleTop}, {kDebugButton.x, 64});
    // Both test buttons are built and bound in every run, so their pointers in out are always set;
    // only their parent's visibility depends on isDebug.
    out.advanceOneDay = &ui::button(rt, "AdvanceOneDay", debug, a::kTop, {0, -kDebugButton.y / 2}, kDebugButton,
                                    "+1 DAY", ui::ButtonStyle::Blue, 13);
    out.resetAll = &ui::button(rt, "Reset", debug, a::kBottom, {0, kDebugButton.y / 2}, kDebugButton, "RESET",
                               ui::ButtonStyle::Red, 13);
    bind(*out.advanceOneDay, daily, &DailyRewardsInterface::Advanced_One_Day);
    bind(*out.resetAll, daily, &DailyRewardsInterface::Reset_All_Values);
    debug.setActive(daily.isDebug);
    daily.panelDebug = &debug;

    // The two pills mirror each other around the centre: centres at -85 and 85, each 150 wide,
    // leaving 20 points between them.
    daily.coinsText = &walletPill(rt, box, "CoinsPill", -kPill.x / 2 - 10, "ui_coin", c::kGold);
    daily.gemsText = &walletPill(rt, box, "GemsPill", kPill.x / 2 + 10, "ui_gem", c::kAccent);

    auto& status = ui::node(rt, "Status", box, a::kTop, {0, kStatusTop}, kStatus);
    ui::panel(status, Color{1, 0.85f, 0.45f, 0.85f});
    ui::image(ui::node(rt, "Clock", status, a::kTopLeft, {24, -kStatus.y / 2}, {30, 30}), "icon_daily").raycastTarget =
        false;
    daily.textTimeDue = &ui::labelNode(rt, "TimeDue", status, a::kCenter, {14, 0}, {kStatus.x - 80, 30}, "", 20,
                                       c::kText, engine::TextAlign::Center, true);

    // The height is written for six rows, not derived from the list, so a list of more than 30
    // days would run down over the claim button.
    const float gridHeight = 6 * kCell.y + 5 * kCellGap;
    auto& grid = ui::node(rt, "Days", box, a::kTop, {0, kGridTop - gridHeight / 2},
                          {kColumns * kCell.x + (kColumns - 1) * kCellGap, gridHeight});
    std::vector<engine::Ref<engine::SceneObject>> borders;
    // Sized before the loop because the loop writes by index, in claim-table order and not day
    // order. Slots that no day fills stay empty.
    daily.ImageFader.assign(DailyRewardsInterface::kImageFaderCount, {});
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int day = static_cast<int>(i) + 1;
        // Declared inside the loop so that each day starts with empty Refs; otherwise a day
        // without a sparkle would pass on the previous day's.
        engine::Ref<engine::SceneObject> border, fader;
        DailyRewardItem& item = dayCard(rt, grid, day, list[i], border, fader);
        out.days.push_back(&item);
        daily.dailyRewardGo.emplace_back(&item.object());
        borders.push_back(border);
        // The overlay a claim of this day hides, at the claim table's position.
        const int position = DailyRewardsInterface::ImageFaderOf(day);
        // The lower bound is tested before the cast, since a negative position would turn into a
        // huge index.
        if (fader && position >= 0 && position < DailyRewardsInterface::kImageFaderCount)
            daily.ImageFader[static_cast<std::size_t>(position)] = fader;
    }
    // Handed over once all cards exist, in day order, so that borders[i] belongs to the same day
    // as rewards[i].
    if (timer) timer->borders = borders;

    // Under the claim button, so it shows only while there is nothing to claim.
    ui::labelNode(rt, "Hint", box, a::kBottom, {0, kClaimBottom}, {kClaimButton.x - 40, kClaimButton.y - 16},
                  "A NEW REWARD EVERY DAY. MISS A DAY AND THE CYCLE STARTS AGAIN.", 14, c::kDim,
                  engine::TextAlign::Center, true);
    // Has to be created after the hint and be larger than it (300 by 68 against 260 by 52) to
    // cover it completely.
    auto& claim =
        ui::button(rt, "Claim", box, a::kBottom, {0, kClaimBottom}, kClaimButton, "CLAIM", ui::ButtonStyle::Green, 34);
    claim.object().setActive(false);  // shown once the timer says a day can be claimed
    bind(claim, daily, &DailyRewardsInterface::Claim_Button);
    daily.buttonClaim = &claim;
    out.claim = &claim;

    // Added to the root after the box, so the message and its shade lie over the whole panel.
    rewardPanel(rt, root, daily, out);
    root.setActive(false);
    return out;
}

}  // namespace nebula
