/*
 * Builds the launcher scene in code: camera, LauncherMenu, then a canvas with title and balances,
 * a grid of drones and a scrolling list of levels. Saved data is loaded first because balances,
 * locks and level states are read once, while the widgets are made. The pickers fill the menu's
 * droneName and droneFrames, and their buttons call back into SelectDrone and PlayLevel.
 */
#include "scenes/menu/LauncherScene.h"

#include <string>

#include "core/DronesData.h"
#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "platform/engine/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/menu/LauncherMenu.h"
#include "scenes/shared/DroneTemplates.h"
#include "scenes/shared/GameManagerTemplate.h"
#include "scenes/shared/UiKit.h"

namespace nebula {

namespace {

using engine::Color;
using engine::Vec2;
namespace a = ui::anchor;
namespace c = ui::colors;

// Layout, in points.
constexpr int kDronesPerRow = 6;
// Distance between cell centres; the cell itself is 6 points smaller, which leaves the gap.
constexpr float kDroneCell = 78;
constexpr float kDroneRowTop = -214;
// Must stay below the last drone row, so more rows of drones mean a larger value here.
constexpr float kListTop = 390;  // the level list fills the screen below this
constexpr int kLevelColumns = 5;
// Columns are 12 points wider than a button, so five of them centre at -196, -98, 0, 98 and 196.
constexpr Vec2 kLevelButton{86, 74};
constexpr float kLevelRowStep = 88;
constexpr float kListPadding = 10;

// Takes the zero-based index: 4, 9 and 14 are the levels shown as 5, 10 and 15.
bool isBossLevel(int n) { return n % 5 == 4; }

void header(engine::Runtime& rt, engine::SceneObject& canvas) {
    auto& sky = ui::fill(rt, "Sky", canvas);
    ui::image(sky, "background_0", Color{0.75f, 0.75f, 0.85f, 1});
    ui::labelNode(rt, "Title", canvas, a::kTop, {0, -52}, {520, 56}, "NEBULA DRONES", 44, c::kAccent,
                  engine::TextAlign::Center, true);
    ui::labelNode(rt, "Subtitle", canvas, a::kTop, {0, -92}, {520, 24}, "Launcher: choose a drone and a level", 18, c::kDim);
    ui::image(ui::node(rt, "CoinIcon", canvas, a::kTop, {-120, -130}, {34, 34}), "ui_coin");
    ui::labelNode(rt, "Coins", canvas, a::kTop, {-50, -130}, {110, 30}, std::to_string(PlayerPreference::Coin()), 24,
                  c::kGold, engine::TextAlign::Left, true);
    ui::image(ui::node(rt, "GemIcon", canvas, a::kTop, {50, -130}, {34, 34}), "ui_gem");
    ui::labelNode(rt, "Gems", canvas, a::kTop, {120, -130}, {110, 30}, std::to_string(PlayerPreference::Gem()), 24,
                  c::kAccent, engine::TextAlign::Left, true);
}

// Lays the drones out in rows of six centred on the screen. Drone 7 is column 1 of row 1, so x is
// (1 - 2.5) * 78 = -117 and y is -214 - 78 = -292.
void dronePicker(engine::Runtime& rt, engine::SceneObject& canvas, LauncherMenu& menu) {
    menu.droneName = &ui::labelNode(rt, "DroneName", canvas, a::kTop, {0, -168}, {400, 28}, "", 22, c::kText,
                                    engine::TextAlign::Center, true);
    engine::Ref<LauncherMenu> launcher = &menu;
    for (int i = 0; i < kDroneTemplateCount; ++i) {
        const int col = i % kDronesPerRow, row = i / kDronesPerRow;
        const Vec2 at{(static_cast<float>(col) - (kDronesPerRow - 1) * 0.5f) * kDroneCell,
                      kDroneRowTop - static_cast<float>(row) * kDroneCell};
        auto& cell = ui::node(rt, "Drone" + std::to_string(i), canvas, a::kTop, at, {kDroneCell - 6, kDroneCell - 6});
        // Frames are pushed in drone order because LauncherMenu looks them up by drone number.
        menu.droneFrames.push_back(&ui::panel(cell));
        ui::image(ui::fill(rt, "Picture", cell, 8, 8, 8, 8), "drone_" + std::to_string(i));
        // The lock picture is only a sign; the cell stays clickable and SelectDrone does the
        // refusing.
        const bool owned = i == 0 || PlayerPreference::valueAt(PlayerPreference::purchasedDrones, i) == 1;
        if (!owned) ui::image(ui::node(rt, "Lock", cell, a::kBottomRight, {-16, 16}, {26, 26}), "ui_lock");
        cell.addComponent<engine::Button>().onClick.addListener(menu, [launcher, i] {
            if (launcher) launcher->SelectDrone(i);
        });
    }
}

// Fills a clipped, scrolling panel with one button per level. The content's height is worked out
// from the row count, so it follows a change in the number of levels.
void levelList(engine::Runtime& rt, engine::SceneObject& canvas, LauncherMenu& menu) {
    auto& view = ui::fill(rt, "LevelList", canvas, 14, 14, 14, kListTop);
    ui::panel(view, Color{1, 1, 1, 0.85f});
    view.addComponent<engine::RectMask2D>();
    auto& content = rt.createObject("Content", &view);
    auto& rect = content.addComponent<engine::RectTransform>();
    // Rounds up, so a part-filled last row still gets its height: 50 levels in 5 columns give 10
    // rows, and 10 * 88 + 20 = 900 points of content.
    const int rows = (kLevelCount + kLevelColumns - 1) / kLevelColumns;
    // Stretches the content across the view and hangs it from the top edge, so the list opens at
    // level 1 and grows downwards. With stretched anchors, the zero width in sizeDelta means
    // exactly the view's width.
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {0, static_cast<float>(rows) * kLevelRowStep + 2 * kListPadding};
    auto& scroll = view.addComponent<engine::ScrollRect>();
    scroll.content = &rect;
    scroll.movementType = engine::MovementType::Clamped;

    const int cleared = PlayerPreference::levelCleared();
    engine::Ref<LauncherMenu> launcher = &menu;
    for (int n = 0; n < kLevelCount; ++n) {
        const int col = n % kLevelColumns, row = n / kLevelColumns;
        // Half a button is added because positions are centres. Index 7 is column 2 of row 1,
        // which gives x = 0 and y = -10 - 37 - 88 = -135.
        const Vec2 at{(static_cast<float>(col) - (kLevelColumns - 1) * 0.5f) * (kLevelButton.x + 12),
                      -kListPadding - kLevelButton.y / 2 - static_cast<float>(row) * kLevelRowStep};
        // The next level to play is tested first, so it is green even when it is a boss level.
        // Once every level is cleared, no index equals the count and no button is green.
        const ui::ButtonStyle style =
            n == cleared ? ui::ButtonStyle::Green : (isBossLevel(n) ? ui::ButtonStyle::Red : ui::ButtonStyle::Blue);
        auto& b = ui::button(rt, "Level" + std::to_string(n + 1), content, a::kTop, at, kLevelButton,
                             std::to_string(n + 1), style, 28);
        if (isBossLevel(n))
            ui::labelNode(rt, "Boss", b.object(), a::kBottom, {0, 12}, {80, 16}, "BOSS", 12, c::kGold,
                          engine::TextAlign::Center, true);
        if (n < cleared) ui::image(ui::node(rt, "Cleared", b.object(), a::kTopRight, {-10, -10}, {22, 22}), "ui_tick");
        // Levels open one by one, as on the map: a first win pays once per level.
        if (n > cleared) {
            // PlayLevel makes the same test itself, so button and launch rule must change
            // together.
            b.interactable = false;
            ui::image(ui::node(rt, "Lock", b.object(), a::kTopRight, {-10, -10}, {22, 22}), "ui_lock");
        }
        b.onClick.addListener(menu, [launcher, n] {
            if (launcher) launcher->PlayLevel(n);
        });
    }
}

}  // namespace

void buildLauncherScene(engine::Runtime& rt) {
    // The game manager survives loads: only the first visit makes it.
    ensureGameManager(rt);
    // Has to come before the header, picker and list, which read the saved values as they build.
    PlayerPreference::LoadData();

    rt.createObject("Main Camera").addComponent<engine::Camera>().background = Color{0.02f, 0.02f, 0.06f, 1};
    auto& menuObject = rt.createObject("Launcher");
    auto& menu = menuObject.addComponent<LauncherMenu>();
    // The entry is a child of the launcher object and is set before the pickers' buttons exist,
    // since SelectDrone and PlayLevel refuse to act without it.
    menu.hangarEntry = &LauncherMenu::MakeHangarEntry(rt, &menuObject);

    auto& canvas = rt.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::RectTransform>().stretch();
    header(rt, canvas);
    dronePicker(rt, canvas, menu);
    levelList(rt, canvas, menu);
}

}  // namespace nebula
