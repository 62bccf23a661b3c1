// The map as a whole: the planet it opens on, the planet buttons, the moving background, the
// progress bar that follows the scroll, Back in either scene, and bad planet numbers.
#include <gtest/gtest.h>

#include <string>

#include "level/DirectMoving.h"
#include "menus/LevelSelectionHandler.h"
#include "platform/engine/Transform.h"
#include "tests/scenes/menu/MapTestKit.h"

namespace {

using nebula::LevelSelectionHandler;
using nebula::PlayerPreference;

// Loads the map in the menu scene, or above a paused level, and checks what the handler shows
// after taps, scrolls and direct calls. Progress is saved first, then the menu is loaded and the
// map opened, since the opening picks the planet from that progress. Choosing a planet changes the
// scroll view on show, both background tiles and the selection ring together, and scroll positions
// from that view then drive the fill of the progress bar. The last fixture reaches the same map
// through the pause panel.
class LevelSelectionHandlerTest : public maptest::MapTest {
protected:
    engine::SceneObject* view(int planet) { return at(*map, "Scroll View-" + std::to_string(planet)); }
    // Looks at every planet instead of stopping at the first, so that a second visible one is
    // reported as a failure. Gives -1 when none is shown.
    int shownPlanet() {
        int found = -1;
        for (int p = 0; p < nebula::kPlanetCount; ++p)
            if (view(p)->activeSelf()) {
                EXPECT_EQ(found, -1) << "two planets are shown";
                found = p;
            }
        return found;
    }
    engine::SpritePtr backgroundSprite(const char* tile) {
        return at(*map, std::string("Background/") + tile)->getComponent<engine::Image>()->sprite;
    }
    float fill() { return mapHandler().fillImage->fillAmount(); }
};

TEST_F(LevelSelectionHandlerTest, TheMapOpensOnThePlanetOfTheNextLevel) {
    // Ten levels make a planet, so the number cleared divided by ten picks it: 9 gives 0, 10 gives
    // 1, 23 gives 2. With all 50 cleared the division gives 5, and the map stays on the last
    // planet, 4.
    for (const auto& [cleared, planet] :
         {std::pair{0, 0}, std::pair{9, 0}, std::pair{10, 1}, std::pair{23, 2}, std::pair{49, 4}, std::pair{50, 4}}) {
        SCOPED_TRACE("levelCleared " + std::to_string(cleared));
        rt.clear();
        setCleared(cleared);
        loadMenu();
        openMap();
        EXPECT_EQ(shownPlanet(), planet);
        EXPECT_EQ(backgroundSprite("BackgroundTop"),
                  nebula::GameAssets::of(rt).sprite("background_" + std::to_string(planet)));
        EXPECT_TRUE(at(*map, "Planets/Planet-" + std::to_string(planet) + "/Selected")->activeSelf());
        // The handler must hold the scroll view of the planet on show, as the progress bar depends
        // on it.
        EXPECT_EQ(mapHandler().scrollView.get(), view(planet)->getComponent<engine::ScrollRect>());
    }
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(LevelSelectionHandlerTest, APlanetButtonShowsThatPlanetItsBackgroundAndItsRing) {
    loadMenu();
    openMap();
    // The map opens on planet 0, so every tap in this order is a real change, both forwards and
    // backwards.
    for (const int planet : {3, 1, 4, 0}) {
        tap(at(*map, "Planets/Planet-" + std::to_string(planet)));
        EXPECT_EQ(shownPlanet(), planet);
        const engine::SpritePtr expected = nebula::GameAssets::of(rt).sprite("background_" + std::to_string(planet));
        EXPECT_EQ(backgroundSprite("BackgroundTop"), expected);
        EXPECT_EQ(backgroundSprite("BackgroundBottom"), expected);
        // Walks all the rings, since the one of the planet left behind must go out as well.
        for (int p = 0; p < nebula::kPlanetCount; ++p)
            EXPECT_EQ(at(*map, "Planets/Planet-" + std::to_string(p) + "/Selected")->activeSelf(), p == planet) << p;
        EXPECT_TRUE(mapHandler().directMoving->enabled());  // switched off only for the change
    }
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(LevelSelectionHandlerTest, APlanetNumberOutsideTheMapIsReportedAndChangesNothing) {
    // Opens the map on planet 1, so a bad number that fell back to the first planet would be
    // noticed.
    setCleared(12);
    loadMenu();
    openMap();
    // Valid planets are 0 to 4, so -1 and 5 are the nearest numbers outside.
    for (const int id : {-1, 5, 99}) {
        log.clear();
        mapHandler().OnClickPlanet(id);
        EXPECT_EQ(log.count("The map has no planet " + std::to_string(id) + " to show."), 1);
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_EQ(shownPlanet(), 1);
        EXPECT_EQ(backgroundSprite("BackgroundTop"), nebula::GameAssets::of(rt).sprite("background_1"));
    }
}

TEST_F(LevelSelectionHandlerTest, TheProgressBarFollowsTheScrollWithinItsEnds) {
    loadMenu();
    openMap();
    // Positions outside 0 to 1 are held at the ends: -0.2 fills nothing and 1.3 fills the bar.
    // Each expected value differs from the one before it, so a bar that stopped following would
    // fail.
    for (const auto& [position, expected] : {std::pair{-0.2f, 0.0f}, std::pair{1.3f, 1.0f}, std::pair{0.4f, 0.4f},
                                             std::pair{0.0f, 0.0f}, std::pair{1.0f, 1.0f}}) {
        mapHandler().OnScrollViewValueChanged({0.5f, position});
        EXPECT_FLOAT_EQ(fill(), expected) << position;
    }
    // A real drag: the finger pulls the path down, later levels come into view, the bar grows.
    mapHandler().OnScrollViewValueChanged({0, 0});
    rt.runFrames(2);
    EXPECT_FLOAT_EQ(fill(), 0.0f);  // planet 0 opens at its start
    const engine::Rect viewport = at(*view(0), "Viewport")->getComponent<engine::RectTransform>()->screenRect();
    // The drag goes from 40 units below the viewport's top to 40 above its bottom, over 20 steps,
    // so it stays inside the view.
    drag({viewport.center().x, viewport.yMax() - 40}, {viewport.center().x, viewport.yMin() + 40}, 20);
    // Leaves time for the scroll to settle before the bar is compared with it.
    rt.runSeconds(1);
    EXPECT_GT(fill(), 0.3f);
    // The bar must agree with the view's own position, which shows that the view's event reaches
    // the handler during a real drag.
    EXPECT_FLOAT_EQ(fill(), view(0)->getComponent<engine::ScrollRect>()->verticalNormalizedPosition());
    // Pulled far past the end, the bar stops full while the view springs back.
    drag({viewport.center().x, viewport.yMax() - 10}, {viewport.center().x, viewport.yMin() - 600}, 10);
    EXPECT_FLOAT_EQ(fill(), 1.0f);
    rt.runSeconds(2);
    EXPECT_FLOAT_EQ(fill(), 1.0f);
}

TEST_F(LevelSelectionHandlerTest, TheBarFollowsThePlanetOnShowAndNoLongerTheOneBefore) {
    loadMenu();
    openMap();
    tap(at(*map, "Planets/Planet-2"));
    mapHandler().OnScrollViewValueChanged({0, 0.7f});
    // The hidden planet's scroll view reports nothing; the shown one's does.
    view(0)->getComponent<engine::ScrollRect>()->onValueChanged.invoke({0, 0.2f});
    EXPECT_FLOAT_EQ(fill(), 0.7f);
    // Sent through the view's event and not by a direct call, so it arrives only if the handler is
    // listening to planet 2.
    view(2)->getComponent<engine::ScrollRect>()->onValueChanged.invoke({0, 0.9f});
    EXPECT_FLOAT_EQ(fill(), 0.9f);
}

TEST_F(LevelSelectionHandlerTest, BackInTheMenuReturnsToTheHomeScreen) {
    loadMenu();
    openMap();
    tap(at(*map, "TopBar/Back"));
    EXPECT_EQ(menu->screenIndex, maptest::kHome);
    EXPECT_TRUE(shown(home));
    EXPECT_FALSE(shown(map));
    // In the menu, Back changes the screen alone and must not load the gameplay scene.
    EXPECT_FALSE(gameplayLoaded);
}

TEST_F(LevelSelectionHandlerTest, TheBalancesAreShownAtTheTop) {
    PlayerPreference::Coin(12345);
    PlayerPreference::Gem(67);
    loadMenu();
    openMap();
    EXPECT_EQ(textOf(at(*map, "TopBar/Coins/Amount")), "12345");
    EXPECT_EQ(textOf(at(*map, "TopBar/Gems/Amount")), "67");
}

TEST_F(LevelSelectionHandlerTest, TheBackgroundDriftsDownWithoutEnd) {
    loadMenu();
    openMap();
    engine::SceneObject* top = at(*map, "Background/BackgroundTop");
    engine::SceneObject* bottom = at(*map, "Background/BackgroundBottom");
    // The parent object does the drifting, so its height is measured here, while the two tiles are
    // measured separately below.
    const float start = at(*map, "Background")->transform().position().y;
    rt.runSeconds(1);
    EXPECT_LT(at(*map, "Background")->transform().position().y, start);
    for (int second = 0; second < 90; ++second) {
        rt.runSeconds(1);
        const float a = top->transform().position().y, b = bottom->transform().position().y;
        // The tiles may trade places as the background repeats, so the distance is taken without
        // regard to which one is on top.
        ASSERT_NEAR(std::abs(a - b), 960, 1) << second;  // one screen apart
        // The lower tile may not rise above 0, with one unit allowed for rounding. If it stands at
        // -400, the other is at 560.
        ASSERT_LE(std::min(a, b), 1) << second;          // and together they cover the screen
    }
}

// ---------------------------------------------------------------- in the gameplay scene

class OverlayMapTest : public maptest::MapTest {};

TEST_F(OverlayMapTest, BackHidesTheOverlayAndLeavesTheScreenBelow) {
    nebula::LevelManager& level = loadLevel(3);
    // The pause panel is opened and the level paused first, because the overlay is reached from
    // the panel's Levels button.
    level.pausePanel->setActive(true);
    level.Pause();
    rt.step();
    tap(at(*level.pausePanel, "Panel/Levels"));
    engine::SceneObject& overlay = overlayMap();
    ASSERT_TRUE(overlay.activeInHierarchy());
    // This flag tells the handler that it lies over a level, where Back hides the map and does not
    // go to the home screen.
    EXPECT_TRUE(overlay.getComponent<LevelSelectionHandler>()->isGamePlay);
    tap(at(overlay, "TopBar/Back"));
    EXPECT_FALSE(overlay.activeSelf());
    EXPECT_TRUE(level.pausePanel->activeInHierarchy());
    // The active scene is unchanged, so the paused level below is still the one being played.
    EXPECT_EQ(rt.activeSceneIndex(), nebula::scenes::kGameplay);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

}  // namespace
