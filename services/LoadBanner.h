#pragma once
// Takes the standard banner down when its screen goes (the level's in-play panel).
#include "platform/engine/Component.h"

namespace nebula {

class LoadBanner : public engine::Component {
public:
    void onDisable() override;
};

}  // namespace nebula
