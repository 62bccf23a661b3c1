/*
 * Checks when the pause keys and a loss of focus may pause or resume the level. Keys go in through
 * the kit's pressKey() and act as a toggle, while OnFocusLost() is called directly with a runtime
 * and may only pause. The tests read the result from the level's pause flag, the panel's
 * visibility and the time scale, which have to change together.
 */
#include <gtest/gtest.h>

#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "level/LevelManager.h"
#include "level/Player.h"
#include "menus/PauseKeyHandler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/input/Input.h"
#include "tests/menus/MenusTestKit.h"

using leveltest::frameAfterStart;
using menutest::MenusKit;
using nebula::PauseKeyHandler;

namespace {

class PauseKeyHandlerTest : public menutest::MenusTest {
protected:
    bool paused() { return kit.level().isPaused; }
    bool panelShown() { return kit.hud.pausePanel->activeSelf(); }
};

TEST_F(PauseKeyHandlerTest, EscapeAndBackToggleThePauseScreen) {
    for (engine::Key key : {engine::Key::Escape, engine::Key::Back}) {
        engine::LogCapture quiet;
        MenusKit run;
        run.begin();
        run.pressKey(key);
        EXPECT_TRUE(run.level().isPaused);
        EXPECT_TRUE(run.hud.pausePanel->activeSelf());
        EXPECT_EQ(run.rt.timeScale(), 0.0f);
        run.step(30);  // held down for no frame: nothing more happens
        EXPECT_TRUE(run.level().isPaused);

        // Moved without its event, so the stored -33 shows that closing by key saves the slider as
        // well.
        run.screens.slider->setValueWithoutNotify(-33);
        run.pressKey(key);
        EXPECT_FALSE(run.level().isPaused);
        EXPECT_FALSE(run.hud.pausePanel->activeSelf());
        EXPECT_EQ(run.rt.timeScale(), 1.0f);
        EXPECT_EQ(run.prefs().getFloat(nebula::keys::kVolume.name, 99), -33.0f);  // saved as Resume does
    }
}

// P, the Pause key and a pad's Start arrive as Key::Pause and toggle as Escape does.
TEST_F(PauseKeyHandlerTest, ThePauseKeyTogglesToo) {
    kit.begin();
    kit.pressKey(engine::Key::Pause);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(panelShown());
    kit.pressKey(engine::Key::Pause);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(kit.rt.timeScale(), 1.0f);
}

TEST_F(PauseKeyHandlerTest, EscapeDoesNothingOverTheResultOrTheReviveScreen) {
    kit.levelNo = 1;
    kit.start();
    kit.runToFrame(frameAfterStart(4));
    // This hit destroys the drone and brings up the revive offer, over which neither the key nor a
    // focus loss may open the pause screen.
    kit.drone()->getComponent<nebula::Player>()->GetDamage(1);
    ASSERT_TRUE(kit.hud.revivePanel->activeSelf());
    kit.pressKey(engine::Key::Escape);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(panelShown());
    PauseKeyHandler::OnFocusLost(kit.rt);
    EXPECT_FALSE(paused());

    // Turning the offer down ends the level, so the second key press is tried over the result.
    kit.level().ReviveCancelled();
    kit.step();
    kit.pressKey(engine::Key::Escape);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(kit.rt.timeScale(), 1.0f);
}

TEST_F(PauseKeyHandlerTest, LosingFocusPausesOnceAndNeverResumes) {
    kit.begin();
    PauseKeyHandler::OnFocusLost(kit.rt);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(panelShown());
    // A second loss while already paused must leave the pause in place; if it toggled, the game
    // would run again with the window out of focus.
    PauseKeyHandler::OnFocusLost(kit.rt);
    kit.step();
    EXPECT_TRUE(paused());
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(kit.rt.timeScale(), 0.0f);

    kit.pressKey(engine::Key::Escape);  // back in: the player resumes
    EXPECT_FALSE(paused());
    EXPECT_EQ(kit.rt.timeScale(), 1.0f);
}

TEST_F(PauseKeyHandlerTest, AFocusLossWithNoLevelDoesNothing) {
    kit.begin();
    // If this click on the hidden screen did leave the level, the openPause() that follows would
    // have no level to pause.
    MenusKit::click(kit.pauseButton("Home"));  // the pause screen is not up: nothing
    kit.openPause();
    MenusKit::click(kit.pauseButton("Home"));
    kit.step();
    ASSERT_EQ(kit.rt.activeSceneIndex(), 1);
    PauseKeyHandler::OnFocusLost(kit.rt);
    kit.step();
    EXPECT_EQ(log.errorCount(), 0);

    // A runtime in which no scene was ever loaded: the call only has to return without needing a
    // level.
    engine::Runtime bare;
    PauseKeyHandler::OnFocusLost(bare);
}

}  // namespace
