#pragma once
// Keeps the HUD's play-time label current: the level timer only writes its label when asked.
#include "platform/engine/Component.h"

namespace nebula {

class LevelClockLabel : public engine::Component {
public:
    void onFrame() override;
};

}  // namespace nebula
