#pragma once
// An effect object (explosion, flash) that removes itself after its time.
#include "platform/engine/Component.h"

namespace nebula {

class VisualEffect : public engine::Component {
public:
    float destructionTime = 1;

    void onEnable() override;

private:
    engine::Routine DestroyAfterTime();
};

}  // namespace nebula
