/*
 * Builds the hangar panel's object tree in code and wires it to the ShopHandler on its root.
 * buildHangar adds the handler first, then fills its fields and lists with the objects that the
 * helpers create. Those lists are matched by position, so creation order matters: the drone lists
 * follow the drone number, the tab highlights and pages follow the tab number. showcase has to run
 * before the entries are made, because the entry loop reads the video buttons it leaves in the
 * returned HangarPanel. The panel is handed back inactive, set to the drones tab.
 */
#include "scenes/menu/HangarBuilder.h"

#include <string>
#include <utility>

#include "core/DronesData.h"
#include "menus/ItemStat.h"
#include "menus/SelectedDroneMark.h"
#include "menus/ShopHandler.h"
#include "menus/UnlockDroneOffer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/menu/HangarPrices.h"
#include "scenes/menu/StoreBuilder.h"
#include "scenes/shared/BuildScope.h"
#include "scenes/shared/GameAssets.h"
#include "scenes/shared/UiKit.h"
#include "services/AdmobRewardedVideo.h"

namespace nebula {

namespace {

using engine::Color;
using engine::Vec2;
namespace a = ui::anchor;
namespace c = ui::colors;

// The screen's bands, in points of the 540 x 960 design screen.
constexpr float kScreenHeight = 960;
constexpr float kTopBarHeight = 100;
// The pages start below the tabs: a 62-point tab centred 138 down ends at 169, which leaves 7
// points before the page. On the 960 screen a page is then 784 high.
constexpr float kPagesTop = 176;
constexpr Color kBackdropTint{0.55f, 0.6f, 0.8f, 1};
constexpr Color kBackdropDim{0, 0, 0.05f, 0.45f};

// Top bar, as on the level map.
constexpr Vec2 kBackAt{72, -50};
constexpr Vec2 kBackSize{116, 58};
constexpr int kBackFont = 22;
constexpr Vec2 kPillSize{140, 46};
constexpr Vec2 kCoinPillAt{-230, -50};
constexpr Vec2 kGemPillAt{-80, -50};
constexpr float kPillIcon = 34;
constexpr Vec2 kPillIconAt{-kPillSize.x / 2 + 26, 0};
constexpr Vec2 kPillAmountAt{14, 0};
constexpr Vec2 kPillAmountSize{86, 32};
constexpr int kPillFont = 22;
constexpr Color kPillTint{1, 1, 1, 0.9f};

// Tabs.
constexpr float kTabsY = -138;
// Half the distance between the two tab centres. A tab 244 wide reaches from 4 to 248 points off
// the middle, so 8 points stay free between the two and both fit the half screen of 270.
constexpr float kTabX = 126;
constexpr Vec2 kTabSize{244, 62};
constexpr Vec2 kTabIconAt{-78, 0};
constexpr float kTabIcon = 44;
constexpr Vec2 kTabCaptionAt{20, 0};
constexpr Vec2 kTabCaptionSize{150, 36};
constexpr int kTabFont = 24;
constexpr Color kTabTint{0.5f, 0.55f, 0.8f, 0.85f};

// The shown drone, from the drones page's top.
constexpr float kShowcaseY = -152;
// Centred 152 below the page's top, the card covers 6 to 298. The first entry row starts at 310,
// so a taller card needs kFirstEntryY moved as well.
constexpr Vec2 kShowcaseSize{508, 292};
constexpr float kDisplayX = -124;
constexpr Vec2 kPictureAt{kDisplayX, 10};
constexpr float kPictureSize = 176;
constexpr float kGlowSize = 250;
constexpr Color kGlowTint{0.4f, 0.85f, 1, 0.35f};
constexpr Vec2 kDroneNameAt{kDisplayX, 118};
constexpr Vec2 kDroneNameSize{230, 30};
constexpr int kDroneNameFont = 22;
constexpr Vec2 kWatchAt{kDisplayX, -114};
constexpr Vec2 kWatchSize{214, 50};
constexpr int kWatchFont = 19;
constexpr float kStatsX = 128;
constexpr float kDamageCaptionY = 114;
constexpr float kDamageY = 84;
constexpr float kShieldCaptionY = 44;
constexpr float kShieldY = 14;
constexpr Vec2 kStatCaptionSize{220, 18};
constexpr int kStatCaptionFont = 14;
constexpr float kArrowX = kStatsX - 6;
constexpr Vec2 kArrowSize{30, 30};
// The offsets of 65 keep both values clear of the arrow. The current value's box ends at 57 + 48 =
// 105 and the arrow's starts at 107; the upgraded value's box starts at 139, 2 points past the
// arrow's end. A change to kStatValueSize or kArrowSize has to be matched here.
constexpr Vec2 kCurrentAt{kArrowX - 65, 0};   // right-aligned up to the arrow
constexpr Vec2 kUpgradedAt{kArrowX + 65, 0};  // left-aligned from the arrow
constexpr Vec2 kStatValueSize{96, 36};
constexpr int kStatFont = 27;
constexpr Vec2 kUpgradeAt{kStatsX, -90};
constexpr Vec2 kUpgradeSize{226, 100};
constexpr Vec2 kUpgradeCaptionAt{0, 20};
constexpr Vec2 kUpgradeCaptionSize{200, 34};
constexpr int kUpgradeFont = 26;
constexpr Vec2 kUpgradeCurrencyAt{-30, -20};
constexpr float kUpgradeCurrency = 30;
constexpr Vec2 kUpgradePriceAt{20, -20};
constexpr Vec2 kUpgradePriceSize{90, 30};
constexpr int kUpgradePriceFont = 24;

// The entries: four columns, three rows, from the drones page's top.
constexpr int kColumns = 4;
constexpr Vec2 kEntrySize{120, 120};
// Four columns put the centres at -189, -63, 63 and 189, so the outer entries end 249 points from
// the middle. The three rows are centred at -370, -498 and -626 and end 686 below the page's top.
constexpr float kEntryStepX = 126;
constexpr float kEntryStepY = 128;
constexpr float kFirstEntryY = -370;
constexpr Color kEntryTint{0.85f, 0.9f, 1, 1};
constexpr Vec2 kEntryIconAt{0, 16};
constexpr float kEntryIcon = 72;
constexpr Vec2 kEntryPriceAt{14, -38};
constexpr Vec2 kEntryPriceSize{84, 26};
constexpr int kEntryPriceFont = 19;
constexpr Vec2 kEntryPriceIconAt{-32, -38};
constexpr float kEntryPriceIcon = 26;
constexpr Vec2 kStarsAt{0, -38};
constexpr float kStar = 18;
constexpr float kStarStep = 19;
constexpr int kStarCount = 5;
constexpr Vec2 kLockAt{40, 38};  // on the entry; the lock goes with the price icon
constexpr float kLock = 26;
// Six points wider than an entry on each side. The ring reaches 66 from the entry's centre, just
// where the neighbour 126 away begins.
constexpr float kSelectedRing = 132;

// Panels.
constexpr Vec2 kConfirmSize{420, 460};
constexpr Vec2 kOfferPictureAt{0, 70};
constexpr float kOfferPicture = 130;
constexpr float kOfferGlow = 190;
constexpr Vec2 kOfferNameAt{0, -20};
constexpr Vec2 kOfferNameSize{360, 34};
constexpr int kOfferNameFont = 28;
constexpr Vec2 kOfferPriceAt{0, -66};
constexpr Vec2 kOfferPriceSize{220, 44};
constexpr Vec2 kOfferCurrencyAt{-40, 0};
constexpr float kOfferCurrency = 38;
constexpr Vec2 kOfferAmountAt{46, 0};
constexpr Vec2 kOfferAmountSize{120, 40};
constexpr int kOfferAmountFont = 30;
constexpr Vec2 kMessageSize{420, 340};
constexpr Vec2 kPanelTextAt{0, 20};
constexpr Vec2 kPanelTextSize{360, 80};
constexpr int kPanelFont = 22;
constexpr Vec2 kHintAt{0, -44};
constexpr Vec2 kHintSize{360, 40};
constexpr int kHintFont = 15;
constexpr Vec2 kPanelButtonSize{160, 64};
// Two buttons 160 wide at plus and minus 92 leave 24 points between them.
constexpr float kPanelButtonX = 92;
constexpr float kPanelButtonsFromBottom = 64;
constexpr int kPanelButtonFont = 26;
// The timed pictures sit over the shown drone and let touches through.
constexpr float kToastY = -330;
// Placed from the panel's top, not the page's: the strip covers 282 to 378, inside the showcase
// card, which covers 182 to 474 measured the same way.
constexpr Vec2 kToastSize{460, 96};
constexpr int kToastFont = 22;
constexpr float kToastIcon = 70;
constexpr float kToastInset = 7;
constexpr Color kToastInside{0.07f, 0.09f, 0.22f, 1};
constexpr Color kRefusedInside{0.28f, 0.06f, 0.1f, 1};

// Returns the object it switches off, so it can wrap a creation call and the result can still be
// given an image or stored.
engine::SceneObject& hidden(engine::SceneObject& o) {
    o.setActive(false);
    return o;
}

// The image is no touch target, so a press on it is left to the button it lies on. An object that
// has to catch touches gets its image straight from ui::image instead.
engine::Image& picture(engine::Runtime& rt, engine::SceneObject& parent, const std::string& name, Vec2 at, Vec2 size,
                       const std::string& sprite, Color color = Color::white()) {
    auto& img = ui::image(ui::node(rt, name, parent, a::kCenter, at, size), sprite, color);
    img.raycastTarget = false;
    return img;
}

// Returns only the amount label, which buildHangar keeps in the handler; "0" stands there until
// the text is set.
engine::Text& balance(engine::Runtime& rt, engine::SceneObject& bar, const std::string& name, Vec2 at, const char* icon,
                      Color color) {
    auto& pill = ui::node(rt, name, bar, a::kTopRight, at, kPillSize);
    ui::panel(pill, kPillTint).raycastTarget = false;
    picture(rt, pill, "Icon", kPillIconAt, {kPillIcon, kPillIcon}, icon);
    return ui::labelNode(rt, "Amount", pill, a::kCenter, kPillAmountAt, kPillAmountSize, "0", kPillFont, color,
                         engine::TextAlign::Left, true);
}

// A tab: its button, and the highlight over it while it is open.
engine::Button& tab(engine::Runtime& rt, engine::SceneObject& root, const char* name, float x, const char* icon,
                    const char* caption, ShopHandler& shop) {
    auto& o = ui::node(rt, name, root, a::kTop, {x, kTabsY}, kTabSize);
    auto& back = ui::image(o, "ui_button", kTabTint);
    back.type = engine::ImageType::Sliced;
    back.border = {30, 24, 30, 24};
    auto& button = o.addComponent<engine::Button>();
    // Added before the icon and the caption, so that these later children are drawn over it and
    // stay readable while the tab is lit.
    auto& highlight = ui::fill(rt, "Highlight", o);
    auto& lit = ui::image(highlight, "ui_button_green");
    lit.type = engine::ImageType::Sliced;
    lit.border = {30, 24, 30, 24};
    lit.raycastTarget = false;
    // Appended in call order, so the first tab built owns highlights[0]. buildHangar therefore has
    // to build the store tab before the drones tab, to match the order of shop.shops.
    shop.highlights.emplace_back(&highlight);
    picture(rt, o, "Icon", kTabIconAt, {kTabIcon, kTabIcon}, icon);
    ui::labelNode(rt, "Caption", o, a::kCenter, kTabCaptionAt, kTabCaptionSize, caption, kTabFont, c::kText,
                  engine::TextAlign::Center, true);
    return button;
}

// One of the two value rows: "50 -> 60".
void statRow(engine::Runtime& rt, engine::SceneObject& card, const char* caption, float captionY, float y,
             engine::Ref<engine::Text>& current, engine::Ref<engine::Text>& upgraded) {
    ui::labelNode(rt, std::string(caption) + "Caption", card, a::kCenter, {kStatsX, captionY}, kStatCaptionSize,
                  caption, kStatCaptionFont, c::kDim, engine::TextAlign::Center, true);
    // The row's y is added to a position whose own y is 0, so both rows share the same columns:
    // the damage value lands at (57, 84) and the shield value at (57, 14). The label goes out
    // through the reference, straight into the handler's field.
    current = &ui::labelNode(rt, std::string("Current") + caption, card, a::kCenter, kCurrentAt + Vec2{0, y},
                             kStatValueSize, "0", kStatFont, c::kText, engine::TextAlign::Right, true);
    ui::labelNode(rt, std::string(caption) + "Arrow", card, a::kCenter, {kArrowX, y}, kArrowSize, "\xE2\x86\x92",
                  kStatFont, c::kDim, engine::TextAlign::Center, true);
    upgraded = &ui::labelNode(rt, std::string("Upgraded") + caption, card, a::kCenter, kUpgradedAt + Vec2{0, y},
                              kStatValueSize, "0", kStatFont, c::kGood, engine::TextAlign::Left, true);
}

// Fills the handler's displays, value labels and upgrade control, and leaves the watch buttons in
// `out.droneVideoButtons`. A slot stays null for a drone that is not paid for with videos, and
// buildHangar tells the two kinds apart by that.
void showcase(engine::Runtime& rt, engine::SceneObject& page, ShopHandler& shop, HangarPanel& out) {
    auto& card = ui::node(rt, "Showcase", page, a::kTop, {0, kShowcaseY}, kShowcaseSize);
    ui::panel(card).raycastTarget = false;

    // One large display per drone; the hangar shows one. A video drone's button sits on its own.
    auto& displays = ui::fill(rt, "Displays", card);
    for (int n = 0; n < kDroneCount; ++n) {
        const DroneOffer& offer = kDroneOffers[static_cast<std::size_t>(n)];
        // Glow, picture, name and watch button share this one parent, so switching it shows or
        // hides them together.
        auto& d = ui::fill(rt, "Display-" + std::to_string(n), displays);
        picture(rt, d, "Glow", kPictureAt, {kGlowSize, kGlowSize}, "spark", kGlowTint);
        picture(rt, d, "Picture", kPictureAt, {kPictureSize, kPictureSize}, "drone_" + std::to_string(n));
        ui::labelNode(rt, "Name", d, a::kCenter, kDroneNameAt, kDroneNameSize, offer.name, kDroneNameFont, c::kGold,
                      engine::TextAlign::Center, true);
        if (offer.currency == Currency::Videos) {
            auto& watch = videoButton(rt, d, "Watch", kWatchAt, kWatchSize, "WATCH VIDEO", kWatchFont);
            // With the present price list this runs for drones 2, 5 and 8. The press is bound
            // later, in buildHangar, because it needs the drone's entry button, which does not
            // exist yet.
            out.droneVideoButtons[static_cast<std::size_t>(n)] = &watch.object();
        }
        d.setActive(n == 0);
        // Position n in this list has to be drone n, so the loop must not skip a drone. Display 0
        // is the one left on at the start.
        shop.displayDrones.emplace_back(&d);
    }

    statRow(rt, card, "DAMAGE", kDamageCaptionY, kDamageY, shop.currentDamage, shop.upgradedDamage);
    statRow(rt, card, "SHIELD", kShieldCaptionY, kShieldY, shop.currentShield, shop.upgradedShield);

    // The upgrade control: coins for the first upgrade, gems for the others.
    auto& upgrade = ui::node(rt, "Upgrade", card, a::kCenter, kUpgradeAt, kUpgradeSize);
    auto& look = ui::image(upgrade, "ui_button_green");
    look.type = engine::ImageType::Sliced;
    look.border = {30, 24, 30, 24};
    shop.upgradeButton = &upgrade.addComponent<engine::Button>();
    ui::labelNode(rt, "Caption", upgrade, a::kCenter, kUpgradeCaptionAt, kUpgradeCaptionSize, "UPGRADE", kUpgradeFont,
                  c::kText, engine::TextAlign::Center, true);
    auto& coinForm = picture(rt, upgrade, "Coins", kUpgradeCurrencyAt, {kUpgradeCurrency, kUpgradeCurrency}, "ui_coin");
    auto& gemForm = picture(rt, upgrade, "Gems", kUpgradeCurrencyAt, {kUpgradeCurrency, kUpgradeCurrency}, "ui_gem");
    hidden(gemForm.object());
    // Position 0 is the coin form and position 1 the gem form. The control starts in the coin
    // form, with the gem icon off and a price of 1000.
    shop.upgradeWithCoinAndGems = {&coinForm.object(), &gemForm.object()};
    shop.upgradePrice = &ui::labelNode(rt, "Price", upgrade, a::kCenter, kUpgradePriceAt, kUpgradePriceSize, "1000",
                                       kUpgradePriceFont, c::kGold, engine::TextAlign::Center, true);
}

// An entry: the button with its picture, price (child 1), stars (child 2) and price icon
// (child 3), and the mark of the selected drone.
DronesData& entry(engine::Runtime& rt, engine::SceneObject& grid, int n, ShopHandler& shop,
                  engine::SceneObject*& selectedMark) {
    const DroneOffer& offer = kDroneOffers[static_cast<std::size_t>(n)];
    // n % 4 is the column and n / 4 the row; taking off 1.5 centres the four columns on the page.
    // Drone 6 sits in column 2 of row 1, so x = 0.5 * 126 = 63 and y = -370 - 128 = -498.
    const float x = (static_cast<float>(n % kColumns) - 1.5f) * kEntryStepX;
    const float y = kFirstEntryY - static_cast<float>(n / kColumns) * kEntryStepY;
    auto& o = ui::node(rt, "Drone-" + std::to_string(n), grid, a::kTop, {x, y}, kEntrySize);
    ui::panel(o, kEntryTint);
    // The position in the list is the drone number. buildHangar also relies on this being the
    // newest element, since it takes back() after the call to reach the same button.
    shop.droneButtons.emplace_back(&o.addComponent<engine::Button>());
    auto& data = o.addComponent<DronesData>();
    data.droneNo = n;
    data.price = offer.price;
    // At most one of these three flags is set. An owned drone such as number 0 has none of them,
    // so it must not be taken for a coin drone with a price of 0.
    data.isCoins = offer.currency == Currency::Coins;
    data.isGems = offer.currency == Currency::Gems;
    data.isAds = offer.currency == Currency::Videos;

    // Has to stay the first child: the price, stars and price icon are counted from here by
    // creation order, so a new child belongs behind them.
    picture(rt, o, "Icon", kEntryIconAt, {kEntryIcon, kEntryIcon}, "drone_" + std::to_string(n));
    std::string price;
    // These defaults are the coin look, which is why the Coins case sets only the text. Owned
    // keeps them as well, but its text stays empty and its icon is switched off further down.
    const char* icon = "ui_coin";
    Color color = c::kGold;
    switch (offer.currency) {
        case Currency::Owned:
            break;
        case Currency::Coins:
            price = std::to_string(offer.price);
            break;
        case Currency::Gems:
            price = std::to_string(offer.price);
            icon = "ui_gem";
            color = c::kAccent;
            break;
        case Currency::Videos:
            price = std::to_string(offer.price) + " ADS";
            icon = "icon_video";
            color = c::kText;
            break;
    }
    ui::labelNode(rt, "Price", o, a::kCenter, kEntryPriceAt, kEntryPriceSize, price, kEntryPriceFont, color,
                  engine::TextAlign::Center, true);
    // The stars lie at the same height as the price and would cover it, so the entry starts with
    // the price showing and the stars off.
    auto& stars = hidden(ui::node(rt, "Stars", o, a::kCenter, kStarsAt, {kStarStep * kStarCount, kStar}));
    for (int s = 0; s < kStarCount; ++s) {
        // Star 2 is the middle one, so the offsets run from -38 to 38 in steps of 19. Each empty
        // star has its own Fill child, hidden at first; switching that child on fills the star
        // without a change of sprite.
        auto& star = ui::node(rt, "Star-" + std::to_string(s), stars, a::kCenter,
                              {(static_cast<float>(s) - 2) * kStarStep, 0}, {kStar, kStar});
        ui::image(star, "ui_star_empty").raycastTarget = false;
        ui::image(hidden(ui::fill(rt, "Fill", star)), "ui_star").raycastTarget = false;
    }
    auto& priceIcon = picture(rt, o, "PriceIcon", kEntryPriceIconAt, {kEntryPriceIcon, kEntryPriceIcon}, icon);
    // A child of the price icon, so that one switch hides both. kLockAt is measured on the entry,
    // so the icon's own place is taken off: (40, 38) - (-32, -38) = (72, 76).
    picture(rt, priceIcon.object(), "Lock", kLockAt - kEntryPriceIconAt, {kLock, kLock}, "ui_lock");
    if (offer.currency == Currency::Owned) priceIcon.object().setActive(false);
    auto& mark = hidden(ui::node(rt, "Selected", o, a::kCenter, {0, 0}, {kSelectedRing, kSelectedRing}));
    ui::image(mark, "map_halo", c::kAccent).raycastTarget = false;
    // The mark goes back through the reference because it belongs to SelectedDroneMark on the
    // grid, not to the ShopHandler.
    selectedMark = &mark;
    return data;
}

engine::SceneObject& unlockConfirmation(engine::Runtime& rt, engine::SceneObject& root, ShopHandler& shop) {
    auto& box = ui::modal(rt, "UnlockDrone", root, kConfirmSize, "UNLOCK DRONE");
    // ui::modal returns the inner box, and the box's parent is the screen around it. The offer
    // component and the button listeners belong to that screen, and it is also what gets hidden
    // and returned, so switching it takes the box along.
    auto& screen = *box.parent();
    auto& offer = screen.addComponent<UnlockDroneOffer>();
    const GameAssets& assets = GameAssets::of(rt);
    for (int n = 0; n < kDroneCount; ++n) {
        // Pictures and names are gathered in drone order, so one drone number picks both.
        offer.pictures.push_back(assets.sprite("drone_" + std::to_string(n)));
        offer.names.emplace_back(kDroneOffers[static_cast<std::size_t>(n)].name);
    }
    offer.coinSprite = assets.sprite("ui_coin");
    offer.gemSprite = assets.sprite("ui_gem");
    picture(rt, box, "Glow", kOfferPictureAt, {kOfferGlow, kOfferGlow}, "spark", kGlowTint);
    offer.picture = &picture(rt, box, "Picture", kOfferPictureAt, {kOfferPicture, kOfferPicture}, "drone_0");
    offer.droneName = &ui::labelNode(rt, "Name", box, a::kCenter, kOfferNameAt, kOfferNameSize, "", kOfferNameFont,
                                     c::kText, engine::TextAlign::Center, true);
    auto& price = ui::node(rt, "Price", box, a::kCenter, kOfferPriceAt, kOfferPriceSize);
    offer.priceIcon = &picture(rt, price, "Currency", kOfferCurrencyAt, {kOfferCurrency, kOfferCurrency}, "ui_coin");
    offer.priceText = &ui::labelNode(rt, "Amount", price, a::kCenter, kOfferAmountAt, kOfferAmountSize, "",
                                     kOfferAmountFont, c::kGold, engine::TextAlign::Left, true);

    // The listeners capture this Ref by value and test it before each call, so a press with no
    // handler behind it does nothing.
    engine::Ref<ShopHandler> self = &shop;
    ui::button(rt, "Yes", box, a::kBottom, {kPanelButtonX, kPanelButtonsFromBottom}, kPanelButtonSize, "UNLOCK",
               ui::ButtonStyle::Green, kPanelButtonFont)
        .onClick.addListener(screen, [self] {
            if (self) self->OnYesButtonClicked();
        });
    // Wrapping No, and not Yes, in ui::backAction ties going back to declining the unlock.
    ui::backAction(ui::button(rt, "No", box, a::kBottom, {-kPanelButtonX, kPanelButtonsFromBottom}, kPanelButtonSize,
                              "NO", ui::ButtonStyle::Red, kPanelButtonFont))
        .onClick.addListener(screen, [self] {
            if (self) self->Close_Drone_Unlock_Screen();
        });
    return hidden(screen);
}

engine::SceneObject& messagePanel(engine::Runtime& rt, engine::SceneObject& root, ShopHandler& shop) {
    auto& box = ui::modal(rt, "Message", root, kMessageSize, "NOT YET");
    auto& screen = *box.parent();
    // This label is the one part of the panel given to the handler. The title and the hint are
    // fixed, so they have to suit whatever message is put here.
    shop.NotEnoughCoinsText = &ui::labelNode(rt, "Text", box, a::kCenter, kPanelTextAt, kPanelTextSize, "", kPanelFont,
                                             c::kText, engine::TextAlign::Center, true);
    ui::labelNode(rt, "Hint", box, a::kCenter, kHintAt, kHintSize, "Win levels and watch videos to earn more.",
                  kHintFont, c::kDim);
    engine::Ref<ShopHandler> self = &shop;
    ui::backAction(ui::button(rt, "Ok", box, a::kBottom, {0, kPanelButtonsFromBottom}, kPanelButtonSize, "OK",
                              ui::ButtonStyle::Blue, kPanelButtonFont))
        .onClick.addListener(screen, [self] {
            if (self) self->Close_NotEnoughCoinsScreen();
        });
    return hidden(screen);
}

// A timed picture: a strip with an icon and a line, which never takes a touch.
engine::SceneObject& toast(engine::Runtime& rt, engine::SceneObject& root, const char* name, Color tint, Color inside,
                           const char* icon, const char* text, Color textColor, engine::Text** line = nullptr) {
    auto& o = ui::node(rt, name, root, a::kTop, {0, kToastY}, kToastSize);
    ui::panel(o, tint).raycastTarget = false;
    // Solid inside the frame, so the values below do not show through.
    ui::image(ui::fill(rt, "Inside", o, kToastInset, kToastInset, kToastInset, kToastInset), "", inside).raycastTarget =
        false;
    if (icon[0] != '\0') picture(rt, o, "Icon", {-kToastSize.x / 2 + 56, 0}, {kToastIcon, kToastIcon}, icon);
    // With an icon the text box is 340 wide and moved 36 to the right, from -134 to 206, which
    // clears an icon ending at -139. Without one it is 420 wide and centred.
    const bool withIcon = icon[0] != '\0';
    auto& label = ui::labelNode(rt, "Text", o, a::kCenter, {withIcon ? 36.0f : 0.0f, 0},
                                {kToastSize.x - (withIcon ? 120.0f : 40.0f), kToastSize.y - 16}, text, kToastFont,
                                textColor, engine::TextAlign::Center, true);
    // An optional way out for the label: a caller that has to reach the text later passes a
    // pointer, the others leave it null.
    if (line) *line = &label;
    return hidden(o);
}

}  // namespace

HangarPanel buildHangar(engine::Runtime& rt, engine::SceneObject& canvas) {
    // A named local, so it lives until the function returns, after the panel has been switched
    // off.
    BuildScope build(rt);
    HangarPanel out;
    auto& root = ui::fill(rt, "Hangar", canvas);
    out.root = &root;
    // First, so it starts before its entries when the panel is first shown.
    auto& shop = root.addComponent<ShopHandler>();
    out.handler = &shop;
    ui::image(root, "background_1", kBackdropTint);  // also keeps touches off the home screen
    ui::image(ui::fill(rt, "Dim", root), "", kBackdropDim).raycastTarget = false;

    // The second margin is the bottom one: 860 of the 960 points are left free there, which makes
    // a strip 100 high at the top. The pages use the last margin, the top one, to start under the
    // tabs.
    auto& bar = ui::fill(rt, "TopBar", root, 0, kScreenHeight - kTopBarHeight, 0, 0);
    ui::image(bar, "", c::kBar);
    auto& back = ui::backAction(
        ui::button(rt, "Back", bar, a::kTopLeft, kBackAt, kBackSize, "BACK", ui::ButtonStyle::Red, kBackFont));
    engine::Ref<engine::SceneObject> panel = &root;
    // Back hides the panel and destroys nothing, so the same objects can be shown again.
    back.onClick.addListener(root, [panel] {
        if (panel) panel->setActive(false);
    });
    out.back = &back;
    shop.coins = &balance(rt, bar, "Coins", kCoinPillAt, "ui_coin", c::kGold);
    shop.gems = &balance(rt, bar, "Gems", kGemPillAt, "ui_gem", c::kAccent);

    // Tab 0 the store, tab 1 the drones, in the order of highlights and shops.
    shop.powerButton = &tab(rt, root, "StoreTab", -kTabX, "icon_store", "STORE", shop);
    shop.shipButton = &tab(rt, root, "DronesTab", kTabX, "icon_hangar", "DRONES", shop);
    auto& storePage = ui::fill(rt, "Store", root, 0, 0, 0, kPagesTop);
    auto& dronesPage = ui::fill(rt, "Drones", root, 0, 0, 0, kPagesTop);
    shop.shops = {&storePage, &dronesPage};

    showcase(rt, dronesPage, shop, out);
    auto& grid = ui::fill(rt, "Entries", dronesPage);
    auto& marks = grid.addComponent<SelectedDroneMark>();
    for (int n = 0; n < kDroneCount; ++n) {
        // entry sets this before it returns, so the null does not reach the list of marks.
        engine::SceneObject* mark = nullptr;
        DronesData& data = entry(rt, grid, n, shop, mark);
        marks.marks.emplace_back(mark);
        out.drones[static_cast<std::size_t>(n)] = &data;
        engine::SceneObject* watch = out.droneVideoButtons[static_cast<std::size_t>(n)];
        // A drone without a video button is finished here. Work that every drone needs has to go
        // above this line.
        if (!watch) continue;
        data.videoOffer = watch;
        // Copied together with n into the listener, which outlives this loop and has to keep this
        // drone's own button and number.
        engine::Ref<engine::Button> entryButton = shop.droneButtons.back();
        watch->getComponent<engine::Button>()->onClick.addListener(*watch, [entryButton, n] {
            // Made anew for each press, because it is moved into the request. It carries the entry
            // button that belongs to drone n.
            AdmobRewardedVideo::Target target;
            target.droneButton = entryButton;
            requestRewardedVideo(AdmobRewardedVideo::kDroneVideo, n, std::move(target));
        });
    }

    StorePage store = buildStorePage(rt, storePage, root);
    out.items = store.items;
    out.refills = store.refills;
    // Follows the item number, like the array it reads. Each item is used without a null test, so
    // buildStorePage has to fill them all and give each a Button.
    for (ItemStat* item : store.items) shop.powerButtons.emplace_back(item->getComponent<engine::Button>());

    shop.UnlockDroneScreen = &unlockConfirmation(rt, root, shop);
    shop.NotEnoughCoinsScreen = &messagePanel(rt, root, shop);
    // Set through the last argument of the toast call below, so it may be read only after that
    // call.
    engine::Text* refused = nullptr;
    shop.Not_Enough_Gems_To_Upgrade_Screen =
        &toast(rt, root, "UpgradeRefused", Color{1, 0.55f, 0.55f, 1}, kRefusedInside, "", "", c::kText, &refused);
    shop.Not_Enough_Gems_To_Upgrade_Screen_Text = refused;
    shop.UpgradeDroneImage = &toast(rt, root, "Upgraded", Color{0.6f, 1, 0.65f, 1}, kToastInside, "icon_upgrade",
                                    "DRONE UPGRADED!", c::kGold);
    shop.droneUnlocked_Image =
        &toast(rt, root, "Unlocked", Color{1, 0.9f, 0.55f, 1}, kToastInside, "ui_star", "DRONE UNLOCKED!", c::kGold);

    // Opens on the drones tab.
    shop.selectedShop = 1;
    storePage.setActive(false);
    shop.highlights[0]->setActive(false);
    root.setActive(false);
    return out;
}

}  // namespace nebula
