#pragma once
// A trigger box 1.5 times the view that removes bullets and pickups flying out of it.
#include "platform/engine/Component.h"

namespace engine {
class BoxCollider2D;
}

namespace nebula {

class Boundary : public engine::Component {
public:
    engine::Ref<engine::BoxCollider2D> boundareCollider;

    void onStart() override;
    void onTriggerExit(engine::Collider2D& other) override;
    void ResizeCollider();
};

}  // namespace nebula
