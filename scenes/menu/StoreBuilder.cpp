/*
 * Builds the store's widgets once and wires their taps to ItemStat and to the reward component;
 * the purchases themselves are decided there. buildStorePage walks the item ids and the boosts,
 * and each card reads its row of kItemOffers or kBoostRefills by that number, so the tables' order
 * is also the order on the page. An item card hands its ItemStat the price, the currency flags and
 * the objects to switch, and a coin or gem item also gets a hidden confirmation on the panels
 * object. The video buttons end in requestRewardedVideo, which needs the scene's reward component
 * at the time of the tap, not while the page is built.
 */
#include "scenes/menu/StoreBuilder.h"

#include <string>
#include <utility>

#include "menus/BoostStockText.h"
#include "menus/ItemStat.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/menu/HangarPrices.h"
#include "scenes/shared/UiKit.h"

namespace nebula {

namespace {

using engine::Color;
using engine::Vec2;
namespace a = ui::anchor;
namespace c = ui::colors;

// The page, from its top.
constexpr float kItemsCaptionY = -16;
constexpr float kRefillsCaptionY = -514;
constexpr Vec2 kCaptionSize{500, 22};
constexpr int kCaptionFont = 15;
// Two columns centred at -128 and 128 with cards 252 wide leave a gap of 4 between them; rows 118
// apart with cards 112 high leave 6.
constexpr Vec2 kCardSize{252, 112};
constexpr float kCardColumnX = 128;
constexpr float kFirstCardY = -86;
constexpr float kCardStepY = 118;
constexpr int kCardColumns = 2;
constexpr Vec2 kRefillSize{164, 140};
// Three cards 164 wide, 172 apart, reach from -254 to 254, the same outer edges as the two item
// columns (128 + 126). Change one width and the other row no longer lines up.
constexpr float kRefillStepX = 172;
constexpr float kRefillY = -596;

// An item card, from its centre.
constexpr Vec2 kIconAt{-86, 4};
constexpr float kIconSize = 70;
// Sits on the icon's upper right corner: the icon's right edge is at -86 + 35 = -51, and so is the
// badge's, at -68 + 17.
constexpr Vec2 kBadgeAt{-68, 30};
constexpr float kBadgeSize = 34;
constexpr int kBadgeFont = 15;
constexpr Vec2 kNameAt{38, 32};
// Centred at x 38, a line runs from -46 to 122: clear of the icon, which ends at -51, and inside
// the card's edge at 126.
constexpr Vec2 kLineSize{168, 22};
constexpr int kNameFont = 15;
constexpr Vec2 kEffectAt{38, 8};
constexpr int kEffectFont = 12;
// One slot with three uses: the price pill, the watch button and the done mark are all placed
// here, so they overlap unless some of them are inactive.
constexpr Vec2 kBottomAt{38, -30};
constexpr Vec2 kBottomSize{168, 40};
constexpr float kCurrencyIcon = 28;
constexpr Vec2 kCurrencyAt{-56, 0};
constexpr Vec2 kAmountAt{14, 0};
constexpr Vec2 kAmountSize{110, 30};
constexpr int kAmountFont = 20;
constexpr Vec2 kCountIconAt{-36, 8};
constexpr float kCountIcon = 20;
constexpr Vec2 kCountAt{56, 8};
constexpr Vec2 kCountSize{150, 22};
constexpr int kCountFont = 14;
constexpr int kDoneFont = 18;
constexpr Color kPriceTint{0.55f, 0.6f, 0.95f, 1};
constexpr Color kCardTint{0.85f, 0.9f, 1, 1};

// A refill card, from its centre.
constexpr Vec2 kRefillIconAt{0, 28};
constexpr float kRefillIcon = 62;
constexpr Vec2 kStockAt{56, 48};
constexpr float kStockBadge = 40;
constexpr int kStockFont = 19;
constexpr Vec2 kRefillNameAt{0, -14};
constexpr Vec2 kRefillNameSize{156, 18};
constexpr int kRefillNameFont = 12;
constexpr Vec2 kWatchAt{0, -44};
constexpr Vec2 kWatchSize{140, 42};
constexpr int kWatchFont = 20;

// A video button: the kit's green button, the symbol on its left.
constexpr engine::SliceBorder kButtonBorder{30, 24, 30, 24};
constexpr float kVideoIconShare = 0.62f;  // of the button's height
constexpr float kVideoIconInset = 10;
constexpr float kVideoIconLift = 2;  // the kit's buttons have a shadow below

// The confirmation of an item.
constexpr Vec2 kConfirmSize{420, 420};
constexpr Vec2 kConfirmIconAt{0, 70};
constexpr float kConfirmIcon = 110;
constexpr Vec2 kConfirmNameAt{0, -10};
constexpr Vec2 kConfirmNameSize{380, 34};
constexpr int kConfirmNameFont = 26;
constexpr Vec2 kConfirmPriceAt{0, -56};
constexpr Vec2 kConfirmButtonSize{160, 64};
// Half the distance between the two buttons' centres; with buttons 160 wide it leaves 2 * (92 -
// 80) = 24 between them.
constexpr float kConfirmButtonX = 92;
constexpr float kConfirmButtonsFromBottom = 64;

// Anything but gems counts as coins here and in currencyColor. Offers paid in videos must not come
// this way; itemCard asks for a currency only in its branch for coins and gems.
const char* currencyIcon(Currency currency) { return currency == Currency::Gems ? "ui_gem" : "ui_coin"; }
Color currencyColor(Currency currency) { return currency == Currency::Gems ? c::kAccent : c::kGold; }

// Makes a square picture that takes no pointer hits, so a tap on an icon reaches the button it
// lies on. The size is used for both sides, whatever the sprite's own proportions.
engine::Image& picture(engine::Runtime& rt, engine::SceneObject& parent, const char* name, Vec2 at, float size,
                       const std::string& sprite) {
    auto& img = ui::image(ui::node(rt, name, parent, a::kCenter, at, {size, size}), sprite);
    img.raycastTarget = false;
    return img;
}

// A round badge with a number, on an icon's corner.
engine::Text& badge(engine::Runtime& rt, engine::SceneObject& parent, const char* name, Vec2 at, float size,
                    const std::string& text, int font) {
    // The same node carries the round image and the label, so the number stays centred in the
    // badge at any size.
    auto& o = ui::node(rt, name, parent, a::kCenter, at, {size, size});
    ui::image(o, "map_badge").raycastTarget = false;
    return ui::label(o, text, font, c::kText, engine::TextAlign::Center, true);
}

// What shows once the price is gone: a tick and a word.
engine::SceneObject& doneMark(engine::Runtime& rt, engine::SceneObject& card, const char* word) {
    // Starts inactive, because it shares its place with the price or the watch button. The caller
    // stores it in the item's ownedMark, through which it can be shown later.
    auto& done = ui::node(rt, "Done", card, a::kCenter, kBottomAt, kBottomSize);
    done.setActive(false);
    picture(rt, done, "Tick", {-50, 0}, kCurrencyIcon, "ui_tick");
    ui::labelNode(rt, "Word", done, a::kCenter, {16, 0}, kAmountSize, word, kDoneFont, c::kGood,
                  engine::TextAlign::Center, true);
    return done;
}

// Builds the hidden dialog of one coin or gem item. ui::modal gives back the inner box, but the
// object to show and hide is the box's parent, so that root is switched off at the end and
// returned for UpgradeDronePowerImage.
engine::SceneObject& confirmation(engine::Runtime& rt, engine::SceneObject& panels, int id, const ItemOffer& offer,
                                  ItemStat& item) {
    auto& box = ui::modal(rt, "ConfirmItem-" + std::to_string(id), panels, kConfirmSize, "BUY POWER-UP");
    auto& root = *box.parent();
    picture(rt, box, "Icon", kConfirmIconAt, kConfirmIcon, offer.icon);
    // An empty badge text means no badge; the text must not be a null pointer, since its first
    // character is read. The offset of 40 puts it near the corner of the 110-unit icon, whose half
    // is 55.
    if (offer.badge[0] != '\0')
        badge(rt, box, "Badge", kConfirmIconAt + Vec2{40, 40}, kBadgeSize * 1.3f, offer.badge, kBadgeFont + 4);
    ui::labelNode(rt, "Name", box, a::kCenter, kConfirmNameAt, kConfirmNameSize, offer.name, kConfirmNameFont, c::kText,
                  engine::TextAlign::Center, true);
    auto& price = ui::node(rt, "Price", box, a::kCenter, kConfirmPriceAt, {200, 44});
    picture(rt, price, "Currency", {-50, 0}, 36, currencyIcon(offer.currency));
    ui::labelNode(rt, "Amount", price, a::kCenter, {20, 0}, {120, 40}, std::to_string(offer.price), 30,
                  currencyColor(offer.currency), engine::TextAlign::Center, true);

    // Both listeners keep a copy of this reference and test it at each tap, so a button does
    // nothing once the item is gone. They are registered with the dialog's root, not with the
    // item.
    engine::Ref<ItemStat> target = &item;
    ui::button(rt, "Yes", box, a::kBottom, {kConfirmButtonX, kConfirmButtonsFromBottom}, kConfirmButtonSize, "BUY",
               ui::ButtonStyle::Green, 28)
        .onClick.addListener(root, [target] {
            if (target) target->PurchasePower();
        });
    ui::backAction(ui::button(rt, "No", box, a::kBottom, {-kConfirmButtonX, kConfirmButtonsFromBottom},
                              kConfirmButtonSize, "NO", ui::ButtonStyle::Red, 28))
        .onClick.addListener(root, [target] {
            if (target) target->ClosePowerUpgradeScreen();
        });
    root.setActive(false);
    return root;
}

// Builds one card and returns its ItemStat. The id must be a valid row of kItemOffers, as nothing
// checks it here. Even ids go left and odd ones right, two to a row: id 5 lands at x 128 and y -86
// - 2 * 118 = -322.
ItemStat& itemCard(engine::Runtime& rt, engine::SceneObject& page, engine::SceneObject& panels, int id) {
    const ItemOffer& offer = kItemOffers[static_cast<std::size_t>(id)];
    const float x = (id % kCardColumns == 0 ? -1.0f : 1.0f) * kCardColumnX;
    const float y = kFirstCardY - static_cast<float>(id / kCardColumns) * kCardStepY;
    auto& card = ui::node(rt, "Item-" + std::to_string(id), page, a::kTop, {x, y}, kCardSize);
    ui::panel(card, kCardTint);
    auto& button = card.addComponent<engine::Button>();
    auto& item = card.addComponent<ItemStat>();
    // The currency becomes three flags, of which one is true. For a gem pack the price is a number
    // of videos, not an amount of coins or gems.
    item.ID = id;
    item.price = offer.price;
    item.isCoin = offer.currency == Currency::Coins;
    item.isGem = offer.currency == Currency::Gems;
    item.isAd = offer.currency == Currency::Videos;
    engine::Ref<ItemStat> self = &item;
    // The whole card is a button, for gem packs too, and a tap on it goes to OnPurchasePower. The
    // pictures and the price pill on top take no pointer hits, so they don't block it.
    button.onClick.addListener(item, [self] {
        if (self) self->OnPurchasePower();
    });

    picture(rt, card, "Icon", kIconAt, kIconSize, offer.icon);
    if (offer.badge[0] != '\0') badge(rt, card, "Badge", kBadgeAt, kBadgeSize, offer.badge, kBadgeFont);
    ui::labelNode(rt, "Name", card, a::kCenter, kNameAt, kLineSize, offer.name, kNameFont, c::kText,
                  engine::TextAlign::Left, true);

    // Coin and gem items end inside this block with the pill as priceImage. Gem packs skip it:
    // they get no effect line and no confirmation, so UpgradeDronePowerImage is left unset for
    // them.
    if (!item.isAd) {
        ui::labelNode(rt, "Effect", card, a::kCenter, kEffectAt, kLineSize, offer.effect, kEffectFont, c::kDim,
                      engine::TextAlign::Left);
        item.ownedMark = &doneMark(rt, card, "OWNED");
        auto& pill = ui::node(rt, "Price", card, a::kCenter, kBottomAt, kBottomSize);
        ui::panel(pill, kPriceTint).raycastTarget = false;
        picture(rt, pill, "Currency", kCurrencyAt, kCurrencyIcon, currencyIcon(offer.currency));
        item.priceText =
            &ui::labelNode(rt, "Amount", pill, a::kCenter, kAmountAt, kAmountSize, std::to_string(offer.price),
                           kAmountFont, currencyColor(offer.currency), engine::TextAlign::Center, true);
        item.priceImage = &pill;
        // Comes after the card's own fields are filled, and goes on the panels object so that the
        // dialog is not a child of the page.
        item.UpgradeDronePowerImage = &confirmation(rt, panels, id, offer, item);
        return item;
    }

    // A gem pack: the videos still to watch, and the button that asks for the next one.
    item.priceImage = &picture(rt, card, "VideoIcon", kCountIconAt, kCountIcon, "icon_video").object();
    item.priceText =
        &ui::labelNode(rt, "Count", card, a::kCenter, kCountAt, kCountSize, std::to_string(offer.price) + " VIDEO AD",
                       kCountFont, c::kAccent, engine::TextAlign::Left, true);
    item.ownedMark = &doneMark(rt, card, "CLAIMED");
    auto& watch = videoButton(rt, card, "Watch", kBottomAt, kBottomSize, "WATCH", kWatchFont);
    // Finds the symbol by the child name that videoButton gives it. Rename it there and this
    // lookup no longer finds it.
    item.adImage = watch.object().findChild("Video");
    watch.onClick.addListener(item, [self] {
        if (!self) return;
        // The target names this item as the one the video is for. No item index is passed, so the
        // component's powerUpIndex stays as it was.
        AdmobRewardedVideo::Target target;
        target.storeEntry = self;
        requestRewardedVideo(AdmobRewardedVideo::kStoreVideo, std::nullopt, std::move(target));
    });
    item.videoOffer = &watch.object();
    return item;
}

// Builds one boost's card with its stock badge and video button. Boosts 0, 1 and 2 stand at x
// -172, 0 and 172, so the middle one is centred; a fourth would need a new layout.
engine::Button& refillCard(engine::Runtime& rt, engine::SceneObject& page, int boost) {
    const BoostRefill& refill = kBoostRefills[static_cast<std::size_t>(boost)];
    const float x = (static_cast<float>(boost) - 1) * kRefillStepX;
    auto& card = ui::node(rt, "Refill-" + std::to_string(boost), page, a::kTop, {x, kRefillY}, kRefillSize);
    ui::panel(card, kCardTint);
    picture(rt, card, "Icon", kRefillIconAt, kRefillIcon, refill.icon);
    auto& stock = card.addComponent<BoostStockText>();
    stock.boost = boost;
    stock.prefix = "";
    // The "0" is only the text the badge is made with; BoostStockText holds the label and the
    // boost number.
    stock.label = &badge(rt, card, "Stock", kStockAt, kStockBadge, "0", kStockFont);
    ui::labelNode(rt, "Name", card, a::kCenter, kRefillNameAt, kRefillNameSize, refill.name, kRefillNameFont, c::kText,
                  engine::TextAlign::Center, true);
    auto& watch = videoButton(rt, card, "Watch", kWatchAt, kWatchSize, "+1", kWatchFont);
    // The boost is captured by value and goes out as the item index, while the target stays empty:
    // a refill is told apart by its number, not by a store entry.
    watch.onClick.addListener(
        card, [boost] { requestRewardedVideo(AdmobRewardedVideo::kBoostUnit, boost, AdmobRewardedVideo::Target{}); });
    return watch;
}

}  // namespace

// Sizes the symbol from the button's height and gives the caption the rest of the width. For a
// button of 168 by 40 the symbol is 24.8 wide and centred at -84 + 10 + 12.4 = -61.6. It ends at
// -49.2, so the caption is 133.2 wide and centred at 17.4. A narrow, high button leaves the
// caption little room.
engine::Button& videoButton(engine::Runtime& rt, engine::SceneObject& parent, const char* name, Vec2 at, Vec2 size,
                            const char* caption, int fontSize) {
    auto& o = ui::node(rt, name, parent, a::kCenter, at, size);
    auto& look = ui::image(o, "ui_button_green");
    // Sliced drawing keeps the corners' shape while the middle stretches, so one picture serves
    // buttons of different widths.
    look.type = engine::ImageType::Sliced;
    look.border = kButtonBorder;
    auto& button = o.addComponent<engine::Button>();
    const float icon = size.y * kVideoIconShare;
    const float iconX = -size.x / 2 + kVideoIconInset + icon / 2;
    picture(rt, o, "Video", {iconX, kVideoIconLift}, icon, "icon_video");
    // The caption takes the room right of the symbol.
    const float left = iconX + icon / 2;
    ui::labelNode(rt, "Caption", o, a::kCenter, {(left + size.x / 2) / 2, kVideoIconLift},
                  {size.x / 2 - left, size.y - 8}, caption, fontSize, c::kText, engine::TextAlign::Center, true);
    return button;
}

// The index has to be stored before the call, because ShowRewardedVideoFor takes only the row and
// the target. With no index the stored one is left alone, so a row that reads it must pass one.
void requestRewardedVideo(int row, std::optional<int> powerUpIndex, AdmobRewardedVideo::Target target) {
    AdmobRewardedVideo* rewards = AdmobRewardedVideo::Instance.get();
    if (!rewards) {
        engine::logError("The scene has no reward component; no video is asked for.");
        return;
    }
    if (powerUpIndex) rewards->powerUpIndex = *powerUpIndex;
    rewards->ShowRewardedVideoFor(row, std::move(target));
}

// The returned pointers don't own anything; the widgets belong to the scene objects, and the
// pointers must not be used after those are destroyed. Each sits at its item id or boost number.
StorePage buildStorePage(engine::Runtime& rt, engine::SceneObject& page, engine::SceneObject& panels) {
    StorePage out;
    ui::labelNode(rt, "ItemsCaption", page, a::kTop, {0, kItemsCaptionY}, kCaptionSize, "POWER-UPS, YOURS FOR GOOD",
                  kCaptionFont, c::kDim, engine::TextAlign::Center, true);
    for (int id = 0; id < kPowerItemCount; ++id)
        out.items[static_cast<std::size_t>(id)] = &itemCard(rt, page, panels, id);
    ui::labelNode(rt, "RefillsCaption", page, a::kTop, {0, kRefillsCaptionY}, kCaptionSize,
                  "BOOST REFILLS: ONE VIDEO, ONE MORE", kCaptionFont, c::kDim, engine::TextAlign::Center, true);
    for (int boost = 0; boost < kBoostCount; ++boost)
        out.refills[static_cast<std::size_t>(boost)] = &refillCard(rt, page, boost);
    return out;
}

}  // namespace nebula
