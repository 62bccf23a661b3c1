/*
 * Ends a level as won or lost and checks what the results screen shows, what it stores and which
 * scene its buttons load. As a rule a test sets saved values before begin(), ends the level, sets
 * the score and steps one frame, in which the screen fills itself in. Home, Retry and Next act at
 * the press but change the scene a frame later. Tests with a table build a new kit for each case.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "level/LevelManager.h"
#include "menus/LevelWinFailHandler.h"
#include "menus/ReviveHandler.h"
#include "menus/TimeController.h"
#include "platform/engine/Log.h"
#include "tests/menus/MenusTestKit.h"

using menutest::MenusKit;
using nebula::LevelManager;
using nebula::LevelWinFailHandler;
using nebula::PlayerPreference;
using nebula::ReviveHandler;
namespace keys = nebula::keys;

namespace {

class LevelWinFailHandlerTest : public menutest::MenusTest {
protected:
    LevelWinFailHandler& screen() { return *kit.hud.results; }
    int storedStars(int level) { return kit.prefs().getInt(keys::at(keys::kStarsRow, level), -1); }
    int storedBest(int level) { return kit.prefs().getInt(keys::at(keys::kBestScoreRow, level), -1); }

    // Ends the level as the level flow does and lets the screen build itself in the next frame.
    void finish(bool won, int stars = 0, int score = 0) {
        kit.gm->noOfStars = stars;
        kit.level().LevelWin_Failed(won);
        // Set after the level has ended and before the step, because the screen reads the score in
        // that frame. The default of 0 overwrites a score set earlier, so a test that needs one
        // passes it here.
        kit.gm->scoreLevel = score;
        kit.step();
    }
    int litStars() {
        int n = 0;
        for (const auto& s : screen().starsArray) n += s->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(LevelWinFailHandlerTest, ALossShowsTheLoseTitleRetryNoRewardAndNoStars) {
    // Whatever the scene data says; a loss earns nothing and keeps the best earned before.
    for (const int sceneStars : {0, 2, 3, 7, -1}) {
        engine::LogCapture quiet;
        MenusKit run;
        run.levelNo = 6;
        // Coins and gems start above zero, so the "0" in both texts is the reward of this level
        // and not the balance.
        run.startCoins = 300;
        run.startGems = 4;
        run.prefs().setInt(keys::kLevelCleared.name, 6);
        run.prefs().setInt(keys::at(keys::kBestStarsRow, 6), 2);
        run.begin();
        run.gm->noOfStars = sceneStars;
        run.level().LevelWin_Failed(false);
        run.step();
        auto& results = *run.hud.results;
        EXPECT_TRUE(results.TitleLose->activeSelf());
        EXPECT_TRUE(results.retry->activeSelf());
        EXPECT_FALSE(results.TitleWin->activeSelf());
        EXPECT_FALSE(results.next->activeSelf());
        EXPECT_EQ(results.coinText->text, "0");
        EXPECT_EQ(results.gemText->text, "0");
        int lit = 0;
        for (const auto& s : results.starsArray) lit += s->activeSelf() ? 1 : 0;
        EXPECT_EQ(lit, 0) << sceneStars;
        EXPECT_EQ(run.gm->noOfStars, 0) << sceneStars;
        EXPECT_EQ(PlayerPreference::allLevelsStars[6], 2);  // the entry saved files have always had
        EXPECT_EQ(run.prefs().getInt(keys::at(keys::kStarsRow, 6), -1), 2);
        EXPECT_EQ(run.prefs().getInt(keys::at(keys::kBestStarsRow, 6), -1), 2);
        EXPECT_EQ(PlayerPreference::levelCleared(), 6);
        EXPECT_TRUE(quiet.contains("No of stars: 0"));
    }
}

// Level 2 (number 1) has four waves: a par of 80 s.
TEST_F(LevelWinFailHandlerTest, AWinEarnsAStarForTheWinOneForKeepingTheDroneAndOneForThePar) {
    struct Case {
        const char* what;
        bool revived;
        double seconds;  // on the play clock when the results come up
        int storedBest;  // -1: none stored, as in a save from before the row
        int stars;
        int bestAfter;
    };
    const Case cases[] = {
        {"the drone kept, within par", false, 45, -1, 3, 3},
        {"the drone kept, in the last second of par (01:20)", false, 80.5, -1, 3, 3},
        {"the drone kept, over par (01:21)", false, 81.5, -1, 2, 2},
        {"revived, within par", true, 30, -1, 2, 2},
        {"revived, over par", true, 95, -1, 1, 1},
        {"an hour over par, though the clock shows 00:05", false, 3605, -1, 2, 2},
        {"fewer than the best keeps the best", true, 95, 3, 1, 3},
        {"more than the best replaces it", false, 45, 2, 3, 3},
    };
    for (const Case& c : cases) {
        engine::LogCapture quiet;
        MenusKit run;
        run.levelNo = 1;
        if (c.storedBest >= 0) run.prefs().setInt(keys::at(keys::kBestStarsRow, 1), c.storedBest);
        run.begin();
        run.gm->noOfStars = 0;  // the scene's value plays no part
        if (c.revived) {
            run.runToFrame(leveltest::frameAfterStart(4));
            // One point of damage destroys the drone. The step lets the revive offer come up
            // before its button is called, and the assertion makes sure a drone is flying again
            // before the level is won.
            run.drone()->getComponent<nebula::Player>()->GetDamage(1);
            run.step();
            ReviveHandler::instance->OnPressReviveWithVideo();
            ASSERT_TRUE(run.drone()) << c.what;
        }
        // Moves the start of the clock back instead of running the frames: 3605 s would take
        // 216300 of them at 60 a second. It comes after the revive, so the frames spent there do
        // not add to the time the case names.
        run.hud.clock->startTime = static_cast<float>(run.now() - c.seconds);
        run.level().LevelWin_Failed(true);
        run.step();
        auto& results = *run.hud.results;
        int lit = 0;
        for (const auto& s : results.starsArray) lit += s->activeSelf() ? 1 : 0;
        EXPECT_EQ(lit, c.stars) << c.what;
        EXPECT_EQ(run.gm->noOfStars, c.stars) << c.what;
        EXPECT_TRUE(quiet.contains("No of stars: " + std::to_string(c.stars))) << c.what;
        EXPECT_EQ(PlayerPreference::bestStars[1], c.bestAfter) << c.what;
        EXPECT_EQ(run.prefs().getInt(keys::at(keys::kBestStarsRow, 1), -1), c.bestAfter) << c.what;
        // The kStarsRow entry reads 2 in all eight cases, whether the win earned 1, 2 or 3 stars;
        // the earned best is kept in kBestStarsRow.
        EXPECT_EQ(run.prefs().getInt(keys::at(keys::kStarsRow, 1), -1), 2) << c.what;
    }
}

TEST_F(LevelWinFailHandlerTest, AFirstWinUnlocksTheNextLevelOnceAndAReplayUnlocksNothing) {
    struct Case {
        int levelNo;
        int cleared;
        int clearedAfter;
    };
    // The cleared count is also the number of the newest open level, so it rises only when the two
    // are equal: 3 with 3 gives 4, while 2 with 5 is a replay and stays 5.
    for (const Case c : {Case{3, 3, 4}, Case{2, 5, 5}, Case{0, 0, 1}}) {
        engine::LogCapture quiet;
        MenusKit run;
        run.levelNo = c.levelNo;
        run.prefs().setInt(keys::kLevelCleared.name, c.cleared);
        run.begin();
        run.level().LevelWin_Failed(true);
        run.step();
        EXPECT_TRUE(run.hud.results->TitleWin->activeSelf());
        EXPECT_TRUE(run.hud.results->next->activeSelf());
        EXPECT_FALSE(run.hud.results->retry->activeSelf());
        EXPECT_EQ(PlayerPreference::levelCleared(), c.clearedAfter) << c.levelNo;
        run.step(5);  // the screen does its work once
        EXPECT_EQ(PlayerPreference::levelCleared(), c.clearedAfter) << c.levelNo;
    }
}

TEST_F(LevelWinFailHandlerTest, TheBestScoreIsReplacedOnlyByAHigherScore) {
    struct Case {
        int stored;  // -1: a fresh store
        int score;
        int best;
    };
    const Case cases[] = {
        {-1, 3, 3}, {-1, 0, 3}, {-1, 5, 5},  // a fresh store's best is 3
        {40, 40, 40}, {40, 39, 40}, {40, 41, 41},
    };
    for (const Case& c : cases) {
        engine::LogCapture quiet;
        MenusKit run;
        run.levelNo = 8;
        if (c.stored >= 0) run.prefs().setInt(keys::at(keys::kBestScoreRow, 8), c.stored);
        run.begin();
        run.level().LevelWin_Failed(true);
        run.gm->scoreLevel = c.score;
        run.step();
        // The score text shows this run even when it is lower, as with 39 against 40. The best
        // text already includes a new record, so 41 against 40 reads 41: the best is settled
        // before its text is written.
        EXPECT_EQ(run.hud.results->scoreText->text, std::to_string(c.score));
        EXPECT_EQ(run.hud.results->bestScoreText->text, std::to_string(c.best)) << c.stored << "/" << c.score;
        EXPECT_EQ(run.prefs().getInt(keys::at(keys::kBestScoreRow, 8), -1), c.best);
    }
}

TEST_F(LevelWinFailHandlerTest, BothTimeLabelsShowThePlayTimeWithoutTheHours) {
    kit.begin();
    kit.runToFrame(kit.frame() + 65 * 60);  // 65 s into the level
    finish(true);
    EXPECT_EQ(screen().timeText->text, "01:05");
    EXPECT_EQ(screen().bestTimeText->text, "01:05");

    // 1 h 2 min 5 s on the clock.
    kit.hud.clock->startTime = static_cast<float>(kit.now() - 3725.5);
    EXPECT_EQ(kit.hud.clock->GetTime(), "02:05");
}

TEST_F(LevelWinFailHandlerTest, ALossCountsTheTimeUpToTheDronesDestruction) {
    kit.begin();
    kit.runToFrame(kit.frame() + 20 * 60);
    kit.drone()->getComponent<nebula::Player>()->GetDamage(1);  // the clock stops here
    // Ten more seconds pass while the revive offer waits. Declining it ends the level as lost, and
    // the label still says 20 s and not 30.
    kit.runToFrame(kit.frame() + 10 * 60);
    kit.level().ReviveCancelled();
    kit.step();
    EXPECT_EQ(screen().timeText->text, "00:20");
    EXPECT_EQ(screen().bestTimeText->text, "00:20");
}

TEST_F(LevelWinFailHandlerTest, NextStoresTheNextLevelAndReloadsTheGameplayOneFrameLater) {
    kit.levelNo = 4;
    kit.begin();
    kit.gm->scoreLevel = 55;
    finish(true, 3, 55);
    // Becomes empty when the old level manager is destroyed, which is how the test sees the
    // reload: the scene index is 2 before and after.
    engine::Ref<LevelManager> old = LevelManager::instance;

    MenusKit::click(kit.resultButton("Next"));
    MenusKit::click(kit.resultButton("Next"));  // a second tap before the load skips nothing
    EXPECT_EQ(PlayerPreference::levelNo(), 5);
    EXPECT_EQ(kit.gm->scoreLevel, 0);
    EXPECT_TRUE(log.contains("OnPressNext"));
    EXPECT_TRUE(old);  // not in the same frame

    kit.step();
    EXPECT_FALSE(old);
    ASSERT_TRUE(LevelManager::instance);
    EXPECT_EQ(kit.rt.activeSceneIndex(), 2);
    kit.step();
    EXPECT_EQ(kit.hud.levelNumber->text, "Level 6");
    EXPECT_EQ(PlayerPreference::levelNo(), 5);
}

TEST_F(LevelWinFailHandlerTest, NextOnTheLastLevelGoesHomeAndKeepsTheLevel) {
    // Numbers run from 0 to 49, so this is the fiftieth level. The cleared count may reach 50, but
    // the level number stays at 49 because 50 would name no level.
    kit.levelNo = 49;
    kit.prefs().setInt(keys::kLevelCleared.name, 49);
    kit.begin();
    finish(true);
    EXPECT_EQ(PlayerPreference::levelCleared(), 50);
    MenusKit::click(kit.resultButton("Next"));
    kit.step();
    EXPECT_EQ(kit.rt.activeSceneIndex(), 1);
    EXPECT_EQ(PlayerPreference::levelNo(), 49);
}

TEST_F(LevelWinFailHandlerTest, HomeAndRetryResetTheScoreAndLoadTheirSceneOneFrameLater) {
    struct Case {
        const char* button;
        bool won;
        int scene;
    };
    for (const Case c : {Case{"Home", true, 1}, Case{"Retry", false, 2}}) {
        engine::LogCapture quiet;
        MenusKit run;
        run.levelNo = 3;
        run.begin();
        run.level().LevelWin_Failed(c.won);
        run.gm->scoreLevel = 35;
        run.step();
        engine::Ref<LevelManager> old = LevelManager::instance;
        MenusKit::click(run.resultButton(c.button));
        EXPECT_EQ(run.gm->scoreLevel, 0) << c.button;
        EXPECT_TRUE(old);
        run.step();
        EXPECT_FALSE(old);
        EXPECT_EQ(run.rt.activeSceneIndex(), c.scene) << c.button;
        EXPECT_EQ(PlayerPreference::levelNo(), 3);
        EXPECT_TRUE(quiet.contains(std::string("OnPress") + c.button));
    }
}

TEST_F(LevelWinFailHandlerTest, TheFirstButtonOnlyLogs) {
    kit.begin();
    finish(true);
    MenusKit::click(kit.resultButton("DoubleReward"));
    kit.step(2);
    EXPECT_TRUE(log.contains("2x"));
    EXPECT_EQ(kit.rt.activeSceneIndex(), 2);
    EXPECT_TRUE(kit.hud.winlosePanel->activeSelf());
}

// A stored level number past the last is the last level: its results go to the last row.
TEST_F(LevelWinFailHandlerTest, AStoredLevelPastTheLastKeepsItsResultsAsTheLast) {
    // 50 is the first number past the end and 73 lies well beyond it; both must land on row 49,
    // with no stars row written under the raw number.
    for (int levelNo : {50, 73}) {
        engine::LogCapture quiet;
        MenusKit run;
        run.levelNo = levelNo;
        run.prefs().setInt(keys::kLevelCleared.name, 10);
        run.begin();
        run.level().LevelWin_Failed(true);
        run.gm->scoreLevel = 15;
        run.step();
        EXPECT_EQ(PlayerPreference::bestScore[49], 15) << levelNo;
        EXPECT_EQ(run.prefs().getInt(keys::at(keys::kBestScoreRow, 49), 0), 15) << levelNo;
        EXPECT_FALSE(run.hasKey(keys::at(keys::kStarsRow, levelNo).c_str()));
        EXPECT_FALSE(quiet.contains("is outside the saved levels"));
        MenusKit::click(run.resultButton("Next"));
        run.step();
        EXPECT_EQ(run.rt.activeSceneIndex(), 1);  // nothing after the last level
        EXPECT_EQ(PlayerPreference::levelNo(), 49);
    }
}

TEST_F(LevelWinFailHandlerTest, MissingSceneDataIsReportedAndTheRestStillWorks) {
    kit.begin();
    // Removed after begin(), which builds the scene and its links, and before the level ends, so
    // the screen meets the gaps while filling itself in.
    screen().next.reset();
    screen().bestScoreText.reset();
    screen().starsArray[1].reset();
    finish(true, 3, 9);
    EXPECT_TRUE(log.contains("Next button is not assigned."));
    EXPECT_TRUE(log.contains("Best score text is not assigned."));
    EXPECT_TRUE(screen().TitleWin->activeSelf());
    EXPECT_TRUE(screen().starsArray[2]->activeSelf());
    EXPECT_EQ(screen().scoreText->text, "9");
}

TEST_F(LevelWinFailHandlerTest, TheNewestResultScreenIsTheInstance) {
    kit.begin();
    finish(false);
    EXPECT_TRUE(LevelWinFailHandler::instance == kit.hud.results.get());
    MenusKit::click(kit.resultButton("Retry"));
    kit.step(2);
    // The reload replaced the panel and its handler, and the HUD now refers to the new one. An
    // instance kept from the first scene would fail the next line.
    kit.level().LevelWin_Failed(false);
    EXPECT_TRUE(LevelWinFailHandler::instance == kit.hud.results.get());
}

}  // namespace
