// The briefing as the player meets it after a tap on the map: the title and objective of
// each kind of level, the boosts taken and given back through their cards, an empty stock
// in the menu (the store's refills) and in the gameplay scene (nothing), and Play.
#include <gtest/gtest.h>

#include <string>

#include "core/LevelNumbers.h"
#include "menus/LevelStartHandler.h"
#include "tests/scenes/menu/MapTestKit.h"

namespace {

using nebula::GameManager;
using nebula::LevelStartHandler;
using nebula::PlayerPreference;

// Finds a card as Panel/Boost-N with its own Tick, Plus and Count children. The helpers look it up
// again at each call, because a test may load the menu more than once.
class LevelStartHandlerTest : public maptest::MapTest {
protected:
    // The menu on the briefing of `level`, as a tap on the map leaves it.
    void openBriefing(int level) {
        // The level is stored before the menu loads, so its number is already there when the
        // briefing fills in its title.
        PlayerPreference::levelNo(level);
        loadMenu();
        menu->screenIndex = maptest::kBriefing;
        menu->SetScreens();
        rt.runFrames(2);
    }
    engine::SceneObject* card(int boost) { return at(*briefing, "Panel/Boost-" + std::to_string(boost)); }
    bool tick(int boost) { return at(*card(boost), "Tick")->activeInHierarchy(); }
    bool plus(int boost) { return at(*card(boost), "Plus")->activeInHierarchy(); }
    bool count(int boost) { return at(*card(boost), "Count")->activeInHierarchy(); }
    std::string countText(int boost) { return textOf(at(*card(boost), "Count")); }
    // Gives the address of the manager's flag for a boost: 0 is isDoubleBullets, 1 isShield, 2
    // isElectricutuion. The index is not checked, so it has to be 0 to 2, and the pointer is good
    // only as long as the GameManager it was taken from.
    bool* flag(int boost) {
        GameManager& gm = *GameManager::instance;
        bool* flags[] = {&gm.isDoubleBullets, &gm.isShield, &gm.isElectricutuion};
        return flags[boost];
    }
    int stock(int boost) { return PlayerPreference::powerUps[static_cast<std::size_t>(boost)]; }
};

// Stored level numbers start at 0 and titles at 1, so number 4 reads LEVEL 5. The cases set boss
// levels 5, 10, 15 and 50 against the plain neighbours 9 and 11, which catches a boss rule that is
// off by one.
TEST_F(LevelStartHandlerTest, TheTitleNamesTheLevelAndEveryBossLevelAsksForTheBoss) {
    struct Case {
        int levelNo;
        const char* title;
        const char* objective;
    };
    const Case cases[] = {
        {0, "LEVEL 1", "MAKE THE MAXIMUM SCORE"},   {4, "LEVEL 5", "KILL THE BOSS"},
        {8, "LEVEL 9", "MAKE THE MAXIMUM SCORE"},   {9, "LEVEL 10", "KILL THE BOSS"},
        {10, "LEVEL 11", "MAKE THE MAXIMUM SCORE"}, {14, "LEVEL 15", "KILL THE BOSS"},
        {49, "LEVEL 50", "KILL THE BOSS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        rt.clear();
        openBriefing(c.levelNo);
        EXPECT_EQ(textOf(at(*briefing, "Panel/Title")), c.title);
        EXPECT_EQ(textOf(at(*briefing, "Panel/Objective")), c.objective);
        // The picture: the boss to beat, or the planet the level is on.
        auto* picture = at(*briefing, "Panel/Picture")->getComponent<engine::Image>();
        // Ten levels share a planet and the division rounds down: number 9 gives planet 0, 10
        // gives 1 and 49 gives 4.
        const int planet = c.levelNo / 10;
        // Boss pictures are indexed by planet, not by boss level, so numbers 4 and 9 both expect
        // entry 0. The backdrop below follows the planet for boss and plain levels alike.
        const engine::SpritePtr expected = nebula::isBossLevel(c.levelNo)
                                               ? GameManager::instance->bossSet[static_cast<std::size_t>(planet)]
                                               : nebula::GameAssets::of(rt).sprite("planet_" + std::to_string(planet));
        EXPECT_EQ(picture->sprite, expected);
        EXPECT_TRUE(picture->object().activeInHierarchy());
        EXPECT_EQ(at(*briefing, "Backdrop")->getComponent<engine::Image>()->sprite,
                  nebula::GameAssets::of(rt).sprite("background_" + std::to_string(planet)));
    }
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

// A card is a toggle: the first press moves a unit from the stock of 3 into the flag, the second
// moves it back. The value in memory and the saved one are compared after each press, so a change
// that skips the save shows up at once.
TEST_F(LevelStartHandlerTest, ABoostIsTakenAndGivenBackWithItsStockSavedEachTime) {
    openBriefing(2);
    for (int boost = 0; boost < LevelStartHandler::kBoosts; ++boost) {
        SCOPED_TRACE("boost " + std::to_string(boost));
        EXPECT_EQ(countText(boost), "3");
        EXPECT_TRUE(count(boost));
        tap(card(boost));
        EXPECT_TRUE(*flag(boost));
        EXPECT_EQ(stock(boost), 2);
        EXPECT_EQ(savedStock(boost), 2);
        EXPECT_TRUE(tick(boost));
        EXPECT_FALSE(count(boost));
        EXPECT_FALSE(plus(boost));
        EXPECT_TRUE(briefingHandler().tempTick);
        tap(card(boost));
        EXPECT_FALSE(*flag(boost));
        EXPECT_EQ(stock(boost), 3);
        EXPECT_EQ(savedStock(boost), 3);
        EXPECT_FALSE(tick(boost));
        EXPECT_TRUE(count(boost));
        EXPECT_EQ(countText(boost), "3");
        EXPECT_FALSE(briefingHandler().tempTick);
    }
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(LevelStartHandlerTest, AllThreeBoostsCanBeTakenIntoOneLevel) {
    openBriefing(6);
    for (int boost = 0; boost < LevelStartHandler::kBoosts; ++boost) tap(card(boost));
    for (int boost = 0; boost < LevelStartHandler::kBoosts; ++boost) {
        EXPECT_TRUE(*flag(boost)) << boost;
        EXPECT_EQ(savedStock(boost), 2) << boost;
        EXPECT_TRUE(tick(boost)) << boost;
    }
    // Leaving and coming back keeps them taken: the ticks still say so.
    tap(at(*briefing, "Panel/Back"));
    EXPECT_TRUE(shown(map));
    menu->screenIndex = maptest::kBriefing;
    menu->SetScreens();
    rt.step();
    for (int boost = 0; boost < LevelStartHandler::kBoosts; ++boost) EXPECT_TRUE(tick(boost)) << boost;
}

TEST_F(LevelStartHandlerTest, TheLastUnitTakenThenAnotherPressOpensTheStoreAndKeepsTheBoost) {
    // One unit makes the two presses meet different stocks: the first takes it from 1 to 0, the
    // second finds 0. With units left, a second press would give the boost back; at 0 it opens the
    // store instead, so the flag stays set.
    setStock(1, 1);
    openBriefing(3);
    tap(card(1));
    EXPECT_TRUE(*flag(1));
    EXPECT_EQ(savedStock(1), 0);
    EXPECT_TRUE(tick(1));

    tap(card(1));           // the stock is empty now: off to the store's refills
    EXPECT_TRUE(*flag(1));  // still taken, the unit still spent
    EXPECT_EQ(savedStock(1), 0);
    EXPECT_EQ(menu->screenIndex, maptest::kHome);
    EXPECT_TRUE(shown(home));
    EXPECT_FALSE(shown(briefing));
    EXPECT_FALSE(shown(map));
    EXPECT_TRUE(shown(shop));
    // The menu's store switch ran; this stand-in menu has no hangar to switch, and says so.
    EXPECT_EQ(log.count("The hangar is not assigned; no tab is opened."), 1);
}

TEST_F(LevelStartHandlerTest, AnEmptyStockShowsAPlusThatLeadsToTheStore) {
    setStock(2, 0);
    openBriefing(0);
    EXPECT_FALSE(count(2));
    EXPECT_TRUE(plus(2));
    EXPECT_TRUE(count(0));
    tap(card(2));
    EXPECT_FALSE(*flag(2));
    EXPECT_EQ(menu->screenIndex, maptest::kHome);
    EXPECT_TRUE(shown(shop));
}

TEST_F(LevelStartHandlerTest, AStockRefilledMeanwhileShowsItsCountAgain) {
    setStock(0, 0);
    openBriefing(0);
    EXPECT_TRUE(plus(0));
    // Switching the panel off and on is what refreshes the cards. No frame is stepped here before
    // the checks, so the refresh has to happen as the panel is enabled.
    briefing->setActive(false);
    setStock(0, 2);  // what the store's refill leaves
    briefing->setActive(true);
    EXPECT_FALSE(plus(0));
    EXPECT_TRUE(count(0));
    EXPECT_EQ(countText(0), "2");
}

TEST_F(LevelStartHandlerTest, ABoostNumberOutsideTheThreeOnlySaysSo) {
    openBriefing(0);
    // The nearest numbers on either side of 0 to 2. The handler is called directly and not through
    // a card, and the log is cleared first so that the count of 1 belongs to this call.
    for (const int n : {-1, 3}) {
        log.clear();
        briefingHandler().OnPressPowerup(n);
        EXPECT_EQ(log.count("Wrong Powerup"), 1);
        EXPECT_EQ(log.errorCount(), 0);
    }
    for (int boost = 0; boost < LevelStartHandler::kBoosts; ++boost) {
        EXPECT_EQ(stock(boost), 3);
        EXPECT_FALSE(*flag(boost));
    }
    EXPECT_EQ(menu->screenIndex, maptest::kBriefing);
}

TEST_F(LevelStartHandlerTest, PlayInTheMenuStartsTheLevelAfterTheLoadingScreen) {
    openBriefing(7);
    GameManager& gm = *GameManager::instance;
    const int copies = gm.object().childCount();
    tap(at(*briefing, "Panel/Play"));
    EXPECT_TRUE(shown(loading));
    EXPECT_EQ(gm.object().childCount(), copies + 1);  // the drone handed over
    // The two waits bracket the load: not yet at 4.5 s, done by 5.5 s. A change to the loading
    // time has to stay between them or move them too.
    rt.runSeconds(4.5);
    EXPECT_FALSE(gameplayLoaded);
    rt.runSeconds(1);
    EXPECT_TRUE(gameplayLoaded);
    EXPECT_EQ(rt.activeSceneIndex(), nebula::scenes::kGameplay);
    EXPECT_EQ(PlayerPreference::levelNo(), 7);
}

// ---------------------------------------------------------------- in the gameplay scene

class GameplayBriefingTest : public maptest::MapTest {
protected:
    // Switches on the level's own start panel and runs one frame so it can fill itself in. The
    // reference returned is valid only until the scene is loaded again.
    engine::SceneObject& openBriefing(nebula::LevelManager& level) {
        level.levelStartPanel->setActive(true);
        rt.step();
        return *level.levelStartPanel;
    }
};

TEST_F(GameplayBriefingTest, AnEmptyStockDoesNothingThere) {
    setStock(1, 0);
    nebula::LevelManager& level = loadLevel(2);
    engine::SceneObject& panel = openBriefing(level);
    EXPECT_TRUE(at(panel, "Panel/Boost-1/Plus")->activeInHierarchy());
    tap(at(panel, "Panel/Boost-1"));
    EXPECT_TRUE(panel.activeInHierarchy());
    EXPECT_TRUE(at(panel, "Panel/Boost-1/Plus")->activeInHierarchy());
    EXPECT_FALSE(GameManager::instance->isShield);
    EXPECT_EQ(PlayerPreference::powerUps[1], 0);
    EXPECT_EQ(rt.activeSceneIndex(), nebula::scenes::kGameplay);
    EXPECT_EQ(log.errorCount(), 0) << errors();
    // The other boosts are taken as in the menu.
    tap(at(panel, "Panel/Boost-0"));
    EXPECT_TRUE(GameManager::instance->isDoubleBullets);
    EXPECT_EQ(savedStock(0), 2);
}

TEST_F(GameplayBriefingTest, PlayResetsTheScoreAndStartsTheChosenLevelAfresh) {
    nebula::LevelManager& level = loadLevel(2);
    GameManager::instance->scoreLevel = 85;
    // The number is changed after level number 2 was loaded, so the title LEVEL 7 proves that the
    // briefing reads the stored number and not the running level.
    PlayerPreference::levelNo(6);
    engine::SceneObject& panel = openBriefing(level);
    EXPECT_EQ(textOf(at(panel, "Panel/Title")), "LEVEL 7");
    tap(at(panel, "Panel/Boost-1"));
    // The gameplay scene is active before and after Play, so its index cannot show a reload. This
    // reference empties when the old manager is destroyed; level and panel must not be used after
    // the press.
    const engine::Ref<nebula::LevelManager> before = &level;
    tap(at(panel, "Panel/Play"));
    EXPECT_FALSE(before);  // the scene was loaded again
    EXPECT_EQ(rt.activeSceneIndex(), nebula::scenes::kGameplay);
    ASSERT_TRUE(nebula::LevelManager::instance);
    EXPECT_EQ(GameManager::instance->scoreLevel, 0);
    EXPECT_EQ(PlayerPreference::levelNo(), 6);
    // The new level manager takes over the boosts in this frame, which moves the shield from the
    // game manager's flag to its own.
    rt.step();
    EXPECT_FALSE(GameManager::instance->isShield);  // applied at the level's start, then cleared
    EXPECT_TRUE(nebula::LevelManager::instance->isShield);
}

}  // namespace
