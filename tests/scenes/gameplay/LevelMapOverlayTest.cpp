// The gameplay scene's own level map and briefing: the Levels buttons of the result and pause
// screens open the map over them, a level tapped there is saved and opens the scene's
// briefing without any main menu, and the briefing's Play starts that level.
#include <gtest/gtest.h>

#include "menus/LevelWinFailHandler.h"
#include "tests/scenes/menu/MapTestKit.h"

namespace {

using nebula::LevelManager;
using nebula::PlayerPreference;

class LevelMapOverlayTest : public maptest::MapTest {};

TEST_F(LevelMapOverlayTest, TheSceneWiresItsMapAndBriefing) {
    LevelManager& level = loadLevel(1);
    ASSERT_TRUE(level.levelStartPanel);
    EXPECT_FALSE(level.levelStartPanel->activeSelf());
    EXPECT_NE(level.levelStartPanel->getComponent<nebula::LevelStartHandler>(), nullptr);
    engine::SceneObject& map = overlayMap();
    EXPECT_FALSE(map.activeSelf());
    EXPECT_EQ(level.winlosePanel->getComponent<nebula::LevelWinFailHandler>()->levelPanel.get(), &map);
    // Drawn and hit above the result and pause screens, the briefing above the map.
    engine::SceneObject& screens = *screensCanvas();
    auto indexOf = [&screens](const engine::SceneObject* o) {
        for (int i = 0; i < screens.childCount(); ++i)
            if (screens.child(i) == o) return i;
        return -1;
    };
    EXPECT_GT(indexOf(&map), indexOf(level.winlosePanel.get()));
    EXPECT_GT(indexOf(&map), indexOf(level.pausePanel.get()));
    EXPECT_GT(indexOf(level.levelStartPanel.get()), indexOf(&map));
}

TEST_F(LevelMapOverlayTest, ALevelTappedOnTheResultScreensMapIsSavedAndOpensTheSceneBriefing) {
    setCleared(12);
    LevelManager& level = loadLevel(12);  // no offer after this one: the result screen is on top
    level.LevelWin_Failed(true);
    rt.runFrames(2);
    ASSERT_TRUE(level.winlosePanel->activeInHierarchy());
    EXPECT_EQ(PlayerPreference::levelCleared(), 13);  // the win opened level 14

    tap(at(*level.winlosePanel, "Panel/Levels"));
    engine::SceneObject& map = overlayMap();
    ASSERT_TRUE(map.activeInHierarchy());
    EXPECT_TRUE(at(map, "Scroll View-1")->activeSelf());  // the planet of the next level
    // The buttons were set up when first shown, so the win just made counts.
    EXPECT_TRUE(levelButton(map, 13)->getComponent<engine::Button>()->interactable);
    EXPECT_TRUE(levelButton(map, 13)->child(nebula::LevelSelection::kCurrent)->activeSelf());
    EXPECT_FALSE(levelButton(map, 13)->getComponent<nebula::LevelSelection>()->image);  // no menu drones here

    tap(levelButton(map, 13));
    EXPECT_EQ(PlayerPreference::levelNo(), 13);
    EXPECT_EQ(rt.prefs().getInt(nebula::keys::kLevelNo.name, -1), 13);
    ASSERT_TRUE(level.levelStartPanel->activeInHierarchy());
    EXPECT_TRUE(map.activeInHierarchy());  // the briefing opens over the map
    EXPECT_FALSE(nebula::MainMenuManager::instance);
    EXPECT_EQ(textOf(at(*level.levelStartPanel, "Panel/Title")), "LEVEL 14");
    EXPECT_EQ(textOf(at(*level.levelStartPanel, "Panel/Objective")), "MAKE THE MAXIMUM SCORE");

    // Back on the briefing returns to the map; a boss level then asks for the boss.
    tap(at(*level.levelStartPanel, "Panel/Back"));
    EXPECT_FALSE(level.levelStartPanel->activeSelf());
    tap(at(map, "Planets/Planet-0"));
    // Planet 0 opens at its first level; the boss waits further up the path.
    const engine::Rect viewport =
        at(map, "Scroll View-0/Viewport")->getComponent<engine::RectTransform>()->screenRect();
    dragAndHold({viewport.center().x, viewport.yMax() - 60}, {viewport.center().x, viewport.yMax() - 360}, 20);
    tap(levelButton(map, 4));
    EXPECT_EQ(PlayerPreference::levelNo(), 4);
    EXPECT_EQ(textOf(at(*level.levelStartPanel, "Panel/Objective")), "KILL THE BOSS");

    nebula::GameManager::instance->scoreLevel = 40;
    const engine::Ref<LevelManager> before = &level;
    tap(at(*level.levelStartPanel, "Panel/Play"));
    EXPECT_FALSE(before);  // the scene was loaded again
    EXPECT_EQ(rt.activeSceneIndex(), nebula::scenes::kGameplay);
    EXPECT_EQ(nebula::GameManager::instance->scoreLevel, 0);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(LevelMapOverlayTest, ThePauseScreensLevelsButtonOpensTheMapToo) {
    setCleared(3);
    LevelManager& level = loadLevel(3);
    level.pausePanel->setActive(true);
    level.Pause();
    rt.step();
    tap(at(*level.pausePanel, "Panel/Levels"));
    engine::SceneObject& map = overlayMap();
    ASSERT_TRUE(map.activeInHierarchy());
    tap(levelButton(map, 2));  // the buttons work while the level is paused
    EXPECT_EQ(PlayerPreference::levelNo(), 2);
    EXPECT_TRUE(level.levelStartPanel->activeInHierarchy());
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

}  // namespace
