/*
 * Drives the pause screen through a menu test kit and checks what its buttons, slider and
 * vibration toggle do to the mixer, the stored settings, the time scale and the loaded scene. A
 * test calls begin(), then shows the panel, then clicks a button by name or moves the slider;
 * settings meant to be found in the store are written before begin(). Tests that run through a
 * table of cases make a new MenusKit and log capture for each case, so no state or log line
 * carries over, while the others share the fixture's kit and log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "level/LevelManager.h"
#include "menus/PauseHandler.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Log.h"
#include "platform/services/Vibration.h"
#include "tests/menus/MenusTestKit.h"

using menutest::MenusKit;
using nebula::LevelManager;
using nebula::PlayerPreference;
namespace keys = nebula::keys;

namespace {

class PauseHandlerTest : public menutest::MenusTest {
protected:
    // This is a running count for the kit's runtime, so tests take it before an action and compare
    // afterwards rather than expecting a fixed number.
    int buzzes() { return engine::Vibrator::of(kit.rt).count(); }
    menutest::Screens& ui() { return kit.screens; }
};

TEST_F(PauseHandlerTest, AFirstStartShowsVibrationOnAndFullVolume) {
    kit.begin();
    // The mixer is moved away from 0 first, so the 0 read back below proves that opening the
    // screen wrote the volume to it.
    kit.mixer().setFloat("all_Sounds", -30);
    kit.openPause();
    EXPECT_EQ(ui().vibrationText->text, "ON");
    EXPECT_TRUE(ui().vibrationOn->activeSelf());
    EXPECT_FALSE(ui().vibrationOff->activeSelf());
    EXPECT_TRUE(ui().pause->vibrationSetting);
    EXPECT_EQ(ui().slider->value(), 0.0f);
    EXPECT_EQ(kit.mixerVolume(), 0.0f);
    EXPECT_EQ(kit.rt.timeScale(), 0.0f);
}

TEST_F(PauseHandlerTest, StoredSettingsAreShownAndReachTheMixer) {
    // Both values differ from what a first start shows (volume 0, vibration on), so a screen that
    // ignored the store would fail here. Vibration is stored as 0 for off and 1 for on.
    kit.prefs().setFloat(keys::kVolume.name, -24);
    kit.prefs().setInt(keys::kVibration.name, 0);
    kit.begin();
    kit.openPause();
    EXPECT_EQ(ui().vibrationText->text, "OFF");
    EXPECT_FALSE(ui().vibrationOn->activeSelf());
    EXPECT_TRUE(ui().vibrationOff->activeSelf());
    EXPECT_EQ(ui().slider->value(), -24.0f);
    EXPECT_EQ(kit.mixerVolume(), -24.0f);
}

TEST_F(PauseHandlerTest, EachMissingButtonIsReportedAndTheOthersWork) {
    // Each case leaves out one button. The layout flags run in the order home, restart, resume,
    // vibration, so {true, true, false, true} is a screen without Resume. A missing button is
    // logged twice: once as unassigned and once when listeners are bound.
    struct Case {
        menutest::PauseLayout layout;
        const char* line;
        const char* listenerLine;
    };
    const Case cases[] = {
        {{false, true, true, true}, "Home button is not assigned.", "Home button is not assigned for listeners."},
        {{true, false, true, true}, "Restart button is not assigned.", "Restart button is not assigned for listeners."},
        {{true, true, false, true}, "Resume button is not assigned.", "Resume button is not assigned for listeners."},
        {{true, true, true, false},
         "Vibration button is not assigned.",
         "Vibration button is not assigned for listeners."},
    };
    for (const Case& c : cases) {
        engine::LogCapture lines;
        MenusKit run;
        run.pauseLayout = c.layout;
        run.begin();
        run.openPause();
        EXPECT_EQ(lines.count(c.line), 1) << c.line;
        EXPECT_EQ(lines.count(c.listenerLine), 1) << c.line;
        // Exactly two errors means the missing button gave its two lines and the three present
        // buttons gave none.
        EXPECT_EQ(lines.errorCount(), 2) << c.line;
        auto& pause = *run.screens.pause;
        for (const auto* button : {pause.homeButton.get(), pause.restartButton.get(), pause.resumeButton.get(),
                                   pause.vibrationButton.get()}) {
            if (button) {
                // One listener for each present button: a second one would run the handler twice
                // per click, and a vibration toggle would end where it began.
                EXPECT_EQ(button->onClick.listenerCount(), 1) << c.line;
            }
        }
        // Resume can be clicked in three of the four cases, and there it must unpause although
        // another button is missing.
        if (c.layout.resume) {
            MenusKit::click(run.pauseButton("Resume"));
            EXPECT_EQ(run.rt.timeScale(), 1.0f) << c.line;
        }
    }
}

TEST_F(PauseHandlerTest, ResumeSavesTheSettingsHidesThePanelAndUnpauses) {
    kit.begin();
    kit.openPause();
    // The slider's change event is skipped, so the -18 found in the store below can only come from
    // Resume reading the slider itself.
    ui().slider->setValueWithoutNotify(-18);  // moved with no event bound
    MenusKit::click(kit.pauseButton("Resume"));
    EXPECT_FALSE(kit.hud.pausePanel->activeSelf());
    EXPECT_FALSE(kit.level().isPaused);
    EXPECT_EQ(kit.rt.timeScale(), 1.0f);
    // 99 is the fallback for a key that was never written, so a Resume that saved nothing fails
    // here instead of matching by chance.
    EXPECT_EQ(kit.prefs().getFloat(keys::kVolume.name, 99), -18.0f);
    EXPECT_EQ(kit.prefs().getInt(keys::kVibration.name, 99), 1);
}

TEST_F(PauseHandlerTest, ResumeOnAPanelOpenedWithoutAPauseLeavesTheGameRunning) {
    kit.begin();
    // The panel is shown directly and the level is never paused. A Resume that merely flipped the
    // pause state would set isPaused to true and stop the time here.
    kit.hud.pausePanel->setActive(true);
    MenusKit::click(kit.pauseButton("Resume"));
    EXPECT_FALSE(kit.level().isPaused);
    EXPECT_EQ(kit.rt.timeScale(), 1.0f);
}

TEST_F(PauseHandlerTest, SliderChangesReachTheMixerAndTheStore) {
    kit.begin();
    kit.openPause();
    ui().slider->setValue(-25);
    EXPECT_EQ(kit.mixerVolume(), -25.0f);
    EXPECT_EQ(kit.prefs().getFloat(keys::kVolume.name, 99), -25.0f);
    // The slider clamps -90 to its lower end, -40, and it is the clamped value that must reach
    // both the mixer and the store.
    ui().slider->setValue(-90);  // held at the slider's end
    EXPECT_EQ(kit.mixerVolume(), -40.0f);
    EXPECT_EQ(PlayerPreference::volume(), -40.0f);
}

TEST_F(PauseHandlerTest, TheVibrationToggleFlipsSavesAndBuzzesOnceWhenTurnedOn) {
    kit.begin();
    kit.openPause();
    const int before = buzzes();
    MenusKit::click(kit.pauseButton("Vibration"));
    EXPECT_EQ(ui().vibrationText->text, "OFF");
    EXPECT_TRUE(ui().vibrationOff->activeSelf());
    EXPECT_FALSE(ui().vibrationOn->activeSelf());
    EXPECT_EQ(kit.prefs().getInt(keys::kVibration.name, 99), 0);
    // Turning vibration off gives no buzz; only the second click, which turns it on, raises the
    // count by one.
    EXPECT_EQ(buzzes(), before);

    MenusKit::click(kit.pauseButton("Vibration"));
    EXPECT_EQ(ui().vibrationText->text, "ON");
    EXPECT_TRUE(ui().vibrationOn->activeSelf());
    EXPECT_FALSE(ui().vibrationOff->activeSelf());
    EXPECT_EQ(kit.prefs().getInt(keys::kVibration.name, 99), 1);
    EXPECT_EQ(buzzes(), before + 1);
    EXPECT_EQ(log.count("VibrationActivateDeactivate"), 2);
}

TEST_F(PauseHandlerTest, TheToggleKeepsAVolumeMovedOnThisScreen) {
    kit.begin();
    kit.openPause();
    // The toggle also has to leave the volume alone: -40 must survive on the slider, in the mixer
    // and in the store, and not fall back to the 0 the screen opened with.
    ui().slider->setValue(-40);
    MenusKit::click(kit.pauseButton("Vibration"));
    EXPECT_EQ(ui().slider->value(), -40.0f);
    EXPECT_EQ(kit.mixerVolume(), -40.0f);
    EXPECT_EQ(kit.prefs().getFloat(keys::kVolume.name, 99), -40.0f);
}

TEST_F(PauseHandlerTest, VibrationOffSurvivesHomeAndStopsTheBuzzing) {
    kit.begin();
    kit.openPause();
    MenusKit::click(kit.pauseButton("Vibration"));
    MenusKit::click(kit.pauseButton("Home"));
    EXPECT_TRUE(log.contains("OnPressHome"));
    kit.step();
    EXPECT_EQ(kit.rt.activeSceneIndex(), 1);

    // Scene 2 is loaded afresh and its pause screen opened, so the OFF it shows has to come from
    // the saved setting and not from the screen that was left behind.
    kit.rt.loadScene(2);
    kit.step();
    kit.openPause();
    EXPECT_EQ(ui().vibrationText->text, "OFF");
    EXPECT_TRUE(ui().vibrationOff->activeSelf());
    const int before = buzzes();
    // The level asks for a buzz of its own here, and the stored setting must hold it back.
    kit.level().Vibration();
    EXPECT_EQ(buzzes(), before);
}

TEST_F(PauseHandlerTest, RetryAndHomeResetTheScoreAndLoadAtOnce) {
    struct Case {
        const char* button;
        const char* line;
        int scene;
    };
    for (const Case c : {Case{"Restart", "OnPressRetry", 2}, Case{"Home", "OnPressHome", 1}}) {
        engine::LogCapture lines;
        MenusKit run;
        run.begin();
        // A score other than 0 makes the reset visible.
        run.gm->scoreLevel = 45;
        run.openPause();
        // The Ref turns false once its object is destroyed. It is checked after the click with no
        // step between, which is how the test tells an immediate load from one put off to the next
        // frame.
        engine::Ref<LevelManager> old = LevelManager::instance;
        MenusKit::click(run.pauseButton(c.button));
        EXPECT_TRUE(lines.contains(c.line));
        EXPECT_EQ(run.gm->scoreLevel, 0);
        EXPECT_FALSE(old) << c.button;  // loaded at once
        EXPECT_EQ(run.rt.activeSceneIndex(), c.scene);
        // Neither setting was touched in this run, so finding both keys shows that leaving the
        // screen saves them regardless.
        EXPECT_TRUE(run.hasKey(keys::kVibration.name));
        EXPECT_TRUE(run.hasKey(keys::kVolume.name));
        // Only Restart lands in a level again. One step later that level must run at normal speed,
        // so the pause in force at the click does not carry over.
        if (c.scene == 2) {
            run.step();
            EXPECT_EQ(run.rt.timeScale(), 1.0f);
            EXPECT_EQ(run.gm->scoreLevel, 0);
            EXPECT_FALSE(run.level().isPaused);
        }
    }
}

TEST_F(PauseHandlerTest, TheAudioManagersMixerIsTheOneSet) {
    auto own = std::make_shared<engine::AudioMixer>();
    kit.begin();
    kit.sounds().audioMixer = own.get();
    kit.openPause();
    ui().slider->setValue(-12);
    float v = 0;
    ASSERT_TRUE(own->getFloat("all_Sounds", v));
    EXPECT_EQ(v, -12.0f);
    // The kit's other mixer stays at 0, which shows that the slider's value went to the audio
    // manager's mixer alone.
    EXPECT_EQ(kit.mixerVolume(), 0.0f);
    // The audio manager holds a plain pointer, and the local mixer is destroyed before the
    // fixture's kit, so the pointer is cleared while the mixer still exists.
    kit.sounds().audioMixer = nullptr;
}

}  // namespace
