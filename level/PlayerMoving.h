#pragma once
// Relative one-finger drag control of the drone, clamped to its borders.
#include "level/Borders.h"
#include "platform/engine/Component.h"
#include "platform/render/Camera.h"  // complete: copying a Ref needs the type

namespace nebula {

class PlayerMoving : public engine::Component {
public:
    Borders borders;
    engine::Ref<engine::Camera> mainCamera;
    bool controlIsActive = true;
    engine::Vec3 lastPointerPosition{0, 0, 0};
    bool isDragging = false;
    static engine::Ref<PlayerMoving> instance;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void ResizeBorders();
};

}  // namespace nebula
