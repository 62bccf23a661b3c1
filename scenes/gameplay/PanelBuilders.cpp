/*
 * Builds the gameplay scene's modal screens as object trees and connects them to their handlers,
 * the level manager and the shared reward component. A builder gets its framed box from ui::modal,
 * and the box's parent is the root that is shown, hidden and returned. Widgets are stored in the
 * fields of the handler where a screen has one, and click listeners capture engine::Ref handles
 * that are tested before use. The results screen has to exist before the offer screen, which takes
 * a reference to it. Buying a boost is kept apart from the widgets: it works on PlayerPreference
 * alone and reports success as a bool.
 */
#include "scenes/gameplay/PanelBuilders.h"

#include <iterator>
#include <string>

#include "core/PlayerPreference.h"
#include "level/LevelManager.h"
#include "menus/HighContrastToggle.h"
#include "menus/LevelWinFailHandler.h"
#include "menus/OfferPanel.h"
#include "menus/PauseHandler.h"
#include "menus/ReplaySaveButton.h"
#include "menus/ReviveHandler.h"
#include "platform/engine/Log.h"
#include "platform/services/AdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "scenes/shared/UiKit.h"
#include "services/AdmobRewardedVideo.h"
#include "services/ShowBigBanner.h"

namespace nebula {

namespace {

using engine::Color;
using engine::Vec2;
namespace a = ui::anchor;
namespace c = ui::colors;

// Screen layouts, in points.
constexpr Vec2 kResultsSize{470, 640};
constexpr Vec2 kPauseSize{450, 600};
// The pause screen's switches: a mark on the left, the caption, the state on the right.
constexpr Vec2 kToggleSize{360, 62};
// The 40-point tick is centred 140 left of the middle of a 360-point switch, so it covers 20 to 60
// from the left edge. A caption starting at 62 just clears it; move the mark or widen it and this
// inset has to follow.
constexpr float kToggleCaptionLeft = 62;
constexpr Vec2 kToggleStateAt{133, 2};
constexpr Vec2 kToggleMarkAt{-140, 2};
constexpr Vec2 kReviveSize{440, 420};
constexpr Vec2 kOfferSize{470, 640};
constexpr Vec2 kOfferCard{420, 400};
// With a card 400 high this puts it from 150 to 550 below the top of the 640-point panel. The 90
// points left under it hold the Close button, which reaches up to 87, so a taller card would cover
// that button.
constexpr float kOfferCardTop = 150;  // below the title and the balance
constexpr float kOfferIcon = 120;
constexpr Vec2 kPowersSize{480, 700};
constexpr Vec2 kTutorialSize{460, 470};
constexpr Vec2 kLetsPlaySize{420, 330};
constexpr Vec2 kWideButton{300, 70};
constexpr Vec2 kSmallButton{170, 62};
// The result screen's bottom row holds three buttons (home, levels, 2x), and the whole panel
// sits high enough to clear the large banner under it.
constexpr Vec2 kRowButton{130, 62};
// Centre to centre. Buttons 130 wide leave gaps of 20, and a row of three spans 430 of the panel's
// 470 points.
constexpr float kRowStep = 150;
constexpr float kResultsRaise = 26;
constexpr float kStarSize = 84;
// From the results panel's top right corner: the icon beside the title's end, its line
// between the title and the stars.
constexpr Vec2 kSaveReplayAt{-30, -30};
constexpr float kSaveReplaySize = 44;
// The line is 160 by 16, so it lies 79 to 95 below the panel's top: under the titles, which end at
// 78, and above the outer stars, which begin at 100. The middle star begins higher, at 88, but
// ends 42 right of the centre, while this line starts at 57.
constexpr Vec2 kSaveReplayStatusAt{-98, -87};

// Relies on the label being the first child of a button made by ui::button. Icons and marks added
// later come behind it, so index 0 stays the label; a button put together by hand has no such
// child to return.
engine::SceneObject& caption(engine::Button& b) { return *b.object().child(0); }

// One of the pause screen's switches: its caption on the left, ON/OFF on the right and a tick
// (on) or a grey pip (off) before the caption.
struct SettingSwitch {
    // Plain pointers into the scene's tree: the struct owns nothing and only carries the parts
    // from settingSwitch to the handler fields they are copied into.
    engine::SceneObject* button;
    engine::Text* state;
    engine::Image* on;
    engine::Image* off;
};
// Both marks come back active and share one centre, so they overlap until one is hidden. Choosing
// the visible one, and keeping it in step with stateText, is left to the caller and the handler it
// passes the parts to.
SettingSwitch settingSwitch(engine::Runtime& rt, engine::SceneObject& box, const std::string& name, float y,
                            const std::string& text, const std::string& stateText) {
    auto& toggle = ui::button(rt, name, box, a::kTop, {0, y}, kToggleSize, "", ui::ButtonStyle::Blue, 22);
    auto& label = caption(toggle);
    // The button's label normally serves as a centred caption; here it is stretched from the mark
    // to near the right edge and aligned left, so captions of different lengths start at the same
    // x. Its area runs under the state text, so a long caption would collide with ON/OFF.
    ui::rectOf(label).stretch(kToggleCaptionLeft, 4, 20, 8);
    label.getComponent<engine::Text>()->align = engine::TextAlign::Left;
    label.getComponent<engine::Text>()->text = text;
    auto& state = ui::node(rt, "State", toggle.object(), a::kCenter, kToggleStateAt, {70, 40});
    auto& on = ui::node(rt, name + "On", toggle.object(), a::kCenter, kToggleMarkAt, {40, 40});
    auto& off = ui::node(rt, name + "Off", toggle.object(), a::kCenter, kToggleMarkAt, {32, 32});
    return {&toggle.object(), &ui::label(state, stateText, 24, c::kGold, engine::TextAlign::Center, true),
            &ui::image(on, "ui_tick"), &ui::image(off, "ui_pip", Color{0.45f, 0.45f, 0.5f, 1})};
}

// The pickup badge and the name of each boost stock (0 double bullets, 1 shield, 2 electrocution).
const char* boostIcon(int boost) {
    // Stock order is not pickup order: stock 0, double bullets, uses pickup_2 and stock 1, the
    // shield, uses pickup_1. The lines of the powers screen pair the same icons with the same
    // boosts. An index outside the stocks gets pickup_0 and never reads past the table.
    static const char* const kIcons[kBoostCount] = {"pickup_2", "pickup_1", "pickup_3"};
    return PlayerPreference::validBoost(boost) ? kIcons[boost] : "pickup_0";
}
const char* boostName(int boost) {
    // Must stay in the same order as kIcons above and the boost indices in kBoostOffers, since all
    // three are matched by index alone.
    static const char* const kNames[kBoostCount] = {"DOUBLE BULLETS", "SHIELD", "ELECTROCUTION"};
    return PlayerPreference::validBoost(boost) ? kNames[boost] : "BOOST";
}

// One "NAME  value" line of the result screen; returns the value label.
engine::Text& statLine(engine::Runtime& rt, engine::SceneObject& box, const std::string& name, Vec2 at, Color value) {
    // The point given is the middle of the pair: for SCORE at -232 the caption is centred at -216
    // and the value at -240. The name serves both as the caption's text and as the value object's
    // name.
    ui::labelNode(rt, name + "Caption", box, a::kTop, {at.x, at.y + 16}, {190, 20}, name, 15, c::kDim,
                  engine::TextAlign::Center, true);
    return ui::labelNode(rt, name, box, a::kTop, {at.x, at.y - 8}, {190, 34}, "0", 28, value, engine::TextAlign::Center,
                         true);
}

engine::Slider& volumeSlider(engine::Runtime& rt, engine::SceneObject& parent, Vec2 at) {
    auto& o = ui::node(rt, "VolumeSlider", parent, a::kTop, at, {320, 26});
    ui::image(o, "ui_slider_bar");
    // The fill and the handle each get an inset area as parent, which leaves 310 points of the 320
    // for the fill and 292 for the handle's travel.
    auto& fillArea = ui::fill(rt, "Fill Area", o, 5, 5, 5, 5);
    auto& fill = ui::fill(rt, "Fill", fillArea);
    ui::image(fill, "ui_white", c::kAccent);
    auto& handleArea = ui::fill(rt, "Handle Area", o, 14, 0, 14, 0);
    auto& handle =
        ui::node(rt, "Handle", handleArea, a::kCenter, {0, 0}, {40, 14});  // the slider stretches it to the bar
    ui::image(handle, "ui_slider_knob");
    auto& slider = o.addComponent<engine::Slider>();
    slider.minValue = kVolumeMinDb;
    slider.maxValue = kVolumeMaxDb;
    slider.fillRect = &ui::rectOf(fill);
    slider.handleRect = &ui::rectOf(handle);
    // Set after the range, and without notifying, so building the slider does not count as the
    // player changing the volume.
    slider.setValueWithoutNotify(kVolumeMaxDb);
    return slider;
}

}  // namespace

// All refusals come before the first change, so a false result leaves coins and stock as they
// were. The index is checked first because it is used on powerUps further down.
bool BuyBoostOffer(const BoostOffer& offer) {
    if (!PlayerPreference::validBoost(offer.boost)) {
        engine::logError("Offer names no boost: " + std::to_string(offer.boost));
        return false;
    }
    const int coins = PlayerPreference::Coin();
    // Exact money is enough: 500 coins buy an offer of 500, 499 do not. A negative price is
    // refused, as it would pass the comparison with any balance.
    if (offer.price < 0 || coins < offer.price) return false;
    // A reference to the live stock, not a copy: assigning to it below is what changes the
    // player's boosts.
    int& stock = PlayerPreference::powerUps[static_cast<std::size_t>(offer.boost)];
    // A stock that cannot grow is not sold: the coins would buy nothing.
    const int stocked = PlayerPreference::SaturatingAdd(stock, 1);
    // SaturatingAdd gives back the same number when the stock is at its limit, so equality means
    // full.
    if (stocked == stock) return false;
    PlayerPreference::PayCoinsForConsumable(offer.price);
    stock = stocked;
    // Saved after both changes, so the stored data holds the lower balance together with the new
    // boost.
    PlayerPreference::SaveData();
    engine::logInfo(std::string("Offer bought: ") + offer.text);
    return true;
}

engine::SceneObject& buildResultsPanel(engine::Runtime& rt, engine::SceneObject& canvas, engine::SceneObject& hud) {
    auto& box = ui::modal(rt, "WinLosePanel", canvas, kResultsSize, "");
    ui::rectOf(box).anchoredPosition.y = kResultsRaise;
    // The handler and the banner component go on this outer root rather than the box, since the
    // root is what gets switched on and off.
    auto& root = *box.parent();
    auto& screen = root.addComponent<LevelWinFailHandler>();

    // The two titles occupy the same place and both start hidden; the handler receives both and
    // should have only one showing at a time.
    auto& win = ui::node(rt, "TitleWin", box, a::kTop, {0, -50}, {440, 56});
    ui::label(win, "LEVEL COMPLETE", 36, c::kGold, engine::TextAlign::Center, true);
    win.setActive(false);
    auto& lose = ui::node(rt, "TitleLose", box, a::kTop, {0, -50}, {440, 56});
    ui::label(lose, "LEVEL FAILED", 36, c::kDanger, engine::TextAlign::Center, true);
    lose.setActive(false);
    screen.TitleWin = &win;
    screen.TitleLose = &lose;

    // Empty stars always; the lit ones on top are shown from the first.
    for (int i = 0; i < 3; ++i) {
        // A star of 84 plus a gap of 14 gives steps of 98, so the three sit at -98, 0 and 98, with
        // the middle one 12 points higher.
        const float x = (static_cast<float>(i) - 1) * (kStarSize + 14);
        const float y = i == 1 ? -130 : -142;
        ui::image(ui::node(rt, "StarSlot" + std::to_string(i), box, a::kTop, {x, y}, {kStarSize, kStarSize}),
                  "ui_star_empty", Color{1, 1, 1, 0.6f});
        auto& star = ui::node(rt, "Star" + std::to_string(i), box, a::kTop, {x, y}, {kStarSize, kStarSize});
        ui::image(star, "ui_star");
        star.setActive(false);
        // Pushed from left to right, so an index into starsArray is also the star's position on
        // the screen.
        screen.starsArray.push_back(&star);
    }

    screen.scoreText = &statLine(rt, box, "SCORE", {-110, -232}, c::kText);
    screen.bestScoreText = &statLine(rt, box, "BEST", {110, -232}, c::kGold);
    screen.timeText = &statLine(rt, box, "TIME", {-110, -310}, c::kText);
    screen.bestTimeText = &statLine(rt, box, "THIS RUN", {110, -310}, c::kDim);

    // The reward of a first win (0 on a loss or a replay).
    ui::labelNode(rt, "RewardCaption", box, a::kTop, {0, -368}, {300, 20}, "REWARD", 15, c::kDim,
                  engine::TextAlign::Center, true);
    // Icons and numbers are placed edge to edge: the coin covers -150 to -110 and its number -110
    // to -10, the gem 30 to 70 and its number 70 to 170.
    ui::image(ui::node(rt, "CoinIcon", box, a::kTop, {-130, -404}, {40, 40}), "ui_coin");
    screen.coinText = &ui::labelNode(rt, "Coins", box, a::kTop, {-60, -404}, {100, 36}, "0", 28, c::kGold,
                                     engine::TextAlign::Left, true);
    ui::image(ui::node(rt, "GemIcon", box, a::kTop, {50, -404}, {40, 40}), "ui_gem");
    screen.gemText = &ui::labelNode(rt, "Gems", box, a::kTop, {120, -404}, {100, 36}, "0", 28, c::kAccent,
                                    engine::TextAlign::Left, true);

    // Next and Retry share one spot and start hidden, so showing both would stack them. Like Home,
    // they get no click listener here and are only handed to the handler.
    auto& next = ui::button(rt, "Next", box, a::kBottom, {0, 150}, kWideButton, "NEXT", ui::ButtonStyle::Green, 30);
    next.object().setActive(false);
    auto& retry = ui::button(rt, "Retry", box, a::kBottom, {0, 150}, kWideButton, "RETRY", ui::ButtonStyle::Blue, 30);
    retry.object().setActive(false);
    auto& home = ui::button(rt, "Home", box, a::kBottom, {-kRowStep, 66}, kRowButton, "HOME", ui::ButtonStyle::Red, 24);
    auto& twice =
        ui::button(rt, "DoubleReward", box, a::kBottom, {kRowStep, 66}, kRowButton, "2x", ui::ButtonStyle::Blue, 28);
    ui::label(ui::node(rt, "Hint", caption(twice), a::kBottom, {0, -24}, {170, 18}), "reward video", 13, c::kDim);
    screen.next = &next.object();
    screen.retry = &retry.object();
    screen.home = &home.object();
    // The field levelSelection holds the 2x button here, so whatever is done to that field happens
    // to DoubleReward.
    screen.levelSelection = &twice.object();
    screen.gamePanel = &hud;
    // The doubled reward comes by video: row 2 of the scene's shared reward component.
    twice.onClick.addListener(root, [] {
        // The reward component is looked up at the click, not while building, so it may be created
        // after this panel. With none present the click does nothing.
        if (AdmobRewardedVideo* rewards = AdmobRewardedVideo::Instance.get())
            rewards->ShowRewardedVideoFor(AdmobRewardedVideo::kDoubleLevelReward);
    });
    // Keeps the run as a replay: a small icon in the panel's top corner, clear of the title
    // and the bottom row, far above the large banner.
    auto& keep = ui::node(rt, "SaveReplay", box, a::kTopRight, kSaveReplayAt, {kSaveReplaySize, kSaveReplaySize});
    ui::image(keep, "icon_replay");
    auto& save = keep.addComponent<ReplaySaveButton>();
    save.button = &keep.addComponent<engine::Button>();
    save.status = &ui::labelNode(rt, "SaveReplayStatus", box, a::kTopRight, kSaveReplayStatusAt, {160, 16}, "", 12,
                                 c::kDim, engine::TextAlign::Right, true);

    // The large banner while the results show, the standard one back after.
    root.addComponent<ShowBigBanner>();

    root.setActive(false);
    return root;
}

engine::SceneObject& buildPausePanel(engine::Runtime& rt, engine::SceneObject& canvas) {
    auto& box = ui::modal(rt, "PausePanel", canvas, kPauseSize, "PAUSED", c::kAccent);
    auto& root = *box.parent();
    auto& screen = root.addComponent<PauseHandler>();

    ui::labelNode(rt, "VolumeCaption", box, a::kTop, {0, -104}, {300, 24}, "VOLUME", 18, c::kDim,
                  engine::TextAlign::Center, true);
    auto& slider = volumeSlider(rt, box, {0, -142});
    engine::Ref<PauseHandler> handler = &screen;
    // The new value is ignored because ChangeSliderVolume takes no argument; the handler has the
    // slider itself, through volumeSlider, to read from.
    slider.onValueChanged.addListener(screen, [handler](float) {
        if (handler) handler->ChangeSliderVolume();
    });
    screen.volumeSlider = &slider;

    const SettingSwitch vibration = settingSwitch(rt, box, "Vibration", -214, "VIBRATION", "ON");
    screen.vibrationText = vibration.state;
    // Matches the "ON" the switch was built with: the tick stays and the grey pip goes. Change the
    // starting text and the hidden mark has to change too.
    vibration.off->object().setActive(false);
    screen.vibration = vibration.button;
    screen.vibrationOn = &vibration.on->object();
    screen.vibrationOff = &vibration.off->object();

    // Its component sits on the canvas, which is active while the panel is hidden.
    auto& contrast = canvas.addComponent<HighContrastToggle>();
    // Unlike vibration, neither mark is hidden here, and the component receives the Text and Image
    // components instead of their objects.
    const SettingSwitch contrastSwitch = settingSwitch(rt, box, "HighContrast", -290, "HIGH CONTRAST", "OFF");
    contrast.stateText = contrastSwitch.state;
    contrast.onMark = contrastSwitch.on;
    contrast.offMark = contrastSwitch.off;
    contrast.toggle = contrastSwitch.button;

    // Escape and Back resume from here, as the pause keys toggle.
    screen.resume = &ui::backAction(ui::button(rt, "Resume", box, a::kBottom, {0, 186}, kWideButton, "RESUME",
                                               ui::ButtonStyle::Green, 30))
                         .object();
    // Two buttons 170 wide at -92 and 92 leave 14 points between them.
    screen.restart =
        &ui::button(rt, "Retry", box, a::kBottom, {-92, 78}, kSmallButton, "RETRY", ui::ButtonStyle::Blue, 24).object();
    screen.home =
        &ui::button(rt, "Home", box, a::kBottom, {92, 78}, kSmallButton, "HOME", ui::ButtonStyle::Red, 24).object();

    root.setActive(false);
    return root;
}

engine::SceneObject& buildRevivePanel(engine::Runtime& rt, engine::SceneObject& canvas, LevelManager& level) {
    auto& box = ui::modal(rt, "RevivePanel", canvas, kReviveSize, "REVIVE?", c::kGold);
    auto& root = *box.parent();
    auto& screen = root.addComponent<ReviveHandler>();
    screen.continueText = &ui::labelNode(rt, "Message", box, a::kTop, {0, -104}, {400, 56},
                                         "Your drone is down. Fly on from here?", 20, c::kText);

    auto& coins = ui::button(rt, "ReviveCoins", box, a::kTop, {0, -186}, kWideButton, "", ui::ButtonStyle::Green, 28);
    ui::image(ui::node(rt, "CoinIcon", coins.object(), a::kCenter, {-60, 2}, {40, 40}), "ui_coin");
    // The leading spaces push the centred price to the right, clear of the coin icon at -60.
    caption(coins).getComponent<engine::Text>()->text = "   " + std::to_string(ReviveHandler::kRevivePrice);
    screen.reviveCoins = &coins.object();

    auto& video =
        ui::button(rt, "ReviveVideo", box, a::kTop, {0, -266}, kWideButton, "WATCH VIDEO", ui::ButtonStyle::Blue, 24);
    screen.reviveVideo = &video.object();
    // A handle rather than a reference, because the listener outlives this function and may run
    // when the text is gone.
    engine::Ref<engine::Text> message = screen.continueText;
    // Row 3 of the scene's shared reward component: the watched video revives.
    video.onClick.addListener(screen, [message] {
        AdmobRewardedVideo* rewards = AdmobRewardedVideo::Instance.get();
        // The component is tested first because the ad service is reached through its runtime.
        // When either is absent the message changes and the panel stays open, so the player can
        // still pay with coins or decline.
        if (!rewards || !engine::AdService::of(rewards->runtime()).isPresent()) {
            if (message) message->text = "NO VIDEO RIGHT NOW. REVIVE WITH COINS?";
            return;
        }
        rewards->ShowRewardedVideoFor(AdmobRewardedVideo::kRevive);
    });

    engine::Ref<LevelManager> lm = &level;
    engine::Ref<engine::SceneObject> panel = &root;
    auto& decline =
        ui::button(rt, "Decline", box, a::kBottom, {0, 56}, kSmallButton, "NO THANKS", ui::ButtonStyle::Red, 20);
    // The panel is hidden before the level is told, so a screen opened by ReviveCancelled does not
    // appear together with this one.
    decline.onClick.addListener(root, [lm, panel] {
        if (panel) panel->setActive(false);
        if (lm) lm->ReviveCancelled();
    });

    root.setActive(false);
    return root;
}

engine::SceneObject& buildOfferPanel(engine::Runtime& rt, engine::SceneObject& canvas,
                                     engine::SceneObject& winlosePanel) {
    auto& box = ui::modal(rt, "OfferPanel", canvas, kOfferSize, "SPECIAL OFFER", c::kGold);
    auto& root = *box.parent();
    root.setActive(false);  // hidden before its parts are set: nothing runs half-built
    auto& panel = root.addComponent<OfferPanel>();
    panel.winlosePanel = &winlosePanel;

    ui::labelNode(rt, "Subtitle", box, a::kTop, {0, -86}, {400, 24}, "A boost for your next level", 18, c::kDim);
    ui::image(ui::node(rt, "CoinIcon", box, a::kTopRight, {-112, -124}, {30, 30}), "ui_coin");
    auto& balance = ui::labelNode(rt, "Balance", box, a::kTopRight, {-46, -124}, {90, 30}, "", 22, c::kGold,
                                  engine::TextAlign::Left, true);
    ui::labelNode(rt, "BalanceCaption", box, a::kTopLeft, {110, -124}, {180, 24}, "YOUR COINS", 16, c::kDim,
                  engine::TextAlign::Left, true);
    engine::Ref<engine::Text> balanceRef = &balance;
    // Captured by copy in each Buy listener below, which works after this function returns because
    // the lambda holds only a handle to the label.
    auto showBalance = [balanceRef] {
        if (balanceRef) balanceRef->text = std::to_string(PlayerPreference::Coin());
    };
    showBalance();

    // Each offer is its own card; the panel shows one of them.
    for (std::size_t k = 0; k < std::size(kBoostOffers); ++k) {
        const BoostOffer& offer = kBoostOffers[k];
        // All cards get the same centre, 150 + 200 = 350 below the top, so they lie on top of each
        // other and only one may be active.
        auto& card =
            ui::node(rt, "Offer" + std::to_string(k), box, a::kTop, {0, -kOfferCardTop - kOfferCard.y / 2}, kOfferCard);
        ui::panel(card, Color{0.55f, 0.75f, 1.0f, 0.9f});
        auto& icon = ui::node(rt, "Icon", card, a::kTop, {0, -92}, {kOfferIcon, kOfferIcon});
        ui::image(icon, boostIcon(offer.boost));
        ui::labelNode(rt, "Name", card, a::kTop, {0, -180}, {380, 40}, boostName(offer.boost), 30, c::kGold,
                      engine::TextAlign::Center, true);
        ui::labelNode(rt, "Text", card, a::kTop, {0, -214}, {380, 26}, offer.text, 19, c::kText);
        ui::labelNode(rt, "Hint", card, a::kTop, {0, -246}, {380, 22}, "Take it in the briefing before a level", 16,
                      c::kDim);
        auto& status = ui::labelNode(rt, "Status", card, a::kBottom, {0, 108}, {380, 24}, "", 18, c::kGood,
                                     engine::TextAlign::Center, true);
        auto& buy = ui::button(rt, "Buy", card, a::kBottom, {0, 56}, kWideButton, "", ui::ButtonStyle::Green, 30);
        ui::image(ui::node(rt, "CoinIcon", buy.object(), a::kCenter, {-46, 2}, {36, 36}), "ui_coin");
        caption(buy).getComponent<engine::Text>()->text = "    " + std::to_string(offer.price);
        engine::Ref<engine::Text> statusRef = &status;
        // The offer is copied into the listener, so each button keeps its own price and boost
        // however the loop goes on.
        buy.onClick.addListener(root, [offer, showBalance, statusRef] {
            const bool bought = BuyBoostOffer(offer);
            showBalance();
            if (!statusRef) return;
            const int stock = PlayerPreference::valueAt(PlayerPreference::powerUps, offer.boost);
            // The reason for a refusal is worked out afterwards from the balance. With 450 coins
            // the shield at 400 is bought and 50 remain; a second click finds 50 below 400 and
            // shows NOT ENOUGH COINS. If the coins would have sufficed, the stock is reported as
            // full.
            if (bought)
                statusRef->text = "BOUGHT!  IN STOCK: " + std::to_string(stock);
            else
                statusRef->text = PlayerPreference::Coin() < offer.price ? "NOT ENOUGH COINS" : "YOUR STOCK IS FULL";
            statusRef->color = bought ? c::kGood : c::kDanger;
        });
        card.setActive(false);
        // Cards are added in table order, so offers[k] shows kBoostOffers[k].
        panel.offers.push_back(&card);
    }

    engine::Ref<engine::SceneObject> shown = &root;
    // Also answers the Back action. The click only hides this root; the result screen is not
    // touched here, only passed to OfferPanel above.
    ui::backAction(ui::button(rt, "Close", box, a::kBottom, {0, 56}, kSmallButton, "CLOSE", ui::ButtonStyle::Red, 24))
        .onClick.addListener(root, [shown] {
            if (shown) shown->setActive(false);
        });
    root.setActive(false);
    return root;
}

engine::SceneObject& buildPowersPanel(engine::Runtime& rt, engine::SceneObject& canvas) {
    auto& box = ui::modal(rt, "PowersPanel", canvas, kPowersSize, "POWER-UPS", c::kAccent);
    // Line k is shown beside the icon "pickup_k", so the order of these texts is fixed by the icon
    // numbers, and adding one means raising both the array size and the loop's limit.
    static const char* const kLines[8] = {
        "Bullet power +1: more guns, wider fans",      "Shield: hits cannot hurt you for a while",
        "Double bullets: twice the power for a while", "Electrocution: sparks jump to nearby enemies",
        "Patty bomb: tap its button to throw it",      "Mayyo bomb: a small, hard-hitting blast",
        "Burger bomb: the biggest blast of all",       "Helper drones: two wingmen for 20 seconds",
    };
    for (int k = 0; k < 8; ++k) {
        // Rows are 68 apart: the first is centred at -110 and the eighth at -586, its icon ending
        // 612 points down the 700-point panel.
        const float y = -110 - 68.0f * static_cast<float>(k);
        ui::image(ui::node(rt, "Icon" + std::to_string(k), box, a::kTopLeft, {58, y}, {52, 52}),
                  "pickup_" + std::to_string(k));
        ui::labelNode(rt, "Line" + std::to_string(k), box, a::kTopLeft, {268, y}, {340, 50}, kLines[k], 17, c::kText,
                      engine::TextAlign::Left);
    }
    auto& root = *box.parent();
    root.setActive(false);
    return root;
}

engine::SceneObject& buildTutorialPanel(engine::Runtime& rt, engine::SceneObject& canvas, LevelManager& level) {
    auto& box = ui::modal(rt, "TutorialPanel", canvas, kTutorialSize, "HOW TO FLY", c::kAccent);
    static const char* const kSteps[] = {
        "Drag anywhere: the drone follows your finger's movement.",
        "It fires by itself. Clear every wave to win.",
        "Catch the pickups enemies leave behind.",
        "Bomb buttons appear on the right when you have bombs.",
    };
    // Four steps land at -110, -172, -234 and -296. The last ends at 322 and the button starts at
    // 373, which leaves no room for a fifth row of 62.
    float y = -110;
    for (const char* step : kSteps) {
        ui::labelNode(rt, "Step", box, a::kTop, {0, y}, {400, 52}, step, 18, c::kText);
        y -= 62;
    }
    engine::Ref<LevelManager> lm = &level;
    // The listener is registered with the level manager as owner, not with the panel, and the
    // click does not hide the panel itself.
    ui::button(rt, "Practice", box, a::kBottom, {0, 62}, kWideButton, "PRACTICE WAVE", ui::ButtonStyle::Blue, 24)
        .onClick.addListener(level, [lm] {
            if (lm) lm->SpawnTutorialEnemyWave();
        });
    auto& root = *box.parent();
    root.setActive(false);
    return root;
}

engine::SceneObject& buildLetsPlayPanel(engine::Runtime& rt, engine::SceneObject& canvas, LevelManager& level) {
    auto& box = ui::modal(rt, "LetsPlayPanel", canvas, kLetsPlaySize, "WELL FLOWN!", c::kGold);
    ui::labelNode(rt, "Message", box, a::kTop, {0, -112}, {360, 56}, "Training done. The real fight starts now.", 20,
                  c::kText);
    engine::Ref<LevelManager> lm = &level;
    // As with Practice, the click only calls the level manager; hiding this panel is not done
    // here.
    ui::button(rt, "LetsPlay", box, a::kBottom, {0, 70}, kWideButton, "LET'S PLAY", ui::ButtonStyle::Green, 30)
        .onClick.addListener(level, [lm] {
            if (lm) lm->EndTutorial();
        });
    auto& root = *box.parent();
    root.setActive(false);
    return root;
}

}  // namespace nebula
