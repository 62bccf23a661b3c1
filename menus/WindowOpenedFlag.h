#pragma once
// Tells the gift button that a menu window is open while the window it sits on shows, so
// the button does nothing under it.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace nebula {

class RunCallerSDK;

class WindowOpenedFlag : public engine::Component {
public:
    engine::Ref<RunCallerSDK> caller;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace nebula
