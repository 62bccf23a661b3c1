#pragma once
// While its screen shows, the standard banner stands in for the large one (a screen opened
// over the results, whose large banner would cover its buttons); when it goes, the large
// banner comes back if the screen under it still shows.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace nebula {

class SmallBannerWhileShown : public engine::Component {
public:
    engine::Ref<engine::SceneObject> largeBannerScreen;  // the screen that shows the large banner

    void onEnable() override;
    void onDisable() override;
};

}  // namespace nebula
