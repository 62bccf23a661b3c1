/*
 * Loads the stored volume and vibration settings into the pause screen, applies them and writes
 * changes back. Creation finds the buttons, attaches their handlers, reads the settings and then
 * shows them, each step relying on the one before. Volume changes go through SetVolume, which
 * keeps the field, the mixer and the stored value in step. Resume, Retry and Home all save before
 * they leave the screen.
 */
#include "menus/PauseHandler.h"

#include <string>

#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "core/SceneIndex.h"
#include "level/LevelManager.h"
#include "menus/VolumeOnStart.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace nebula {

namespace {

// Logs only a missing object. An object without a button component yields an empty reference,
// which listen reports later.
engine::Ref<engine::Button> buttonOf(const engine::Ref<engine::SceneObject>& object, const char* what) {
    if (!object) {
        engine::logError(std::string(what) + " button is not assigned.");
        return nullptr;
    }
    return object->getComponent<engine::Button>();
}

// A missing button is logged and skipped, so the remaining buttons still get their handlers.
template <class Fn>
void listen(const engine::Ref<engine::Button>& button, const engine::Component& owner, const char* what, Fn fn) {
    if (!button) {
        engine::logError(std::string(what) + " button is not assigned for listeners.");
        return;
    }
    button->onClick.addListener(owner, fn);
}

void show(const engine::Ref<engine::SceneObject>& object, bool on) {
    if (object) object->setActive(on);
}

// Without a game manager this does nothing, and Retry and Home still load their scene.
void resetScore() {
    if (GameManager* gm = GameManager::instance.get()) gm->ResetScore();
}

}  // namespace

void PauseHandler::onCreate() {
    GetButtons();
    GetButtonsListners();
    GetValues();
    SetValues();
}

void PauseHandler::GetButtons() {
    homeButton = buttonOf(home, "Home");
    restartButton = buttonOf(restart, "Restart");
    resumeButton = buttonOf(resume, "Resume");
    vibrationButton = buttonOf(vibration, "Vibration");
}

void PauseHandler::GetButtonsListners() {
    listen(homeButton, *this, "Home", [this] { OnPressHome(); });
    listen(restartButton, *this, "Restart", [this] { OnPressRetry(); });
    listen(resumeButton, *this, "Resume", [this] { OnPressResume(); });
    listen(vibrationButton, *this, "Vibration", [this] { VibrationActivateDeactivate(); });
}

void PauseHandler::GetValues() {
    volume = PlayerPreference::volume();
    // Stored as a number: 0 is off and anything else is on, while SaveChanges writes back only 0
    // or 1.
    vibrationSetting = PlayerPreference::vibration() != 0;
}

// A missing control is logged without ending the method, so the stored volume reaches the mixer
// even when there is no slider.
void PauseHandler::SetValues() {
    if (volumeSlider) {
        // SetVolume follows, so the slider's own event need not fire here.
        volumeSlider->setValueWithoutNotify(volume);
    } else {
        engine::logError("Volume slider is not assigned.");
    }
    if (vibrationText) {
        vibrationText->text = vibrationSetting ? "ON" : "OFF";
    } else {
        engine::logError("Vibration text is not assigned.");
    }
    show(vibrationOff, !vibrationSetting);
    show(vibrationOn, vibrationSetting);
    SetVolume(volume);
}

void PauseHandler::SetVolume(float newVolume) {
    // Kept in step, so a later SetValues does not put back the volume read at creation.
    volume = newVolume;
    VolumeOnStart::GameMixer(runtime()).setFloat(engine::AudioMixer::kMasterParameter, newVolume);
    PlayerPreference::volume(newVolume);
}

// The slider's value goes to the mixer unconverted, so its range has to be in decibels.
void PauseHandler::ChangeSliderVolume() {
    if (!volumeSlider) {
        engine::logError("Volume slider is not assigned.");
        return;
    }
    SetVolume(volumeSlider->value());
}

void PauseHandler::SaveChanges() {
    PlayerPreference::vibration(vibrationSetting ? 1 : 0);
    // The slider is preferred as what the player sees; without one, the field holds the volume set
    // last.
    PlayerPreference::volume(volumeSlider ? volumeSlider->value() : volume);
}

void PauseHandler::OnPressResume() {
    SaveChanges();
    // Saving and hiding come before the level lookup, so the screen also closes where no level is
    // running.
    object().setActive(false);
    LevelManager* level = LevelManager::instance.get();
    if (!level) {
        engine::logError("No level manager to resume.");
        return;
    }
    // Pause() toggles: only a paused level may be toggled back, or Resume would freeze it.
    if (level->isPaused) level->Pause();
}

void PauseHandler::OnPressRetry() {
    engine::logInfo("OnPressRetry");
    SaveChanges();
    resetScore();
    runtime().loadScene(scenes::kGameplay);
}

void PauseHandler::OnPressHome() {
    engine::logInfo("OnPressHome");
    SaveChanges();
    resetScore();
    runtime().loadScene(scenes::kHome);
}

// Turning vibration on buzzes the device once as a sample; turning it off returns before that. The
// new state is shown and saved first in both cases.
void PauseHandler::VibrationActivateDeactivate() {
    engine::logInfo("VibrationActivateDeactivate");
    vibrationSetting = !vibrationSetting;
    SetValues();
    SaveChanges();
    if (!vibrationSetting) return;
    if (LevelManager* level = LevelManager::instance.get()) {
        level->Vibration();
    } else {
        engine::logInfo("No level manager to buzz the device.");
    }
}

}  // namespace nebula
