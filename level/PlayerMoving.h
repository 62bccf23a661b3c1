#pragma once
// Relative one-finger drag control of the drone, clamped to its borders; held arrows (WASD,
// a pad's d-pad) and the left stick steer it too, at the same time as a finger.
#include "level/Borders.h"
#include "platform/engine/Component.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"  // complete: copying a Ref needs the type

namespace nebula {

class PlayerMoving : public engine::Component {
public:
    Borders borders;
    engine::Ref<engine::Camera> mainCamera;
    bool controlIsActive = true;
    engine::Vec3 lastPointerPosition{0, 0, 0};
    bool isDragging = false;
    // World units a second at a held arrow or the stick pushed all the way: a steady drag of
    // a finger, two thirds of the bot's top speed, and well above an enemy bullet's fall.
    static constexpr float kKeySpeed = 8;
    float keySpeed = kKeySpeed;
    static engine::Ref<PlayerMoving> instance;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void ResizeBorders();

    // Where the keys and the stick steer this frame: length 0 to 1 (a diagonal is no faster).
    static engine::Vec2 KeySteer(const engine::Input& input);
};

}  // namespace nebula
