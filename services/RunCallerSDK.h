#pragma once
// The main menu's gift button: offers the caller ID set-up again, or shows a short notice
// when it is already done; nothing while a window of the menu is open.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Animation;
}

namespace nebula {

class RunCallerSDK : public engine::Component {
public:
    bool windowOpened = false;
    // The "already set up" notice; plays kAlreadyEnabledClip.
    engine::Ref<engine::Animation> alreadyEnabled;

    static constexpr const char* kAlreadyEnabledClip = "Not-Enough-In";

    // The gift button's press.
    void RunSdkSetup();
    // Bound by the scene to the menu's windows opening and closing.
    void WindowOpened(bool opened) { windowOpened = opened; }
};

}  // namespace nebula
