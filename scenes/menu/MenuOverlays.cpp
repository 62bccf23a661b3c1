/*
 * Builds three menu overlays and hands back pointers to the parts that other code shows or
 * changes. Each builder makes a root with its widgets, connects them and returns with the root
 * inactive. The loading screen's root carries the components that drive its bar and portrait. The
 * two offer panels put two buttons on one spot with the second hidden, so whoever shows a panel
 * also picks the button; what a press starts comes in as functions from the caller.
 */
#include "scenes/menu/MenuOverlays.h"

#include <string>
#include <utility>

#include "menus/FreeCoinsPanel.h"
#include "menus/RandomCharachterImage.h"
#include "menus/fake_loading.h"
#include "platform/engine/Log.h"
#include "scenes/shared/GameAssets.h"
#include "scenes/shared/UiKit.h"

namespace nebula {

namespace {

using engine::Color;
using engine::Vec2;
namespace a = ui::anchor;
namespace c = ui::colors;

// Layout, in points.
constexpr Vec2 kLoadingBar{420, 34};
// The caption is placed 44 above this, at 194, so the two move together.
constexpr float kLoadingBarBottom = 150;
constexpr float kLoadingPortrait = 132;
constexpr Vec2 kTipBox{470, 172};
// The tip box is placed by its middle, 236 + 172 / 2 = 322, so a taller box grows upward and this
// edge stays put.
constexpr float kTipBoxBottom = 236;
constexpr Vec2 kFreeCoinsSize{440, 500};
constexpr Vec2 kGemsOfferSize{440, 540};
constexpr Vec2 kWideButton{300, 72};
constexpr Vec2 kSmallButton{170, 60};
constexpr float kRewardIcon = 118;

// An empty action is logged and gets no listener, so the button still shows but a press does
// nothing here. The name in `what` only serves that log line.
void bindAction(engine::Button& button, const engine::SceneObject& owner, std::function<void()> action,
                const char* what) {
    if (!action) {
        engine::logError(std::string(what) + " has nothing to do.");
        return;
    }
    button.onClick.addListener(owner, std::move(action));
}

// A big reward picture with its amount, above a collect or confirm button.
void rewardBadge(engine::Runtime& rt, engine::Button& button, const std::string& sprite, const std::string& amount,
                 engine::Color amountColor) {
    // Icon and amount are children of the button, so hiding the button hides its reward too.
    // Around the button's middle the icon spans -127 to -9 and the text 5 to 155, which leaves a
    // gap of 14.
    auto& icon = ui::node(rt, "Icon", button.object(), a::kTop, {-68, 100}, {kRewardIcon, kRewardIcon});
    ui::image(icon, sprite).raycastTarget = false;
    auto& text = ui::node(rt, "Amount", button.object(), a::kTop, {80, 98}, {150, 56});
    ui::label(text, amount, 44, amountColor, engine::TextAlign::Left, true);
}

}  // namespace

LoadingPanel buildLoadingPanel(engine::Runtime& rt, engine::SceneObject& canvas) {
    LoadingPanel out;
    auto& root = ui::fill(rt, "LoadingPanel", canvas);
    root.setActive(false);  // hidden before its parts are set: nothing runs half-built
    ui::image(root, "background_3", Color{0.55f, 0.55f, 0.7f, 1});  // also takes every touch
    // Later siblings draw on top: the shade darkens the background, while the planet, made after
    // it, keeps its brightness.
    ui::image(ui::fill(rt, "Shade", root), "", Color{0.0f, 0.0f, 0.05f, 0.45f});
    ui::image(ui::node(rt, "Planet", root, a::kCenter, {110, 70}, {260, 260}), "planet_2", Color{1, 1, 1, 0.9f});
    ui::labelNode(rt, "Title", root, a::kTop, {0, -150}, {520, 64}, "NEBULA DRONES", 52, c::kAccent,
                  engine::TextAlign::Center, true);
    ui::labelNode(rt, "Subtitle", root, a::kTop, {0, -200}, {520, 26}, "PREPARING FOR LAUNCH", 20, c::kDim,
                  engine::TextAlign::Center, true);

    // A pilot on the radio, a new face each time the screen shows.
    auto& tip = ui::node(rt, "Tip", root, a::kBottom, {0, kTipBoxBottom + kTipBox.y / 2}, kTipBox);
    ui::panel(tip, Color{1, 1, 1, 0.9f});
    auto& portrait = ui::node(rt, "Pilot", tip, a::kCenter, {-150, 0}, {kLoadingPortrait, kLoadingPortrait});
    auto& pilot = ui::image(portrait, "avatar_0");
    // The face picker sits on the root, so it becomes active with the whole screen. It needs both
    // the image to change and the pictures to choose from before that happens.
    auto& faces = root.addComponent<RandomCharachterImage>();
    faces.thisImage = &pilot;
    faces.characterImages = GameAssets::of(rt).spriteSeries("avatar_");
    out.line = &ui::labelNode(rt, "Line", tip, a::kCenter, {72, 0}, {290, 130},
                              "Drag anywhere to fly. Your drone fires by itself: keep it out of the bullets.", 19,
                              c::kText, engine::TextAlign::Left);

    ui::labelNode(rt, "Caption", root, a::kBottom, {0, kLoadingBarBottom + 44}, {300, 26}, "LOADING...", 22, c::kText,
                  engine::TextAlign::Center, true);
    auto& back = ui::node(rt, "Bar", root, a::kBottom, {0, kLoadingBarBottom}, kLoadingBar);
    ui::image(back, "ui_slider_bar");
    // The inset of 6 on each side leaves a 408 by 22 strip inside the 420 by 34 frame.
    auto& fill = ui::fill(rt, "Fill", back, 6, 6, 6, 6);
    auto& bar = ui::image(fill, "ui_white", c::kAccent);
    // A filled image shows only the part given by its fill amount, here growing from the left
    // edge; 0 starts the bar empty.
    bar.type = engine::ImageType::Filled;
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.fillOrigin = engine::FillOrigin::Left;
    bar.setFillAmount(0);
    out.bar = &bar;

    auto& loading = root.addComponent<fake_loading>();
    loading.loading_bar = &bar;
    // In percent per second, while the image's fill amount runs from 0 to 1. A loading time of 4
    // seconds, say, would give 100 / 3.5, about 28.6.
    loading.speed = kLoadingBarSpeed;
    out.loading = &loading;
    out.root = &root;
    root.setActive(false);
    return out;
}

FreeCoinsPanelParts buildFreeCoinsPanel(engine::Runtime& rt, engine::SceneObject& canvas, FreeCurrencyActions actions) {
    FreeCoinsPanelParts out;
    auto& box = ui::modal(rt, "FreeCoinsPanel", canvas, kFreeCoinsSize, "FREE REWARD", c::kGold);
    // The modal hands back the inner box; its parent is the whole overlay, and that is what gets
    // shown, hidden and returned.
    auto& root = *box.parent();
    // Inactive before the component is added, so FreeCoinsPanel cannot start while its text and
    // button pointers are still null.
    root.setActive(false);
    auto& parts = root.addComponent<FreeCoinsPanel>();
    out.root = &root;
    out.parts = &parts;
    // The amount in this starting text is typed in, while the badge below takes its number from
    // kOfferCoins.
    parts.rewardText = &ui::labelNode(rt, "RewardText", box, a::kTop, {0, -112}, {380, 64},
                                      "WATCH AD TO GET 500 FREE COINS", 22, c::kText, engine::TextAlign::Center, true);

    auto& coins =
        ui::button(rt, "CoinsCollect", box, a::kBottom, {0, 150}, kWideButton, "WATCH AD", ui::ButtonStyle::Green, 28);
    rewardBadge(rt, coins, "ui_coin", "+" + std::to_string(MainMenuManager::kOfferCoins), c::kGold);
    bindAction(coins, root, std::move(actions.watchForCoins), "The coins collect button");
    auto& gems =
        ui::button(rt, "GemsCollect", box, a::kBottom, {0, 150}, kWideButton, "WATCH AD", ui::ButtonStyle::Green, 28);
    rewardBadge(rt, gems, "ui_gem", "+" + std::to_string(MainMenuManager::kOfferGems), c::kAccent);
    bindAction(gems, root, std::move(actions.watchForGems), "The gems collect button");
    // Both collect buttons stand at the same place, so just one may be active at a time; coins is
    // the one showing at first. The component gets the two objects to switch between, and the
    // caller gets the buttons.
    gems.object().setActive(false);
    parts.CoinsCollectButton = &coins.object();
    parts.GemsCollectButton = &gems.object();
    out.coinsCollect = &coins;
    out.gemsCollect = &gems;

    // The listener keeps a Ref and tests it, so a press after the panel is gone does nothing.
    engine::Ref<engine::SceneObject> panel = &root;
    out.close = &ui::backAction(
        ui::button(rt, "Close", box, a::kBottom, {0, 62}, kSmallButton, "LATER", ui::ButtonStyle::Red, 24));
    out.close->onClick.addListener(root, [panel] {
        if (panel) panel->setActive(false);
    });
    root.setActive(false);
    return out;
}

// The root carries no component of its own here, so it is enough to hide it once at the end. The
// struct is taken by value because its functions are moved into the listeners.
GemsOfferPanel buildGemsOfferPanel(engine::Runtime& rt, engine::SceneObject& canvas, GemsOfferActions actions) {
    GemsOfferPanel out;
    auto& box = ui::modal(rt, "WatchVideoGetGems", canvas, kGemsOfferSize, "FREE GEMS", c::kAccent);
    auto& root = *box.parent();
    out.root = &root;
    out.text =
        &ui::labelNode(rt, "Question", box, a::kTop, {0, -118}, {380, 76}, "DO YOU WANT TO WATCH VIDEO TO GET 10 GEMS",
                       22, c::kText, engine::TextAlign::Center, true);

    auto& ten =
        ui::button(rt, "TenGems", box, a::kBottom, {0, 172}, kWideButton, "WATCH VIDEO", ui::ButtonStyle::Green, 26);
    rewardBadge(rt, ten, "ui_gem", "+" + std::to_string(MainMenuManager::kOfferTenGems), c::kAccent);
    bindAction(ten, root, std::move(actions.watchForTenGems), "The ten gems button");
    auto& fifty =
        ui::button(rt, "FiftyGems", box, a::kBottom, {0, 172}, kWideButton, "WATCH VIDEO", ui::ButtonStyle::Green, 26);
    rewardBadge(rt, fifty, "ui_gem", "+" + std::to_string(MainMenuManager::kOfferFiftyGems), c::kAccent);
    // The note belongs to the fifty gems button and hangs below it, so it appears only together
    // with that offer.
    ui::labelNode(rt, "Note", fifty.object(), a::kBottom, {0, -22}, {300, 20},
                  std::to_string(MainMenuManager::kOfferVideosFor50Gems) + " VIDEOS, ONE AT A TIME", 14, c::kDim,
                  engine::TextAlign::Center, true);
    bindAction(fifty, root, std::move(actions.watchForFiftyGems), "The fifty gems button");
    // Same spot as the ten gems button, which is the one showing at first; to change the offer,
    // switch both objects and the question text.
    fifty.object().setActive(false);
    out.tenGemsButton = &ten.object();
    out.fiftyGemsButton = &fifty.object();

    engine::Ref<engine::SceneObject> panel = &root;
    out.close = &ui::backAction(
        ui::button(rt, "Close", box, a::kBottom, {0, 62}, kSmallButton, "NO THANKS", ui::ButtonStyle::Red, 22));
    // A given close action replaces the default instead of adding to it: nothing here hides the
    // panel then, so the action has to do it.
    if (actions.close) {
        out.close->onClick.addListener(root, std::move(actions.close));
    } else {
        out.close->onClick.addListener(root, [panel] {
            if (panel) panel->setActive(false);
        });
    }
    root.setActive(false);
    return out;
}

}  // namespace nebula
