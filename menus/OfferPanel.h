#pragma once
// The gameplay scene's offer after every third level: while it is shown it takes the result
// screen's place and shows one offer drawn at random.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace nebula {

class OfferPanel : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> offers;  // one object per offer
    engine::Ref<engine::SceneObject> winlosePanel;         // the result screen

    void onEnable() override;
    void onDisable() override;

private:
    engine::Routine HideResultsAfterTheirStart();
};

}  // namespace nebula
