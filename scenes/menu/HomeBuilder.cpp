/*
 * Builds the home screen under the given parent and ties its presses to the MainMenuManager. Small
 * helpers make the balance pills, the icon buttons and the video offers; buildHomeScreen places
 * them and returns a HomeScreen with the parts that other code has to reach. Play, daily rewards,
 * the plus buttons and the offers are bound here, while the profile, hangar and store buttons and
 * the empty gift slot are handed back with no press attached. The listeners hold a Ref to the menu
 * and test it before each call.
 */
#include "scenes/menu/HomeBuilder.h"

#include <string>

#include "core/PrefsKeys.h"
#include "menus/MainMenuManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "scenes/shared/UiKit.h"

namespace nebula {

namespace {

using engine::Color;
using engine::Vec2;
namespace a = ui::anchor;
namespace c = ui::colors;

// Layout of the 540x960 home screen, in points.
constexpr float kTopBarY = -46;
constexpr Vec2 kPill{150, 50};
constexpr float kPillIcon = 40;
constexpr float kPlusSize = 36;
constexpr Vec2 kProfileButton{54, -54};
constexpr float kIconButton = 74;
constexpr float kTitleY = -150;
constexpr Vec2 kDroneStage{0, 60};
constexpr float kDroneSize = 250;
constexpr Vec2 kPlayButton{300, 92};
constexpr float kPlayY = 360;
// The rows stack up from the bottom edge: offers cover 100 to 164, the menu icons 211 to 285 with
// captions reaching down to 186, and PLAY 314 to 406. Moving one row means checking its
// neighbours.
constexpr float kMenuRowY = 248;
constexpr float kMenuRowStep = 118;
constexpr float kOfferRowY = 132;  // clear of the banner strip along the bottom
constexpr Vec2 kOfferButton{122, 64};
constexpr float kOfferStep = 128;

void pill(engine::Runtime& rt, engine::SceneObject& parent, const char* name, Vec2 at, const char* icon,
          Color color, engine::Ref<engine::Text>& label, engine::Ref<engine::Button>& plus) {
    auto& box = ui::node(rt, name, parent, a::kTopRight, at, kPill);
    ui::panel(box, Color{1, 1, 1, 0.9f});
    ui::image(ui::node(rt, "Icon", box, a::kTopLeft, {6 + kPillIcon / 2, -kPill.y / 2}, {kPillIcon, kPillIcon}), icon);
    label = &ui::labelNode(rt, "Amount", box, a::kCenter, {4, 0}, {76, 34}, "0", 24, color, engine::TextAlign::Center,
                           true);
    auto& add = ui::node(rt, "Plus", box, a::kTopRight, {-6 - kPlusSize / 2, -kPill.y / 2}, {kPlusSize, kPlusSize});
    ui::image(add, "ui_plus");
    // Goes out through the reference with no listener, so the caller decides which currency the
    // press is for.
    plus = &add.addComponent<engine::Button>();
}

engine::Button& iconButton(engine::Runtime& rt, engine::SceneObject& parent, const char* name, Vec2 anchorAt,
                           Vec2 at, const char* icon, const char* caption) {
    auto& o = ui::node(rt, name, parent, anchorAt, at, {kIconButton, kIconButton});
    ui::image(o, icon);
    auto& b = o.addComponent<engine::Button>();
    // An empty caption makes no label at all. Otherwise the caption hangs below the icon, outside
    // its 74-point square.
    if (caption[0] != '\0')
        ui::labelNode(rt, "Caption", o, a::kBottom, {0, -14}, {120, 22}, caption, 16, c::kText,
                      engine::TextAlign::Center, true);
    return b;
}

// One free-currency offer: a small button with the video icon and what it pays.
engine::Button& offer(engine::Runtime& rt, engine::SceneObject& parent, const char* name, float x,
                      const char* currency, const std::string& amount) {
    auto& o = ui::node(rt, name, parent, a::kBottom, {x, kOfferRowY}, kOfferButton);
    ui::panel(o, Color{0.7f, 0.95f, 1, 1});
    auto& b = o.addComponent<engine::Button>();
    ui::image(ui::node(rt, "Video", o, a::kCenter, {-38, 0}, {34, 34}), "icon_video");
    ui::image(ui::node(rt, "Currency", o, a::kCenter, {-6, 0}, {30, 30}), currency);
    ui::labelNode(rt, "Amount", o, a::kCenter, {34, 0}, {56, 30}, amount, 22, c::kGold, engine::TextAlign::Center,
                  true);
    return b;
}

}  // namespace

HomeScreen buildHomeScreen(engine::Runtime& rt, engine::SceneObject& parent, MainMenuManager& menu) {
    HomeScreen home;
    auto& root = ui::fill(rt, "Home", parent);
    home.root = &root;
    engine::Ref<MainMenuManager> m = &menu;
    // Takes only methods without arguments, which is why the AddCoinsAndGems calls have lambdas of
    // their own. The listener copies m and op, so it needs none of this function's locals after
    // the return.
    auto bind = [&](engine::Button& b, void (MainMenuManager::*op)()) {
        b.onClick.addListener(menu, [m, op] {
            if (m) (m.get()->*op)();
        });
    };

    // Top bar: the profile on the left, the balances with their free offers on the right.
    home.profile = &iconButton(rt, root, "ProfileButton", a::kTopLeft, kProfileButton, "icon_profile", "");
    // Empty until the two pill calls fill them, so the listeners can be added only after those
    // calls.
    engine::Ref<engine::Button> coinsPlus, gemsPlus;
    // Placed from the right edge: this pill covers 184 to 334 and the gem pill 16 to 166, with 18
    // points between them.
    pill(rt, root, "CoinsPill", {-kPill.x / 2 - 184, kTopBarY}, "ui_coin", c::kGold, home.coins, coinsPlus);
    pill(rt, root, "GemsPill", {-kPill.x / 2 - 16, kTopBarY}, "ui_gem", c::kAccent, home.gems, gemsPlus);
    // The argument picks the currency, false for coins and true for gems; the first two offers at
    // the bottom make the same two calls.
    coinsPlus->onClick.addListener(menu, [m] {
        if (m) m->AddCoinsAndGems(false);
    });
    gemsPlus->onClick.addListener(menu, [m] {
        if (m) m->AddCoinsAndGems(true);
    });

    ui::labelNode(rt, "Title", root, a::kTop, {0, kTitleY}, {520, 64}, "NEBULA DRONES", 52, c::kAccent,
                  engine::TextAlign::Center, true);
    ui::labelNode(rt, "Tagline", root, a::kTop, {0, kTitleY - 46}, {520, 26}, "Free the five planets", 20, c::kDim,
                  engine::TextAlign::Center, false);

    // The selected drone, large; the menu shows exactly one of these.
    auto& stage = ui::node(rt, "DroneStage", root, a::kCenter, kDroneStage, {kDroneSize, kDroneSize});
    home.droneStage = &stage;
    // Negative margins push the glow 40 points past the stage on each side, to 330 by 330. It is
    // made before the drones so that they are drawn over it.
    auto& glow = ui::fill(rt, "Glow", stage, -40, -40, -40, -40);
    ui::image(glow, "spark", Color{0.4f, 0.85f, 1, 0.35f});
    for (int i = 0; i < kDroneCount; ++i) {
        auto& d = ui::fill(rt, "Drone-" + std::to_string(i), stage);
        ui::image(d, "drone_" + std::to_string(i));
        // Drone 0 stands on the stage until the menu chooses. The position in home.drones is the
        // drone number.
        d.setActive(i == 0);
        home.drones.push_back(&d);
    }

    auto& play = ui::button(rt, "PlayButton", root, a::kBottom, {0, kPlayY}, kPlayButton, "PLAY", ui::ButtonStyle::Green,
                            40);
    home.play = &play;
    bind(play, &MainMenuManager::OnPressPlay);

    // Factors of -1.5, -0.5, 0.5 and 1.5 centre four places on the screen, at -177, -59, 59 and
    // 177. The gift slot takes the last one, at the size of an icon button, so that what fills it
    // lines up.
    home.hangar = &iconButton(rt, root, "HangarButton", a::kBottom, {-kMenuRowStep * 1.5f, kMenuRowY}, "icon_hangar",
                              "HANGAR");
    home.store =
        &iconButton(rt, root, "StoreButton", a::kBottom, {-kMenuRowStep * 0.5f, kMenuRowY}, "icon_store", "STORE");
    home.daily =
        &iconButton(rt, root, "DailyButton", a::kBottom, {kMenuRowStep * 0.5f, kMenuRowY}, "icon_daily", "DAILY");
    bind(*home.daily, &MainMenuManager::OnPressDailyRewards);
    home.giftSlot = &ui::node(rt, "GiftSlot", root, a::kBottom, {kMenuRowStep * 1.5f, kMenuRowY},
                              {kIconButton, kIconButton});

    // The coin and 5-gem offers open the free-currency panel, whose collect button asks for the video.
    offer(rt, root, "Offer500Coins", -kOfferStep * 1.5f, "ui_coin", "500").onClick.addListener(menu, [m] {
        if (m) m->AddCoinsAndGems(false);
    });
    offer(rt, root, "Offer5Gems", -kOfferStep * 0.5f, "ui_gem", "5").onClick.addListener(menu, [m] {
        if (m) m->AddCoinsAndGems(true);
    });
    // This offer and the next have methods of their own without arguments, so bind can take them.
    bind(offer(rt, root, "Offer10Gems", kOfferStep * 0.5f, "ui_gem", "10"),
         &MainMenuManager::Active_Watch_Video_Get_Gems_Ten);
    bind(offer(rt, root, "Offer50Gems", kOfferStep * 1.5f, "ui_gem", "50"),
         &MainMenuManager::Active_Watch_Video_Get_Gems_Fifty);
    return home;
}

}  // namespace nebula
