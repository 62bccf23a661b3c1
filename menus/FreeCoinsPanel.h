#pragma once
// The parts of the main menu's free-currency panel, which the menu fills for gems or coins.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Text;
}

namespace nebula {

class FreeCoinsPanel : public engine::Component {
public:
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::SceneObject> GemsCollectButton;
    engine::Ref<engine::SceneObject> CoinsCollectButton;
};

}  // namespace nebula
