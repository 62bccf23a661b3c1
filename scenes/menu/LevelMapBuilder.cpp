/*
 * Builds the level map as one hidden tree: drifting background, top bar, one scroll view per
 * planet, progress bar and planet buttons. A single layout, computed once, places the level
 * buttons, the dotted trail between them and the scroll positions, so these agree. The builders
 * hand the parts that change later to LevelSelectionHandler, and each level button gets a
 * LevelSelection with its boss settings. Back and planet clicks go to the handler. Lists held by
 * the handler are filled in planet order, so index and planet number match.
 */
#include "scenes/menu/LevelMapBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/PlayerPreference.h"
#include "level/DirectMoving.h"
#include "level/RepeatingBackground.h"
#include "menus/LevelSelection.h"
#include "menus/LevelSelectionHandler.h"
#include "menus/ScrollToActiveLevel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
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

// The screen's bands, in points of the 540 x 960 design screen.
constexpr float kScreenHeight = 960;
constexpr float kTopBarHeight = 100;
constexpr float kHeaderHeight = 90;  // the planet's name above its scroll view
constexpr float kPlanetBarHeight = 240;  // its buttons and names clear the banner strip along the bottom
constexpr float kViewportLeft = 12;
constexpr float kViewportRight = 44;  // room for the progress bar
// What the three other bands leave: 960 - 100 - 90 - 240 = 530 points. Scroll limits and progress
// bar are derived from it.
constexpr float kViewportHeight = kScreenHeight - kTopBarHeight - kHeaderHeight - kPlanetBarHeight;

// The path of a planet's ten levels, from the bottom of the content upwards.
constexpr float kFirstSlotY = 90;
constexpr float kSlotStep = 150;
// The preview reaches from 60 to 176 points above the boss level's centre, and the next button
// starts at 250 - 52 = 198, which leaves room for the bob.
constexpr float kStepAfterBoss = 250;  // room for the boss preview above a boss level
constexpr float kContentTopMargin = 260;
// One x per level, measured from the content's centre line. An entry left out would silently
// become 0 rather than fail to compile.
constexpr std::array<float, kLevelsPerPlanet> kSlotX{0, -120, -40, 110, 0, -110, 20, 130, 30, 0};

// A level button and its children.
constexpr float kNodeSize = 104;
constexpr float kNumberScale = 0.25f;  // the label's 160-point font lands at 40 points
// Scaled by a quarter this is 100 x 50 points, which fits inside the 104-point node.
constexpr Vec2 kNumberBox{400, 200};   // before scaling
constexpr float kBossNumberLift = -4;  // below the tag, above the stars
constexpr Vec2 kBossTagAt{0, 30};
constexpr Vec2 kBossTagSize{80, 20};
constexpr int kBossTagFont = 14;
constexpr Vec2 kTickAt{38, 38};
constexpr float kTickSize = 36;
constexpr Vec2 kLockAt{38, -36};
constexpr float kLockSize = 36;
constexpr float kHaloSize = 156;
constexpr Vec2 kDroneAt{-84, 12};
constexpr float kDroneSize = 58;
// The stars sit in an arc on the node's lower rim, inside the trail's clearance.
constexpr float kStarsY = -44;
constexpr float kStarSize = 26;
constexpr float kStarGap = 27;
constexpr float kMiddleStarDrop = 6;
constexpr int kStarsPerLevel = 3;
constexpr Vec2 kBossPreviewAt{0, 118};
constexpr Vec2 kBossPreviewSize{116, 116};
constexpr float kBossPreviewScale = 1;  // sized by kBossPreviewSize instead
constexpr float kBossBob = 12;
constexpr float kBossBobSeconds = 1;

// The trail between two levels.
constexpr float kTrailSpacing = 24;
// Must exceed half a node (52) plus half a dot (8), or dots would touch the button.
constexpr float kTrailClearance = 62;  // from a level's centre
constexpr float kTrailDot = 16;
constexpr Color kTrailTint{0.75f, 0.9f, 1, 0.7f};

// Top bar.
constexpr Vec2 kBackAt{72, -50};
constexpr Vec2 kBackSize{116, 58};
constexpr int kBackFont = 22;
constexpr Vec2 kPillSize{140, 46};
// The pills are placed by their centres from the right edge: coins cover 300 to 160 points from it
// and gems 150 to 10, a gap of 10.
constexpr Vec2 kCoinPillAt{-230, -50};
constexpr Vec2 kGemPillAt{-80, -50};
constexpr float kPillIcon = 34;
constexpr Vec2 kPillIconAt{-kPillSize.x / 2 + 26, 0};
constexpr Vec2 kPillAmountAt{14, 0};
constexpr Vec2 kPillAmountSize{86, 32};
constexpr int kPillFont = 22;
constexpr Color kPillTint{1, 1, 1, 0.9f};

// The planet's name above its scroll view, from the view's top.
constexpr Vec2 kCaptionAt{0, -24};
constexpr Vec2 kCaptionSize{400, 22};
constexpr int kCaptionFont = 16;
constexpr Vec2 kNameAt{0, -58};
constexpr Vec2 kNameSize{460, 40};
constexpr int kNameFont = 34;

// Progress bar beside the scroll view.
constexpr float kBarWidth = 12;
constexpr float kBarInset = 24;  // from the scroll view's top and bottom
constexpr float kBarFromRight = 22;
constexpr float kBarPadding = 3;
constexpr Color kBarTrack{0.55f, 0.65f, 1, 0.22f};

// Planet bar.
constexpr float kPlanetButton = 84;
// Five buttons 104 apart put the outer centres at 208 either side of the middle. The 124-point
// ring then ends at 270, exactly the edge of the 540-point screen.
constexpr float kPlanetSpacing = 104;
constexpr float kPlanetButtonY = 168;
constexpr float kPlanetNameY = 108;
constexpr float kPlanetNameHeight = 20;
constexpr int kPlanetNameFont = 14;
constexpr float kPlanetRing = 124;

// The moving background: two screen-high tiles drifting down.
constexpr float kBackgroundSpeed = -14;  // points per second
constexpr Color kBackgroundDim{0, 0, 0.04f, 0.35f};

// Named after how each planet looks.
constexpr std::array<const char*, kPlanetCount> kPlanetNames{"CINDER", "AMETHYA", "GLACIA", "VERDANT", "SOLARA"};

// Walks up the path once to place the ten levels, then derives each level's scroll position from
// its slot and the finished content height.
LevelMapLayout makeLayout() {
    LevelMapLayout l;
    l.viewportHeight = kViewportHeight;
    float y = kFirstSlotY;
    for (int i = 0; i < kLevelsPerPlanet; ++i) {
        l.slot[static_cast<std::size_t>(i)] = {kSlotX[static_cast<std::size_t>(i)], y};
        // The index here runs within one planet, while levelButton asks with the overall level
        // number. The layout holds for every planet only as long as the boss pattern repeats from
        // planet to planet.
        y += isBossLevel(i) ? kStepAfterBoss : kSlotStep;
    }
    l.contentHeight = l.slot.back().y + kContentTopMargin;
    // The content hangs from the viewport's bottom; sliding it down by d shows the band d
    // above. Centre each level, but never past either end.
    const float most = l.contentHeight - kViewportHeight;
    // The first slot gives 90 - 265 = -175, which is clamped to 0, so the map rests at its bottom.
    // The last slot asks for 5 points more than the content allows and is clamped to the top end.
    for (int i = 0; i < kLevelsPerPlanet; ++i) {
        const float centre = l.slot[static_cast<std::size_t>(i)].y - kViewportHeight / 2;
        l.scrollY[static_cast<std::size_t>(i)] = -std::clamp(centre, 0.0f, most);
    }
    return l;
}

// Switches the object off and returns it, so a node can be created hidden inside another call.
engine::SceneObject& hidden(engine::SceneObject& o) {
    o.setActive(false);
    return o;
}

void background(engine::Runtime& rt, engine::SceneObject& root, LevelSelectionHandler& map) {
    // Plain objects (no rectangles) share the map's rectangle and move by their position,
    // as the gameplay sky does in the world.
    auto& mover = rt.createObject("Background", &root);
    auto& bottom = rt.createObject("BackgroundBottom", &mover);
    auto& top = rt.createObject("BackgroundTop", &mover);
    // Both tiles get the same picture and wrap height. That height has to equal the offset between
    // them, or a gap or overlap would show.
    for (engine::SceneObject* tile : {&bottom, &top}) {
        ui::image(*tile, "background_0").raycastTarget = false;
        tile->addComponent<RepeatingBackground>().verticalSize = kScreenHeight;
    }
    // Stacks the second tile directly above the first, so it follows in as the first moves down.
    top.transform().setLocalPosition({0, kScreenHeight, 0});
    auto& moving = mover.addComponent<DirectMoving>();
    moving.isImage = true;
    moving.speed = kBackgroundSpeed;
    moving.topImage = &top;
    moving.bottomImage = &bottom;
    moving.bgSprites = GameAssets::of(rt).spriteSeries("background_");
    // The handler keeps this reference to reach the moving background after the build.
    map.directMoving = &moving;
    ui::image(ui::fill(rt, "Dim", root), "", kBackgroundDim).raycastTarget = false;
}

// A pill with a currency icon and its balance; returns the label.
engine::Text& balance(engine::Runtime& rt, engine::SceneObject& bar, const std::string& name, Vec2 at, const char* icon,
                      Color color) {
    auto& pill = ui::node(rt, name, bar, a::kTopRight, at, kPillSize);
    ui::panel(pill, kPillTint).raycastTarget = false;
    ui::image(ui::node(rt, "Icon", pill, a::kCenter, kPillIconAt, {kPillIcon, kPillIcon}), icon);
    return ui::labelNode(rt, "Amount", pill, a::kCenter, kPillAmountAt, kPillAmountSize, "0", kPillFont, color,
                         engine::TextAlign::Left, true);
}

void topBar(engine::Runtime& rt, engine::SceneObject& root, LevelSelectionHandler& map) {
    // The insets run left, bottom, right, top. The bar is held 860 points above the bottom, so its
    // height of 100 relies on a 960-point canvas.
    auto& bar = ui::fill(rt, "TopBar", root, 0, kScreenHeight - kTopBarHeight, 0, 0);
    ui::image(bar, "", c::kBar);
    engine::Ref<LevelSelectionHandler> handler = &map;
    ui::backAction(
        ui::button(rt, "Back", bar, a::kTopLeft, kBackAt, kBackSize, "BACK", ui::ButtonStyle::Red, kBackFont))
        .onClick.addListener(map, [handler] {
            if (handler) handler->OnClickBack();
        });
    // The balances start as "0" here; the labels are handed to the handler, which holds them for
    // the real amounts.
    map.coins = &balance(rt, bar, "Coins", kCoinPillAt, "ui_coin", c::kGold);
    map.gems = &balance(rt, bar, "Gems", kGemPillAt, "ui_gem", c::kAccent);
}

// The six status children of a level button, in the order LevelSelection reads them.
void levelChildren(engine::Runtime& rt, engine::SceneObject& button, int level, bool isGamePlay, LevelSelection& sel) {
    // LevelSelection depends on the order of the direct children: Cleared, Locked, Current, Boss,
    // Number, Stars. Keep that order and put extra decoration inside one of them, as Halo and
    // Drone are. All but Number start hidden.
    const bool boss = isBossLevel(level);
    ui::image(hidden(ui::node(rt, "Cleared", button, a::kCenter, kTickAt, {kTickSize, kTickSize})), "ui_tick");
    ui::image(hidden(ui::node(rt, "Locked", button, a::kCenter, kLockAt, {kLockSize, kLockSize})), "ui_lock");
    auto& current = hidden(ui::node(rt, "Current", button, a::kCenter, {0, 0}, {kNodeSize, kNodeSize}));
    // The halo is larger than the button, so it must not take touches, or it would catch taps
    // meant for the space around it.
    ui::image(ui::node(rt, "Halo", current, a::kCenter, {0, 0}, {kHaloSize, kHaloSize}), "map_halo").raycastTarget =
        false;
    if (!isGamePlay) {
        // The main menu shows the selected drone waiting at the level to play next.
        auto& drone =
            ui::image(ui::node(rt, "Drone", current, a::kCenter, kDroneAt, {kDroneSize, kDroneSize}), "drone_0");
        drone.raycastTarget = false;
        // Set only for the main menu; on the gameplay map the field is left as it was, because
        // there is no drone picture.
        sel.image = &drone;
    }
    auto& tag = hidden(ui::node(rt, "Boss", button, a::kCenter, kBossTagAt, kBossTagSize));
    ui::label(tag, "BOSS", kBossTagFont, c::kGold, engine::TextAlign::Center, true);
    auto& number = ui::node(rt, "Number", button, a::kCenter, {0, boss ? kBossNumberLift : 0.0f}, kNumberBox);
    // The label is laid out at a large font size and shrunk by the transform, so font size, box
    // and scale have to be changed together.
    number.transform().setLocalScale({kNumberScale, kNumberScale, 1});
    ui::label(number, std::to_string(level + 1), LevelSelection::kNumberFontSize, c::kText, engine::TextAlign::Center,
              true);
    auto& stars =
        hidden(ui::node(rt, "Stars", button, a::kCenter, {0, kStarsY}, {kStarGap * kStarsPerLevel, kStarSize}));
    for (int s = 0; s < kStarsPerLevel; ++s) {
        // The three stars sit at x = -27, 0 and 27, with the middle one 6 points lower to form the
        // arc.
        const float x = (static_cast<float>(s) - 1) * kStarGap;
        const float y = s == 1 ? -kMiddleStarDrop : 0.0f;
        auto& slot = ui::node(rt, "Star" + std::to_string(s), stars, a::kCenter, {x, y}, {kStarSize, kStarSize});
        ui::image(slot, "ui_star_empty").raycastTarget = false;
        // Each star is an empty outline with a hidden filled copy on top, so earning one only
        // means switching Fill on.
        ui::image(hidden(ui::fill(rt, "Fill", slot)), "ui_star").raycastTarget = false;
    }
}

// Object names and the level argument count from 0 across all planets, while the printed number is
// one higher: "Level-12" reads 13 and takes slot 2 of the second planet.
void levelButton(engine::Runtime& rt, engine::SceneObject& content, int level, bool isGamePlay) {
    const LevelMapLayout& layout = levelMapLayout();
    const Vec2 at = layout.slot[static_cast<std::size_t>(level % kLevelsPerPlanet)];
    auto& o = ui::node(rt, "Level-" + std::to_string(level), content, a::kBottom, at, {kNodeSize, kNodeSize});
    ui::image(o, isBossLevel(level) ? "map_node_boss" : "map_node");
    o.addComponent<engine::Button>();
    // Added before the children so its fields are set now; it reads them when it starts.
    auto& sel = o.addComponent<LevelSelection>();
    sel.bossLevel = isBossLevel(level);
    sel.bossPreviewPosition = kBossPreviewAt;
    sel.bossPreviewScale = kBossPreviewScale;
    sel.bossPreviewSize = kBossPreviewSize;
    sel.bossBobDistance = kBossBob;
    sel.bossBobDuration = kBossBobSeconds;
    levelChildren(rt, o, level, isGamePlay, sel);
}

// Draws dots along the straight line between neighbouring slots, using the same bottom-centre
// origin as the buttons.
void trail(engine::Runtime& rt, engine::SceneObject& content) {
    const LevelMapLayout& layout = levelMapLayout();
    auto& dots = ui::fill(rt, "Trail", content);
    // Ten levels have nine gaps, so the loop stops one short and i + 1 stays inside the array.
    for (int i = 0; i + 1 < kLevelsPerPlanet; ++i) {
        const Vec2 from = layout.slot[static_cast<std::size_t>(i)];
        const Vec2 to = layout.slot[static_cast<std::size_t>(i + 1)];
        const Vec2 d = to - from;
        const float length = d.length();
        // Whole spacings that fit once both ends are kept clear. A step 120 across and 150 up is
        // about 192 long; 68 / 24 truncates to 2, which gives three dots at 62, 86 and 110 points
        // from the start. Steps are at least 150 points long, so the count is not negative and the
        // division below has no zero length.
        const int count = static_cast<int>((length - 2 * kTrailClearance) / kTrailSpacing);
        for (int k = 0; k <= count; ++k) {
            const float t = (kTrailClearance + static_cast<float>(k) * kTrailSpacing) / length;
            const Vec2 at = from + d * t;
            auto& dot = ui::node(rt, "Dot", dots, a::kBottom, at, {kTrailDot, kTrailDot});
            ui::image(dot, "map_trail", kTrailTint).raycastTarget = false;
        }
    }
}

// Builds one planet's header, clipped viewport and tall content. ScrollToActiveLevel goes on the
// content, which is what moves, while the ScrollRect goes on the view that the handler shows or
// hides.
engine::SceneObject& planetView(engine::Runtime& rt, engine::SceneObject& root, int planet, bool isGamePlay) {
    const LevelMapLayout& layout = levelMapLayout();
    auto& view = ui::fill(rt, "Scroll View-" + std::to_string(planet), root, 0, kPlanetBarHeight, 0, kTopBarHeight);
    ui::labelNode(rt, "Caption", view, a::kTop, kCaptionAt, kCaptionSize,
                  "PLANET " + std::to_string(planet + 1) + " OF " + std::to_string(kPlanetCount), kCaptionFont, c::kDim,
                  engine::TextAlign::Center, true);
    ui::labelNode(rt, "Name", view, a::kTop, kNameAt, kNameSize, kPlanetNames[static_cast<std::size_t>(planet)],
                  kNameFont, c::kGold, engine::TextAlign::Center, true);

    auto& viewport = ui::fill(rt, "Viewport", view, kViewportLeft, 0, kViewportRight, kHeaderHeight);
    // Fully transparent, but it keeps its raycast target on, unlike the decorative images.
    ui::image(viewport, "", Color{0, 0, 0, 0});  // catches drags between the levels
    viewport.addComponent<engine::RectMask2D>();

    auto& content = rt.createObject("Content", &viewport);
    auto& rect = content.addComponent<engine::RectTransform>();
    // Anchors and pivot sit on the bottom edge, so slot heights count upwards from there and y = 0
    // shows the planet's first level. The negative values in scrollY slide the content down from
    // this position.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 0};
    rect.pivot = {0.5f, 0};
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {0, layout.contentHeight};
    trail(rt, content);
    for (int i = 0; i < kLevelsPerPlanet; ++i) levelButton(rt, content, planet * kLevelsPerPlanet + i, isGamePlay);
    auto& scroll = content.addComponent<ScrollToActiveLevel>();
    // Writes one position per level, so posY must have room for all ten.
    std::copy(layout.scrollY.begin(), layout.scrollY.end(), scroll.posY.begin());

    auto& scrollRect = view.addComponent<engine::ScrollRect>();
    scrollRect.content = &rect;
    scrollRect.viewport = &ui::rectOf(viewport);
    scrollRect.movementType = engine::MovementType::Elastic;
    return view;
}

// Places the bar in the strip kept free to the right of the viewport and returns the image whose
// fill amount shows the progress.
engine::Image& progressBar(engine::Runtime& rt, engine::SceneObject& root) {
    // 530 - 48 = 482 points, centred 505 above the screen's bottom, so the bar ends 24 points
    // short of the viewport at both ends.
    const float height = kViewportHeight - 2 * kBarInset;
    const float centreY = kPlanetBarHeight + kViewportHeight / 2;
    auto& track = ui::node(rt, "ProgressBar", root, a::kBottomRight, {-kBarFromRight, centreY}, {kBarWidth, height});
    ui::image(track, "ui_white", kBarTrack).raycastTarget = false;
    auto& fill = ui::fill(rt, "Fill", track, kBarPadding, kBarPadding, kBarPadding, kBarPadding);
    auto& bar = ui::image(fill, "ui_white", c::kAccent);
    bar.raycastTarget = false;
    bar.type = engine::ImageType::Filled;
    bar.fillMethod = engine::FillMethod::Vertical;
    bar.fillOrigin = engine::FillOrigin::Bottom;
    // Starts empty; with a vertical fill from the bottom it rises in the direction of the path.
    bar.setFillAmount(0);
    return bar;
}

void planetBar(engine::Runtime& rt, engine::SceneObject& root, LevelSelectionHandler& map) {
    auto& strip = ui::fill(rt, "PlanetBar", root, 0, 0, 0, kScreenHeight - kPlanetBarHeight);
    ui::image(strip, "", c::kBar);
    // The buttons get their own container over the same area as the strip, because the
    // "Planets/Planet-N" paths expect them under "Planets".
    auto& planets = ui::fill(rt, "Planets", root, 0, 0, 0, kScreenHeight - kPlanetBarHeight);
    engine::Ref<LevelSelectionHandler> handler = &map;
    for (int p = 0; p < kPlanetCount; ++p) {
        // Centres the row for any number of planets: with five, planet 0 lands at -208 and planet
        // 2 at 0.
        const float x = (static_cast<float>(p) - (kPlanetCount - 1) * 0.5f) * kPlanetSpacing;
        auto& button = ui::node(rt, "Planet-" + std::to_string(p), planets, a::kBottom, {x, kPlanetButtonY},
                                {kPlanetButton, kPlanetButton});
        ui::image(button, "planet_" + std::to_string(p));
        button.addComponent<engine::Button>().onClick.addListener(map, [handler, p] {
            if (handler) handler->OnClickPlanet(p);
        });
        auto& ring = hidden(ui::node(rt, "Selected", button, a::kCenter, {0, 0}, {kPlanetRing, kPlanetRing}));
        ui::image(ring, "map_halo").raycastTarget = false;
        // Pushed in loop order, so the index of a ring is its planet number.
        map.planetHighlights.emplace_back(&ring);
        ui::labelNode(rt, "Name", planets, a::kBottom, {x, kPlanetNameY}, {kPlanetSpacing - 4, kPlanetNameHeight},
                      kPlanetNames[static_cast<std::size_t>(p)], kPlanetNameFont, c::kText, engine::TextAlign::Center,
                      true);
    }
}

}  // namespace

const LevelMapLayout& levelMapLayout() {
    // Built on the first call and shared by every later one, so the returned reference stays valid
    // for callers to keep.
    static const LevelMapLayout layout = makeLayout();
    return layout;
}

engine::SceneObject& buildLevelMap(engine::Runtime& rt, engine::SceneObject& canvas, bool isGamePlay) {
    // Lives until the function returns, so the root is already inactive when this scope ends.
    BuildScope build(rt);
    auto& root = ui::fill(rt, "Map", canvas);
    auto& map = root.addComponent<LevelSelectionHandler>();
    map.isGamePlay = isGamePlay;
    map.planetSprite = GameAssets::of(rt).spriteSeries("planet_");
    background(rt, root, map);
    topBar(rt, root, map);
    for (int p = 0; p < kPlanetCount; ++p) {
        engine::SceneObject& view = planetView(rt, root, p, isGamePlay);
        map.planetScrollView.emplace_back(&view);
        // Leaves only the first planet's view active, which matches the scroll view given to the
        // handler below.
        if (p > 0) view.setActive(false);
    }
    // Needs the loop above to have run: front() on an empty list would be undefined.
    map.scrollView = map.planetScrollView.front()->getComponent<engine::ScrollRect>();
    map.fillImage = &progressBar(rt, root);
    planetBar(rt, root, map);
    root.setActive(false);
    return root;
}

}  // namespace nebula
