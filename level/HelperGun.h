#pragma once
// A helper drone's own small gun: one straight shot at a steady rate while it lives.
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

namespace nebula {

class HelperGun : public engine::Component {
public:
    engine::Template bullet;
    float fireRate = 3;  // shots per second

    void onFrame() override;

private:
    float cooldown_ = 0;
};

}  // namespace nebula
