#pragma once
// Puts the large banner up while its screen shows (the result screen), and the standard
// banner back when it goes; a win's confetti comes with it.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace nebula {

class ShowBigBanner : public engine::Component {
public:
    bool WinScreen = false;
    engine::Ref<engine::SceneObject> Confetti;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace nebula
