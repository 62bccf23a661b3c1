// Scrolling a planet's levels so the next level to play is in view: the original positions
// on a bare scroll view, the map's own positions on the built map for every amount of
// progress, and scroll views whose names do not parse.
#include <gtest/gtest.h>

#include <string>

#include "core/LevelNumbers.h"
#include "menus/ScrollToActiveLevel.h"
#include "tests/scenes/menu/MapTestKit.h"

namespace {

using nebula::PlayerPreference;
using nebula::ScrollToActiveLevel;

// Builds a bare scroll view by hand, three objects deep, because the component takes its planet
// number from the name of the object two levels above the content.
class ScrollToActiveLevelTest : public scenetest::SceneTest {
protected:
    // scrollName / Viewport / Content, the content hidden until shown.
    ScrollToActiveLevel& make(const std::string& scrollName) {
        auto& view = rt.createObject(scrollName);
        view.addComponent<engine::RectTransform>();
        auto& viewport = rt.createObject("Viewport", &view);
        viewport.addComponent<engine::RectTransform>();
        auto& content = rt.createObject("Content", &viewport);
        content.setActive(false);
        // A starting place that matches no expected scroll position: a changed y shows that the
        // component acted, and a kept 7 that it left x alone.
        content.addComponent<engine::RectTransform>().anchoredPosition = {7, 55};
        return content.addComponent<ScrollToActiveLevel>();
    }
    engine::Vec2 showAndRead(ScrollToActiveLevel& s) {
        // The position is read with no step in between, so the scroll has to happen during
        // activation and not a frame later.
        s.object().setActive(true);
        return s.getComponent<engine::RectTransform>()->anchoredPosition;
    }
};

TEST_F(ScrollToActiveLevelTest, ThePlanetOfTheNextLevelGoesToItsSlotAndTheOthersToTheStart) {
    // The next level's planet is cleared / 10 and its slot cleared % 10. With 12 cleared that is
    // planet 1, slot 2, so planet 1 scrolls to -811.60211 and planets 0, 2 and 4 go to 0. With 10
    // cleared it is slot 0, which is the start as well. With 50 cleared the division gives 5, past
    // the last planet, so planet 4 goes to the start.
    struct Case {
        int cleared;
        int planet;
        float y;
    };
    const Case cases[] = {
        {12, 1, -811.60211f}, {12, 0, 0.0f},       {12, 2, 0.0f}, {12, 4, 0.0f},        {17, 1, 2486.67993f},
        {10, 1, 0.0f},        {9, 0, 2486.67993f}, {0, 0, 0.0f},  {49, 4, 2486.67993f}, {50, 4, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("levelCleared " + std::to_string(c.cleared) + ", planet " + std::to_string(c.planet));
        // Removes the scroll view of the previous case before the next one is built.
        rt.clear();
        PlayerPreference::levelCleared(c.cleared);
        ScrollToActiveLevel& s = make("Scroll View-" + std::to_string(c.planet));
        EXPECT_EQ(showAndRead(s), (engine::Vec2{7, c.y}));  // the horizontal position stays
    }
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(ScrollToActiveLevelTest, ItScrollsAgainEachTimeTheContentIsShown) {
    PlayerPreference::levelCleared(3);
    ScrollToActiveLevel& s = make("Scroll View-0");
    EXPECT_EQ(showAndRead(s).y, s.posY[3]);
    s.object().setActive(false);
    // Progress changes while the content is hidden, so the second showing must read it again: slot
    // 3 at first, then slot 5.
    PlayerPreference::levelCleared(5);
    EXPECT_EQ(showAndRead(s).y, s.posY[5]);
}

TEST_F(ScrollToActiveLevelTest, AScrollViewWhoseNameDoesNotParseIsReportedAndNothingMoves) {
    // In turn: a letter for the number, no number, a prefix without its space, and text after the
    // number. The last must be refused as a whole and not read as planet 1.
    for (const char* name : {"Scroll View-x", "Scroll View-", "ScrollView-1", "Scroll View-1 (2)"}) {
        SCOPED_TRACE(name);
        // Clearing the log for each name lets the counts below stand for that name alone.
        log.clear();
        ScrollToActiveLevel& s = make(name);
        EXPECT_EQ(showAndRead(s), (engine::Vec2{7, 55}));
        EXPECT_EQ(log.count(std::string("Scroll view name ") + name + " does not name a planet (Scroll View-0 ...)."),
                  1);
        EXPECT_EQ(log.errorCount(), 1);
    }
    log.clear();
    // This object has no parents and is active already, so adding the component is enough to get
    // the report, which is a different message from the one for a bad name.
    auto& lone = rt.createObject("Content");
    lone.addComponent<engine::RectTransform>();
    lone.addComponent<ScrollToActiveLevel>();
    EXPECT_EQ(log.count("ScrollToActiveLevel on Content is not the content of a scroll view."), 1);
}

// ---------------------------------------------------------------- on the built map

class MapScrollTest : public maptest::MapTest {};

TEST_F(MapScrollTest, TheNextLevelToPlayIsInViewWhateverTheProgress) {
    // The loop stops one short of kLevelCount because with every level cleared there is no next
    // level to bring into view.
    for (int cleared = 0; cleared < nebula::kLevelCount; ++cleared) {
        SCOPED_TRACE("levelCleared " + std::to_string(cleared));
        rt.clear();
        setCleared(cleared);
        loadMenu();
        openMap();
        // Level buttons are numbered from 0 across all planets, so the count of cleared levels is
        // also the index of the next one: with 23 cleared, that is button 23 on planet 2.
        const int planet = cleared / 10;
        engine::SceneObject* view = at(*map, "Scroll View-" + std::to_string(planet));
        ASSERT_TRUE(view && view->activeInHierarchy());  // the map opens on that planet
        const engine::Rect viewport = at(*view, "Viewport")->getComponent<engine::RectTransform>()->screenRect();
        const engine::Rect next = levelButton(*map, cleared)->getComponent<engine::RectTransform>()->screenRect();
        // All four edges are compared, so a button cut off by the viewport's border fails as well.
        EXPECT_GE(next.yMin(), viewport.yMin());
        EXPECT_LE(next.yMax(), viewport.yMax());
        EXPECT_GE(next.xMin(), viewport.xMin());
        EXPECT_LE(next.xMax(), viewport.xMax());
        // And a tap there reaches it: nothing covers the level to play.
        engine::SceneObject* hit = engine::UiInput::ensure(rt).raycast(next.center());
        ASSERT_NE(hit, nullptr);
        // The ray may stop at a child drawn on top of the button, so a hit whose parent is the
        // button counts too.
        EXPECT_TRUE(hit == levelButton(*map, cleared) || hit->parent() == levelButton(*map, cleared)) << hit->name;
    }
}

TEST_F(MapScrollTest, OtherPlanetsOpenAtTheirFirstLevel) {
    // With 17 cleared the next level is on planet 1, which is why the loop below leaves that
    // planet out.
    setCleared(17);
    loadMenu();
    openMap();
    for (const int planet : {0, 2, 3, 4}) {
        mapHandler().OnClickPlanet(planet);
        rt.step();
        const auto* content = at(*map, "Scroll View-" + std::to_string(planet) + "/Viewport/Content")
                                  ->getComponent<engine::RectTransform>();
        EXPECT_EQ(content->anchoredPosition.y, nebula::levelMapLayout().scrollY[0]) << planet;
        const engine::Rect viewport = at(*map, "Scroll View-" + std::to_string(planet) + "/Viewport")
                                          ->getComponent<engine::RectTransform>()
                                          ->screenRect();
        // A planet's first level is button planet * 10, for example 30 on planet 3.
        const engine::Rect first = levelButton(*map, planet * 10)->getComponent<engine::RectTransform>()->screenRect();
        EXPECT_GE(first.yMin(), viewport.yMin()) << planet;
    }
}

}  // namespace
