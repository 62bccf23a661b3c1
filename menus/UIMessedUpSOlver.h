#pragma once
// Fits a canvas made for a reference resolution to the device's screen, once, before its
// first frame.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class SceneObject;
}

namespace nebula {

class UIMessedUpSOlver : public engine::Component {
public:
    engine::Vec2 referenceResolution{1920, 1080};  // x, then y

    void onStart() override;

private:
    void Stretch(engine::SceneObject& object, engine::Vec2 factor);
};

}  // namespace nebula
