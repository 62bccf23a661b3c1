#pragma once
// The level kit's gameplay scene with the pause screen, the revive offer and the pause keys
// on its panels, plus an empty menu scene (1) for the Home buttons to land in.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/PlayerPreference.h"
#include "menus/LevelWinFailHandler.h"
#include "menus/PauseHandler.h"
#include "menus/PauseKeyHandler.h"
#include "menus/ReviveHandler.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/level/LevelTestKit.h"

namespace menutest {

// Which of the pause screen's four button objects the scene data leaves out.
struct PauseLayout {
    bool home = true, restart = true, resume = true, vibration = true;
};

struct Screens {
    engine::Ref<nebula::PauseHandler> pause;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> vibrationText;
    engine::Ref<engine::SceneObject> vibrationOn, vibrationOff;
    engine::Ref<nebula::ReviveHandler> revive;
    engine::Ref<engine::Text> continueText;
    engine::Ref<nebula::PauseKeyHandler> keys;
};

class MenusKit : public leveltest::LevelKit {
public:
    PauseLayout pauseLayout;
    bool bindSlider = true;  // the scene binds the slider's event to ChangeSliderVolume
    Screens screens;

    MenusKit() {
        rt.registerScene(1, "MainMenu", [](engine::Runtime& r) { r.createObject("MainMenu"); });
        configureLevel = [this](nebula::LevelManager& lm) { buildScreens(lm); };
    }

    engine::AudioMixer& mixer() { return engine::AudioMixer::of(rt); }
    float mixerVolume() {
        float v = 1234;
        mixer().getFloat(engine::AudioMixer::kMasterParameter, v);
        return v;
    }
    bool hasKey(const char* key) { return prefs().hasKey(key); }

    // Starts the level and runs its first frame (the level manager's start).
    void begin() {
        start();
        step();
    }
    // What the gameplay scene's pause button does.
    void openPause() {
        hud.pausePanel->setActive(true);
        level().Pause();
    }
    static void click(const engine::Ref<engine::SceneObject>& object) {
        ASSERT_TRUE(object);
        auto* button = object->getComponent<engine::Button>();
        ASSERT_TRUE(button);
        button->click();
    }
    // A key pressed during one frame.
    void pressKey(engine::Key key) {
        auto& input = engine::Input::of(rt);
        input.pressKey(key);
        input.beginFrame();
        step();
        input.beginFrame();  // released: the next frame sees no key
    }
    engine::Ref<engine::SceneObject> resultButton(const char* name) {
        return hud.winlosePanel->findChild(name);
    }
    engine::Ref<engine::SceneObject> pauseButton(const char* name) { return hud.pausePanel->findChild(name); }
    engine::Ref<engine::SceneObject> reviveButton(const char* name) { return hud.revivePanel->findChild(name); }

private:
    engine::SceneObject& child(engine::SceneObject& parent, const char* name, bool active, bool withButton) {
        auto& o = rt.createObject(name, &parent);
        o.setActive(active);
        if (withButton) o.addComponent<engine::Button>();
        return o;
    }

    void buildScreens(nebula::LevelManager& lm) {
        screens = Screens{};
        auto& pausePanel = *hud.pausePanel;
        auto& pause = pausePanel.addComponent<nebula::PauseHandler>();
        if (pauseLayout.home) pause.home = &child(pausePanel, "Home", true, true);
        if (pauseLayout.restart) pause.restart = &child(pausePanel, "Restart", true, true);
        if (pauseLayout.resume) pause.resume = &child(pausePanel, "Resume", true, true);
        if (pauseLayout.vibration) pause.vibration = &child(pausePanel, "Vibration", true, true);
        pause.vibrationText = &rt.createObject("VibrationText", &pausePanel).addComponent<engine::Text>();
        auto& slider = rt.createObject("Volume", &pausePanel).addComponent<engine::Slider>();
        slider.minValue = nebula::kVolumeMinDb;
        slider.maxValue = nebula::kVolumeMaxDb;
        if (bindSlider) {
            engine::Ref<nebula::PauseHandler> target = &pause;
            slider.onValueChanged.addListener(pause, [target](float) {
                if (target) target->ChangeSliderVolume();
            });
        }
        pause.volumeSlider = &slider;
        pause.vibrationOn = &child(pausePanel, "VibrationOn", false, false);
        pause.vibrationOff = &child(pausePanel, "VibrationOff", false, false);
        screens.pause = &pause;
        screens.slider = &slider;
        screens.vibrationText = pause.vibrationText;
        screens.vibrationOn = pause.vibrationOn;
        screens.vibrationOff = pause.vibrationOff;

        auto& revivePanel = *hud.revivePanel;
        auto& revive = revivePanel.addComponent<nebula::ReviveHandler>();
        revive.reviveVideo = &child(revivePanel, "ReviveVideo", true, true);
        revive.reviveCoins = &child(revivePanel, "ReviveCoins", true, true);
        revive.continueText = &rt.createObject("ContinueText", &revivePanel).addComponent<engine::Text>();
        revive.continueText->text = "CONTINUE?";
        screens.revive = &revive;
        screens.continueText = revive.continueText;

        screens.keys = &lm.object().addComponent<nebula::PauseKeyHandler>();
    }
};

// The fixture the menu screen tests share: a fresh kit whose log lines are captured.
class MenusTest : public ::testing::Test {
protected:
    engine::LogCapture log;  // first in, last out: the kit's teardown still logs
    MenusKit kit;
};

}  // namespace menutest
