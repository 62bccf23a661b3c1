// Scenes 0 and 1: the splash leads on to the launcher, which makes the one game manager,
// lists the levels in a scroll view and starts a level with the chosen drone.
#include <gtest/gtest.h>

#include <string>

#include "core/AudioManager.h"
#include "core/DronesData.h"
#include "core/GameManager.h"
#include "level/LevelManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/GameScenes.h"
#include "scenes/menu/LauncherMenu.h"
#include "tests/scenes/SceneTestKit.h"

namespace {

// Drives the registered game scenes by loading one, advancing the runtime and then reading the
// result back from preferences, the shared instances and the log. The fixture marks the tutorial
// done and registers the scenes before each test, since loading by index depends on that
// registration. Preferences a test needs are written before its first scene load. After a load or
// a click that should change scene, the runtime is stepped before anything is checked.
class LauncherSceneTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        setTutorialDone(true);
        nebula::registerGameScenes(rt);
    }
};

TEST_F(LauncherSceneTest, TheSplashLeadsToTheLauncher) {
    rt.prefs().setInt(nebula::keys::kIsFirstTimeConscent.name, 1);  // consent given before
    rt.loadScene(0);
    // No input is sent during these 7.1 seconds, so the splash has to hand over by itself.
    rt.runSeconds(7.1);
    EXPECT_EQ(rt.activeSceneIndex(), 1);
    EXPECT_EQ(rt.activeSceneName(), "MainMenu");
    EXPECT_TRUE(nebula::GameManager::instance);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(LauncherSceneTest, FiftyLevelsInAScrollViewAndATapStartsOne) {
    nebula::PlayerPreference::levelCleared(2);  // levels 1 to 3 are open
    rt.loadScene(1);
    rt.step();
    auto scrolls = rt.findComponents<engine::ScrollRect>();
    ASSERT_EQ(scrolls.size(), 1u);
    engine::ScrollRect& list = *scrolls.front();
    EXPECT_NE(list.object().getComponent<engine::RectMask2D>(), nullptr);
    ASSERT_TRUE(list.content);
    EXPECT_EQ(list.content->object().childCount(), 50);
    // Content taller than its viewport is what gives the list something to scroll.
    EXPECT_GT(list.content->size().y, list.object().getComponent<engine::RectTransform>()->size().y);

    engine::SceneObject* level4 = list.content->object().findChild("Level4");
    ASSERT_NE(level4, nullptr);
    EXPECT_FALSE(level4->getComponent<engine::Button>()->interactable);
    EXPECT_NE(level4->findChild("Lock"), nullptr);
    // The lock is tried twice: the click must do nothing on a non-interactable button, and the
    // direct call bypasses the button, so PlayLevel needs its own check. Object names and messages
    // count from 1 while PlayLevel counts from 0, so 3 means level 4.
    level4->getComponent<engine::Button>()->click();
    rt.findComponents<nebula::LauncherMenu>().front()->PlayLevel(3);  // even asked directly
    rt.step();
    EXPECT_EQ(rt.activeSceneIndex(), 1);
    EXPECT_TRUE(log.contains("Level 4 is locked: clear level 3 first."));

    engine::SceneObject* level3 = list.content->object().findChild("Level3");
    ASSERT_NE(level3, nullptr);
    level3->getComponent<engine::Button>()->click();
    rt.step();
    EXPECT_EQ(rt.activeSceneIndex(), 2);
    // Level3 is stored as index 2.
    EXPECT_EQ(nebula::PlayerPreference::levelNo(), 2);
    ASSERT_TRUE(nebula::LevelManager::instance);
    ASSERT_TRUE(nebula::GameManager::instance->selectedDroneData);
    // This test never chooses a drone, so the level gets drone 0.
    EXPECT_EQ(nebula::GameManager::instance->selectedDroneData->droneNo, 0);
    EXPECT_TRUE(nebula::LevelManager::instance->selectedDrone);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(LauncherSceneTest, OnlyOwnedDronesCanBeChosenAndTheChoiceFliesInTheLevel) {
    nebula::PlayerPreference::LoadData();
    // Saved before the scene loads, so ownership is already stored when the launcher starts.
    nebula::PlayerPreference::purchasedDrones[5] = 1;
    nebula::PlayerPreference::SaveData();
    rt.loadScene(1);
    rt.step();
    auto menus = rt.findComponents<nebula::LauncherMenu>();
    ASSERT_EQ(menus.size(), 1u);
    nebula::LauncherMenu& menu = *menus.front();
    // Neither 7 nor 12 was marked as owned; a refusal returns false.
    EXPECT_FALSE(menu.SelectDrone(7));
    EXPECT_FALSE(menu.SelectDrone(12));
    EXPECT_TRUE(menu.SelectDrone(5));
    EXPECT_EQ(nebula::PlayerPreference::selectedDrone(), 5);
    menu.PlayLevel(0);
    rt.step();
    ASSERT_TRUE(nebula::LevelManager::instance && nebula::LevelManager::instance->selectedDrone);
    EXPECT_EQ(nebula::LevelManager::instance->selectedDrone->name, "Wasp(Clone)");
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(LauncherSceneTest, HomeComesBackToTheLauncherWithTheSameGameManager) {
    ASSERT_TRUE(nebula::startLevelDirectly(rt, 0));
    rt.runSeconds(1);
    // Kept to compare identity after the menu loads again.
    nebula::GameManager* first = nebula::GameManager::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->audioManager->mainMenu_BGM->isPlaying());  // a direct start is quiet there
    EXPECT_TRUE(first->audioManager->gamePlay_BGM->isPlaying());
    rt.setTimeScale(0);  // Home from the pause screen leaves the game paused
    rt.loadScene(1);
    rt.step();
    EXPECT_EQ(nebula::GameManager::instance.get(), first);
    // The instance check alone would not notice a second manager object left beside the first.
    EXPECT_EQ(rt.findComponents<nebula::GameManager>().size(), 1u);
    // The pause set above must not carry over into the menu.
    EXPECT_FLOAT_EQ(rt.timeScale(), 1);
    EXPECT_TRUE(first->audioManager->mainMenu_BGM->isPlaying());
    EXPECT_FALSE(first->audioManager->gamePlay_BGM->isPlaying());
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

}  // namespace
