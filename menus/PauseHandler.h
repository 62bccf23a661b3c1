#pragma once
// The pause screen, which is also the settings screen: volume slider, vibration toggle,
// and the Resume / Retry / Home buttons.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

namespace nebula {

class PauseHandler : public engine::Component {
public:
    engine::Ref<engine::SceneObject> home;
    engine::Ref<engine::SceneObject> restart;
    engine::Ref<engine::SceneObject> resume;
    engine::Ref<engine::SceneObject> vibration;
    engine::Ref<engine::Button> homeButton;
    engine::Ref<engine::Button> restartButton;
    engine::Ref<engine::Button> resumeButton;
    engine::Ref<engine::Button> vibrationButton;
    engine::Ref<engine::Text> vibrationText;
    engine::Ref<engine::Slider> volumeSlider;
    engine::Ref<engine::SceneObject> vibrationOn;
    engine::Ref<engine::SceneObject> vibrationOff;
    bool vibrationSetting = true;
    float volume = 0;

    void onCreate() override;

    // Decibels on the mixer's "all_Sounds", also stored under "volume".
    void SetVolume(float volume);
    // Bound to the slider's value-changed event in the scene.
    void ChangeSliderVolume();

private:
    friend class PauseKeyHandler;  // Escape resumes the way the Resume button does

    void GetButtons();
    void GetButtonsListners();
    void GetValues();
    void SetValues();
    void SaveChanges();

    void OnPressHome();
    void OnPressRetry();
    void OnPressResume();
    void VibrationActivateDeactivate();
};

}  // namespace nebula
