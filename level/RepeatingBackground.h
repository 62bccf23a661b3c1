#pragma once
// Wraps a background tile round so two tiles scroll without end.
#include "platform/engine/Component.h"

namespace nebula {

class RepeatingBackground : public engine::Component {
public:
    float verticalSize = 0;

    void onFrame() override;
    void RepositionBackground();
};

}  // namespace nebula
