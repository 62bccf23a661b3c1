// The gameplay scene as the game loads it: every field the level flow and its screens read
// is wired, the HUD matches what the level expects, and levels run headless without an error.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/GameManager.h"
#include "level/AssistantDroneController.h"
#include "level/Boundary.h"
#include "level/DirectMoving.h"
#include "level/LevelController.h"
#include "level/LevelManager.h"
#include "level/Player.h"
#include "level/PlayerShooting.h"
#include "level/Projectile.h"
#include "level/RepeatingBackground.h"
#include "menus/LevelWinFailHandler.h"
#include "menus/PauseHandler.h"
#include "menus/PauseKeyHandler.h"
#include "menus/ReviveHandler.h"
#include "menus/TimeController.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/GameScenes.h"
#include "scenes/gameplay/PanelBuilders.h"
#include "tests/scenes/SceneTestKit.h"

namespace {

using nebula::LevelManager;

// Each test loads the real gameplay scene on the kit's runtime, pokes the level through its public
// fields or its buttons' click(), steps the runtime so the components react, and then reads the
// scene back. Many tests end by asking the captured log for zero errors, which also catches faults
// in components that the test never touches. The saved player data is static, so the base fixture
// resets it before and after each test.
class GameplaySceneTest : public scenetest::SceneTest {
protected:
    // Level numbers count from 0 here and from 1 on screen, so start(1) shows "Level 2". The
    // tutorial flag is saved before the scene loads, so the level finds it when it starts. The
    // checks are EXPECT because gtest's ASSERT cannot be used in a function that returns a value.
    // The returned reference dies with the scene: after a change of level or scene, read
    // LevelManager::instance again.
    LevelManager& start(int levelNo, bool tutorialDone = true) {
        setTutorialDone(tutorialDone);
        nebula::registerGameScenes(rt);
        EXPECT_TRUE(nebula::startLevelDirectly(rt, levelNo));
        rt.step();
        EXPECT_EQ(rt.activeSceneName(), "Gameplay.");
        return *LevelManager::instance;
    }
};

// Scene wiring is data that the compiler cannot check, so a field left empty would show up only
// when the level reached for it. The test reads the fields after one step, then runs the level for
// a few seconds to check the parts that are filled in play.
TEST_F(GameplaySceneTest, EveryLevelManagerFieldIsWired) {
    LevelManager& lm = start(1);
    EXPECT_EQ(lm.dronesPrefabs.size(), 12u);
    EXPECT_FALSE(lm.enemyWavesArray.empty());
    for (const auto* o : {&lm.wavePanel, &lm.winlosePanel, &lm.revivePanel, &lm.pausePanel, &lm.offerPanel,
                          &lm.timeCounter, &lm.bulletCount, &lm.waveImage, &lm.bossImage, &lm.PowersPanel,
                          &lm.TutorialPanel, &lm.LetsPlayPanel})
        EXPECT_TRUE(*o);
    // Pointers to the fields are looped over, not the fields' targets, so an empty reference fails
    // the check instead of being dereferenced.
    for (const auto* t : {&lm.waveCountText, &lm.waveTotalText, &lm.ASText, &lm.levelCompleteTime, &lm.LevelNumber})
        EXPECT_TRUE(*t);
    EXPECT_TRUE(lm.BossAudioSource);
    EXPECT_TRUE(lm.BossAudioClip);
    EXPECT_TRUE(lm.TutorialWave);
    EXPECT_TRUE(lm.electricSparkEffect);
    EXPECT_TRUE(lm.gameManager);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(lm.PattyBurgerButtons[i]);
        EXPECT_TRUE(lm.PattyBurgerValuesText[i]);
        EXPECT_TRUE(lm.GrenadesPrefab[i]);
        // Button, its holder and the count's holder each have their own parent to hide.
        EXPECT_NE(lm.PattyBurgerButtons[i]->parent(), nullptr);
        EXPECT_NE(lm.PattyBurgerValuesText[i]->object().parent(), lm.PattyBurgerButtons[i]->parent());
    }
    EXPECT_GT(lm.timeForShield, 0);
    EXPECT_GT(lm.timeForElectricution, 0);
    EXPECT_GT(lm.timeForDoubleBullets, 0);
    EXPECT_EQ(lm.LevelNumber->text, "Level 2");
    EXPECT_TRUE(lm.timeCounter->activeSelf());
    EXPECT_NE(lm.timeCounter->getComponent<nebula::TimeController>(), nullptr);

    // The banner: child 0 the counter (the wave picture), child 2 the tutorial banner.
    ASSERT_GE(lm.wavePanel->childCount(), 3);
    EXPECT_EQ(lm.wavePanel->child(0), lm.waveImage.get());
    EXPECT_EQ(lm.wavePanel->child(1), lm.bossImage.get());
    // Eleven pips, each an image, lit by the drone's power once it fires (1 at the start).
    rt.runSeconds(3.5);
    EXPECT_EQ(lm.levelCompleteTime->text, "00:03");  // the HUD clock follows the level timer
    ASSERT_EQ(lm.bulletCount->childCount(), 11);
    // With power 1, only pip 0 is white and pips 1 to 10 are grey. The index is streamed so that a
    // failure names the pip.
    for (int k = 0; k < 11; ++k) {
        auto* pip = lm.bulletCount->child(k)->getComponent<engine::Image>();
        ASSERT_NE(pip, nullptr);
        EXPECT_EQ(pip->color, (k < 1 ? engine::Color::white() : *engine::Color::fromHtml("#727272"))) << k;
    }
    // The drone is the saved selection and carries the body the level reads.
    ASSERT_TRUE(lm.selectedDrone);
    EXPECT_TRUE(lm.player);
    EXPECT_TRUE(lm.playerShooting);
    EXPECT_EQ(lm.selectedDrone->tag, "Player");

    // The screens carry their handlers, hidden until the level shows them.
    EXPECT_NE(lm.winlosePanel->getComponent<nebula::LevelWinFailHandler>(), nullptr);
    EXPECT_NE(lm.pausePanel->getComponent<nebula::PauseHandler>(), nullptr);
    EXPECT_NE(lm.revivePanel->getComponent<nebula::ReviveHandler>(), nullptr);
    for (const auto* panel : {&lm.winlosePanel, &lm.pausePanel, &lm.revivePanel, &lm.offerPanel, &lm.PowersPanel,
                              &lm.TutorialPanel, &lm.LetsPlayPanel})
        EXPECT_FALSE((*panel)->activeSelf());

    // The scene's other parts.
    EXPECT_TRUE(nebula::LevelController::Instance);
    EXPECT_TRUE(nebula::LevelController::Instance->powerUp);
    EXPECT_FALSE(nebula::LevelController::Instance->planets.empty());
    ASSERT_TRUE(nebula::AssistantDroneController::instance);
    EXPECT_FALSE(nebula::AssistantDroneController::instance->dronePrefabs.empty());
    EXPECT_TRUE(nebula::AssistantDroneController::instance->mainShip.refersTo(&lm.selectedDrone->transform()));
    EXPECT_EQ(rt.findComponents<nebula::Boundary>().size(), 1u);
    EXPECT_EQ(rt.findComponents<nebula::RepeatingBackground>().size(), 2u);
    EXPECT_EQ(rt.findComponents<nebula::PauseKeyHandler>().size(), 1u);
    ASSERT_NE(engine::Camera::main(), nullptr);
    // The kit's addCamera arrives at the same width: an orthographic size of 10 * 960 / 540 / 2 is
    // about 8.89, so the view is about 17.78 high and, on a 540 by 960 screen, 10 wide.
    EXPECT_NEAR(engine::Camera::main()->viewWidth(), 10.0f, 1e-3);
    // gtest evaluates what is streamed after a check only when the check fails, so errors() costs
    // nothing on a pass.
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(GameplaySceneTest, TheResultAndPauseScreensAreWiredToTheirParts) {
    LevelManager& lm = start(2);
    auto* results = lm.winlosePanel->getComponent<nebula::LevelWinFailHandler>();
    ASSERT_NE(results, nullptr);
    for (const auto* o : {&results->TitleWin, &results->TitleLose, &results->levelSelection, &results->home,
                          &results->next, &results->retry, &results->gamePanel}) {
        // ASSERT rather than EXPECT, because several of these references are dereferenced below
        // and an empty one has to end the test here.
        ASSERT_TRUE(*o);
    }
    // No result has been decided yet, so the win title, the stars and the two buttons that depend
    // on the outcome must start hidden. A win later shows next, and a loss shows retry.
    EXPECT_FALSE(results->TitleWin->activeSelf());
    EXPECT_FALSE(results->next->activeSelf());
    EXPECT_FALSE(results->retry->activeSelf());
    ASSERT_EQ(results->starsArray.size(), 3u);
    for (const auto& star : results->starsArray) EXPECT_FALSE(star->activeSelf());
    for (const auto* t : {&results->coinText, &results->gemText, &results->scoreText, &results->bestScoreText,
                          &results->timeText, &results->bestTimeText})
        EXPECT_TRUE(*t);
    for (const auto* o : {&results->levelSelection, &results->home, &results->next, &results->retry})
        EXPECT_NE((*o)->getComponent<engine::Button>(), nullptr);

    auto* pause = lm.pausePanel->getComponent<nebula::PauseHandler>();
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->volumeSlider);
    EXPECT_FLOAT_EQ(pause->volumeSlider->minValue, -40);
    EXPECT_FLOAT_EQ(pause->volumeSlider->maxValue, 0);
    EXPECT_TRUE(pause->vibrationText && pause->vibrationOn && pause->vibrationOff);
    for (const auto* o : {&pause->home, &pause->restart, &pause->resume, &pause->vibration})
        ASSERT_TRUE(*o && (*o)->getComponent<engine::Button>());

    // The pause button pauses the way Escape does; the slider reaches the mixer.
    lm.pausePanel->setActive(true);
    // The panel is shown by hand and Pause() is called directly, so this case tests the pause
    // screen's own parts. The HUD button that normally opens it has its own test below.
    lm.Pause();
    rt.step();
    EXPECT_FLOAT_EQ(rt.timeScale(), 0);
    // The value lies inside the slider's range of -40 to 0, so it arrives unchanged. No step is
    // run before the check: the change has to reach the saved volume within the call, even with
    // the time scale at 0.
    pause->volumeSlider->setValue(-12);
    EXPECT_FLOAT_EQ(nebula::PlayerPreference::volume(), -12);
    pause->resume->getComponent<engine::Button>()->click();
    rt.step();
    EXPECT_FLOAT_EQ(rt.timeScale(), 1);
    EXPECT_FALSE(lm.pausePanel->activeSelf());
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

// Follows two button paths from start to end: pause and resume, then a lost drone, its revive
// offer and the refusal that leads to the losing result. A step follows each click or hit before
// the outcome is read.
TEST_F(GameplaySceneTest, ThePauseButtonAndTheDeclineButtonDoWhatTheySay) {
    LevelManager& lm = start(1);
    engine::SceneObject* pauseButton = rt.find("PauseButton");
    ASSERT_NE(pauseButton, nullptr);
    pauseButton->getComponent<engine::Button>()->click();
    rt.step();
    EXPECT_TRUE(lm.isPaused);
    EXPECT_TRUE(lm.pausePanel->activeSelf());
    lm.pausePanel->getComponent<nebula::PauseHandler>()->resume->getComponent<engine::Button>()->click();
    rt.step();
    EXPECT_FALSE(lm.isPaused);

    // The drone goes down with its revive left: the offer; declining it loses the level.
    lm.player->GetDamage(1);
    rt.step();
    ASSERT_TRUE(lm.revivePanel->activeSelf());
    // The search for a button inside the panel is only a guard, and its result is not used. The
    // Decline button itself is found by name across the runtime, and a null from either route
    // fails the next check.
    engine::SceneObject* decline = lm.revivePanel->getComponentInChildren<engine::Button>() ? rt.find("Decline") : nullptr;
    ASSERT_NE(decline, nullptr);
    decline->getComponent<engine::Button>()->click();
    rt.step();
    EXPECT_FALSE(lm.revivePanel->activeSelf());
    EXPECT_TRUE(lm.winlosePanel->activeSelf());
    // The result panel is already active after the previous step. One more step is run before its
    // handler's title and buttons are read.
    rt.step();
    auto* results = lm.winlosePanel->getComponent<nebula::LevelWinFailHandler>();
    EXPECT_TRUE(results->TitleLose->activeSelf());
    EXPECT_TRUE(results->retry->activeSelf());
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(GameplaySceneTest, BombButtonsThrowTheirBombFromTheCentralGun) {
    // The power-up puts one bomb in stock, and its button and count must show at once, with no
    // step between. The click spends it, so the stock goes from 1 to 0 and the button hides again.
    // The checks use activeInHierarchy because a button can also be hidden through its parent,
    // which activeSelf would miss.
    LevelManager& lm = start(1);
    lm.PattyPowerUp();
    ASSERT_TRUE(lm.PattyBurgerButtons[0]->activeInHierarchy());
    EXPECT_TRUE(lm.PattyBurgerValuesText[0]->object().activeInHierarchy());
    EXPECT_EQ(lm.PattyBurgerValuesText[0]->text, "1");
    lm.PattyBurgerButtons[0]->getComponent<engine::Button>()->click();
    rt.step();
    EXPECT_EQ(lm.PattyBurgersValues[0], 0);
    EXPECT_FALSE(lm.PattyBurgerButtons[0]->activeInHierarchy());
    EXPECT_NE(rt.find("PattyBomb(Clone)"), nullptr);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(GameplaySceneTest, HelperDronesFlyBesideTheDroneAndShoot) {
    LevelManager& lm = start(1);
    ASSERT_TRUE(nebula::AssistantDroneController::instance);
    nebula::AssistantDroneController::instance->SpawnDrones();
    auto helpers = rt.findWithTag("HelperDrone");
    ASSERT_EQ(helpers.size(), 2u);
    const engine::Vec3 drone = lm.selectedDrone->transform().position();
    for (engine::SceneObject* h : helpers) {
        EXPECT_EQ(h->parent(), lm.selectedDrone.get());
        EXPECT_NEAR(std::abs(h->transform().position().x - drone.x), 1.05f, 1e-3);
    }
    // The product of the two x positions is negative only when they lie on opposite sides of x =
    // 0. With the drone at 0 it is -1.05 * 1.05, about -1.1, but with the drone at 2 it would be
    // 0.95 * 3.05, which is positive. The check therefore relies on the drone still being near the
    // centre, where it starts.
    EXPECT_LT(helpers[0]->transform().position().x * helpers[1]->transform().position().x, 0.0f);  // one each side
    const auto before = rt.findComponents<nebula::Projectile>().size();
    rt.runSeconds(1);
    EXPECT_GT(rt.findComponents<nebula::Projectile>().size(), before);
    // With the second already run, the helpers have had 21 seconds. The test fixes only that upper
    // limit, not their exact time.
    rt.runSeconds(20);
    EXPECT_TRUE(rt.findWithTag("HelperDrone").empty());  // gone after their time
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

// Walks two scene changes: a win on level index 3 leads to index 4, shown as "Level 5", and a loss
// there leads home. LevelManager::instance and the result handler are fetched again after the
// first change, because the earlier objects belonged to the scene that was replaced. Three frames
// are run after each click to let the load finish.
TEST_F(GameplaySceneTest, ResultButtonsLeadToTheNextLevelOrHome) {
    start(3);
    LevelManager::instance->LevelWin_Failed(true);
    rt.step();
    auto* results = LevelManager::instance->winlosePanel->getComponent<nebula::LevelWinFailHandler>();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(results->next->activeSelf());
    results->next->getComponent<engine::Button>()->click();
    rt.runFrames(3);
    EXPECT_EQ(rt.activeSceneIndex(), 2);
    EXPECT_EQ(nebula::PlayerPreference::levelNo(), 4);
    ASSERT_TRUE(LevelManager::instance);
    EXPECT_EQ(LevelManager::instance->LevelNumber->text, "Level 5");
    EXPECT_TRUE(LevelManager::instance->selectedDrone);  // the handed-over drone flies again

    LevelManager::instance->LevelWin_Failed(false);
    rt.step();
    results = LevelManager::instance->winlosePanel->getComponent<nebula::LevelWinFailHandler>();
    results->home->getComponent<engine::Button>()->click();
    rt.runFrames(3);
    EXPECT_EQ(rt.activeSceneIndex(), 1);
    // A manager carried over from the level beside one made by the home scene would count as two.
    EXPECT_EQ(rt.findComponents<nebula::GameManager>().size(), 1u);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

// One run of the long test. The name only labels failures, and levelNo counts from 0, so 29 is
// level 30.
struct RunCase {
    const char* name;
    int levelNo;
    bool tutorialDone;
};

TEST_F(GameplaySceneTest, LevelsRunThirtySecondsWithoutAnError) {
    const RunCase cases[] = {{"level 1", 0, true}, {"level 5, a boss level", 4, true}, {"level 30", 29, true},
                             {"tutorial run", 0, false}};
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All the cases share one runtime, so the previous level is cleared away first. The log is
        // emptied after that, so anything written during the clearing is not counted against the
        // next level.
        rt.clear();
        nebula::PlayerPreference::ResetForTests();
        log.clear();
        start(c.levelNo, c.tutorialDone);
        rt.runSeconds(30);
        EXPECT_EQ(log.errorCount(), 0) << errors();
        EXPECT_EQ(rt.activeSceneName(), "Gameplay.");
        // Waves came: enemies have flown and the drone has been firing at them.
        EXPECT_GT(nebula::PlayerPreference::readInt(nebula::keys::kTotalWavesFaced), 0);
    }
}

// Does not use start(), because that runs a frame, and the templates have to be gone before the
// level's first step. The manager already exists when startLevelDirectly returns, so its list can
// be emptied in between.
TEST_F(GameplaySceneTest, ABrokenLevelManagerReportsAndTheLevelRunsOnWithoutADrone) {
    setTutorialDone(true);
    nebula::registerGameScenes(rt);
    ASSERT_TRUE(nebula::startLevelDirectly(rt, 1));
    // Scene data that lost its drone templates.
    LevelManager::instance->dronesPrefabs.clear();
    rt.runSeconds(5);
    EXPECT_TRUE(log.contains("Drone templates are not assigned; the level runs without a drone."));
    EXPECT_FALSE(LevelManager::instance->selectedDrone);
    EXPECT_EQ(rt.activeSceneName(), "Gameplay.");
}

TEST_F(GameplaySceneTest, AStartOutsideTheLevelsIsRefused) {
    nebula::registerGameScenes(rt);
    // Level numbers start at 0, so -1 falls just below the range, and 50 would be shown as level
    // 51. The log is cleared on each pass, so the count of 1 belongs to a single call.
    for (int levelNo : {-1, 50}) {
        log.clear();
        EXPECT_FALSE(nebula::startLevelDirectly(rt, levelNo));
        EXPECT_EQ(log.errorCount(), 1);
    }
}

// A purchase: the balance before it, whether it goes through, and the balance after it.
struct OfferCase {
    int coins;
    bool bought;
    int coinsAfter;
};

TEST_F(GameplaySceneTest, OffersSpendCoinsOnBoostStocks) {
    const nebula::BoostOffer& offer = nebula::kBoostOffers[0];  // double bullets for 500
    // At a price of 500, a balance of exactly 500 is enough and leaves 0, 499 is one short and
    // stays untouched, and 1200 leaves 700. The stock goes up by one only when the purchase goes
    // through.
    const OfferCase cases[] = {{500, true, 0}, {499, false, 499}, {1200, true, 700}};
    for (const OfferCase& c : cases) {
        nebula::PlayerPreference::ResetForTests();
        nebula::PlayerPreference::Coin(c.coins);
        EXPECT_EQ(nebula::BuyBoostOffer(offer), c.bought) << c.coins;
        EXPECT_EQ(nebula::PlayerPreference::Coin(), c.coinsAfter);
        EXPECT_EQ(nebula::PlayerPreference::powerUps[0], c.bought ? 1 : 0);
    }
    // The last case left 700 coins, more than either number in this offer, so the refusal comes
    // from the offer itself and not from a lack of money.
    EXPECT_FALSE(nebula::BuyBoostOffer({7, 0, "nothing"}));

    // a full stock is not sold: it stays full and the coins are kept
    nebula::PlayerPreference::powerUps[0] = std::numeric_limits<int>::max();
    // Coin with an argument sets the balance rather than adding to it: it goes from 700 to 500
    // here, exactly the price, so only the full stock can stop the sale.
    nebula::PlayerPreference::Coin(500);
    EXPECT_FALSE(nebula::BuyBoostOffer(offer));
    EXPECT_EQ(nebula::PlayerPreference::powerUps[0], std::numeric_limits<int>::max());
    EXPECT_EQ(nebula::PlayerPreference::Coin(), 500);
}

}  // namespace
