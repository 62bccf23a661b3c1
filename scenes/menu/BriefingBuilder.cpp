/*
 * Builds the level briefing as a hidden tree of UI nodes and fills in the LevelStartHandler that
 * runs it. The root and the handler come first, then the backdrop (menu use), the shade and the
 * panel, and one card per boost. As the nodes appear, pointers to labels, pictures and signs are
 * stored in the handler's fields, so it can change them later without searching the tree. Taps
 * come back through button listeners: a card passes on its index, Play goes to the handler, and
 * Back takes one of two routes fixed by isGamePlay at build time.
 */
#include "scenes/menu/BriefingBuilder.h"

#include <array>
#include <string>

#include "menus/LevelStartHandler.h"
#include "menus/MainMenuManager.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/shared/BuildScope.h"
#include "scenes/shared/GameAssets.h"
#include "scenes/shared/UiKit.h"

namespace nebula {

namespace {

using engine::Color;
using engine::Vec2;
namespace a = ui::anchor;
namespace c = ui::colors;

// The panel, from its top unless said otherwise.
constexpr Vec2 kPanelSize{480, 800};
// Positions are node centres and run negative downwards, with half the height reaching either way:
// the title at -58, 56 high, covers -30 to -86.
constexpr float kTitleY = -58;
constexpr int kTitleFont = 46;
constexpr float kTitleHeight = 56;
constexpr float kLineWidth = kPanelSize.x - 40;
constexpr Vec2 kCaptionSize{300, 20};
constexpr float kObjectiveCaptionY = -112;
constexpr float kObjectiveY = -146;
constexpr int kObjectiveFont = 26;
constexpr float kObjectiveHeight = 36;
constexpr float kPictureY = -262;
constexpr float kPictureSize = 130;
constexpr float kBoostsCaptionY = -352;
constexpr float kCardsY = -450;
constexpr Vec2 kCardSize{144, 160};
// Cards 144 wide set 152 apart leave 8 between them. Three span 448 of the panel's 480, so a wider
// card or a fourth one needs new numbers.
constexpr float kCardSpacing = 152;
constexpr float kHintY = -560;
constexpr Vec2 kHintSize{440, 44};
constexpr float kPlayFromBottom = 150;
constexpr Vec2 kPlaySize{300, 80};
constexpr int kPlayFont = 36;
constexpr float kBackFromBottom = 58;
constexpr Vec2 kBackSize{180, 56};
constexpr int kBackFont = 22;
constexpr int kCaptionFont = 15;

// A boost card, from its centre.
constexpr Vec2 kIconAt{0, 18};
constexpr float kIconSize = 76;
constexpr float kGlowSize = 118;
constexpr Vec2 kNameAt{0, -56};
constexpr Vec2 kNameSize{136, 20};
constexpr int kNameFont = 12;
constexpr Vec2 kCornerAt{50, 58};
constexpr float kBadgeSize = 40;
constexpr int kCountFont = 20;
constexpr float kTickSize = 46;
constexpr Color kTakenGlow{0.45f, 1, 0.55f, 1};

struct Boost {
    const char* name;
    const char* icon;  // the pickup of the same power in play
};
// The position in this table is the boost's index throughout: the number OnPressPowerup receives
// and the slot in the handler's powerUps, plusSigns and tickSigns. Raising kBoosts without adding
// a row would leave null names and icons.
constexpr std::array<Boost, LevelStartHandler::kBoosts> kBoostLooks{{
    {"DOUBLE BULLETS", "pickup_2"},
    {"SHIELD", "pickup_1"},
    {"ELECTROCUTION", "pickup_3"},
}};

engine::SceneObject& hidden(engine::SceneObject& o) {
    o.setActive(false);
    return o;
}

// Adds one card and stores its changeable parts in the handler. The offset uses the index less
// one, so 0, 1 and 2 land at -152, 0 and 152, with the middle card on the panel's centre line.
void boostCard(engine::Runtime& rt, engine::SceneObject& panel, int i, LevelStartHandler& screen) {
    const auto k = static_cast<std::size_t>(i);
    const float x = (static_cast<float>(i) - 1) * kCardSpacing;
    auto& card = ui::node(rt, "Boost-" + std::to_string(i), panel, a::kTop, {x, kCardsY}, kCardSize);
    // This list is appended to while the other three are written by index, so the cards must be
    // built in rising order from 0 for its entries to match.
    screen.powerUpButtonImage.emplace_back(&ui::panel(card));
    // The listener keeps a Ref and tests it before the call, so a tap does nothing once the Ref is
    // empty.
    engine::Ref<LevelStartHandler> handler = &screen;
    card.addComponent<engine::Button>().onClick.addListener(screen, [handler, i] {
        if (handler) handler->OnPressPowerup(i);
    });

    ui::image(ui::node(rt, "Icon", card, a::kCenter, kIconAt, {kIconSize, kIconSize}), kBoostLooks[k].icon)
        .raycastTarget = false;
    ui::labelNode(rt, "Name", card, a::kCenter, kNameAt, kNameSize, kBoostLooks[k].name, kNameFont, c::kText,
                  engine::TextAlign::Center, true);

    // The count sits on a badge: the badge and its number hide together.
    auto& count = ui::node(rt, "Count", card, a::kCenter, kCornerAt, {kBadgeSize, kBadgeSize});
    ui::image(count, "map_badge").raycastTarget = false;
    screen.powerUps[k] = &ui::label(count, "0", kCountFont, c::kText, engine::TextAlign::Center, true);
    auto& plus = hidden(ui::node(rt, "Plus", card, a::kCenter, kCornerAt, {kBadgeSize, kBadgeSize}));
    ui::image(plus, "ui_plus").raycastTarget = false;
    screen.plusSigns[k] = &plus;

    // Taken: a green ring round the icon and a tick on the corner.
    auto& tick = hidden(ui::node(rt, "Tick", card, a::kCenter, {0, 0}, kCardSize));
    // Ring and mark hang under one hidden node, so a single setActive switches both. The ring is
    // 118 across against the icon's 76, and the mark, 46 against 40, covers the count's badge.
    ui::image(ui::node(rt, "Ring", tick, a::kCenter, kIconAt, {kGlowSize, kGlowSize}), "map_halo", kTakenGlow)
        .raycastTarget = false;
    ui::image(ui::node(rt, "Mark", tick, a::kCenter, kCornerAt, {kTickSize, kTickSize}), "ui_tick").raycastTarget =
        false;
    screen.tickSigns[k] = &tick;
}

}  // namespace

engine::SceneObject& buildBriefing(engine::Runtime& rt, engine::SceneObject& canvas, bool isGamePlay) {
    BuildScope build(rt);
    const GameAssets& assets = GameAssets::of(rt);
    auto& root = ui::fill(rt, "Briefing", canvas);
    auto& screen = root.addComponent<LevelStartHandler>();
    if (!isGamePlay) {
        // A screen of its own in the menu: the chosen level's planet fills the back.
        auto& backdrop = ui::image(ui::fill(rt, "Backdrop", root), "background_0");
        backdrop.raycastTarget = false;
        // Stays unset in play, where the map lies behind the panel, so code that uses backdrop
        // must allow for there being none.
        screen.backdrop = &backdrop;
        screen.backdropSprites = assets.spriteSeries("background_");
    }
    ui::image(ui::fill(rt, "Shade", root), "", c::kShade);  // also keeps taps off the map below

    auto& panel = ui::node(rt, "Panel", root, a::kCenter, {0, 0}, kPanelSize);
    ui::panel(panel);
    screen.levelNo = &ui::labelNode(rt, "Title", panel, a::kTop, {0, kTitleY}, {kLineWidth, kTitleHeight}, "LEVEL 1",
                                    kTitleFont, c::kGold, engine::TextAlign::Center, true);
    ui::labelNode(rt, "ObjectiveCaption", panel, a::kTop, {0, kObjectiveCaptionY}, kCaptionSize, "OBJECTIVE",
                  kCaptionFont, c::kDim, engine::TextAlign::Center, true);
    screen.objectiveText =
        &ui::labelNode(rt, "Objective", panel, a::kTop, {0, kObjectiveY}, {kLineWidth, kObjectiveHeight},
                       "MAKE THE MAXIMUM SCORE", kObjectiveFont, c::kText, engine::TextAlign::Center, true);
    auto& picture =
        ui::image(ui::node(rt, "Picture", panel, a::kTop, {0, kPictureY}, {kPictureSize, kPictureSize}), "");
    picture.raycastTarget = false;
    screen.objectiveImage = &picture;
    screen.planetPictures = assets.spriteSeries("planet_");

    ui::labelNode(rt, "BoostsCaption", panel, a::kTop, {0, kBoostsCaptionY}, kCaptionSize, "BOOSTS FOR THIS LEVEL",
                  kCaptionFont, c::kDim, engine::TextAlign::Center, true);
    for (int i = 0; i < LevelStartHandler::kBoosts; ++i) boostCard(rt, panel, i, screen);
    ui::labelNode(rt, "Hint", panel, a::kTop, {0, kHintY}, kHintSize,
                  isGamePlay ? "Tap a boost to take it along. Each is used up in one level."
                             : "Tap a boost to take it along. Tap + to get more in the store.",
                  kCaptionFont, c::kDim);

    engine::Ref<LevelStartHandler> handler = &screen;
    ui::button(rt, "Play", panel, a::kBottom, {0, kPlayFromBottom}, kPlaySize, "PLAY", ui::ButtonStyle::Green,
               kPlayFont)
        .onClick.addListener(screen, [handler] {
            if (handler) handler->OnClickPlay();
        });
    engine::Ref<engine::SceneObject> self = &root;
    ui::backAction(ui::button(rt, "Back", panel, a::kBottom, {0, kBackFromBottom}, kBackSize, "BACK",
                              ui::ButtonStyle::Red, kBackFont))
        .onClick.addListener(screen, [self, isGamePlay] {
            if (isGamePlay) {
                // Over the map overlay: back to the map.
                if (self) self->setActive(false);
                return;
            }
            // Looked up at the tap and not at build time, so the menu manager may be created after
            // this screen. Without one the tap is logged and the briefing stays as it is.
            MainMenuManager* menu = MainMenuManager::instance.get();
            if (!menu) {
                engine::logError("No main menu to go back to from the briefing.");
                return;
            }
            menu->OnPressBack();
        });
    root.setActive(false);
    return root;
}

}  // namespace nebula
