#pragma once
// The home screen's caller ID gift button: the gift icon, its RunCallerSDK, and the short
// "already set up" notice it plays (clip "Not-Enough-In"). Under its slot:
//   GiftButton               RunCallerSDK::RunSdkSetup
//   GiftButton/Notice        the notice, invisible until it plays (never takes a touch)
// The menu scene places it in HomeScreen::giftSlot and sets MainMenuManager::runSDKButton
// to `root`, which the menu then shows or hides.
#include "platform/engine/Ref.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Animation;
class Button;
}  // namespace engine

namespace nebula {

class RunCallerSDK;

struct GiftButton {
    engine::Ref<engine::SceneObject> root;  // MainMenuManager::runSDKButton
    engine::Ref<engine::Button> button;
    engine::Ref<RunCallerSDK> caller;
    engine::Ref<engine::Animation> notice;
};

// Builds the button filling `slot`, its press bound to RunCallerSDK::RunSdkSetup.
GiftButton buildGiftButton(engine::Runtime& rt, engine::SceneObject& slot);

}  // namespace nebula
