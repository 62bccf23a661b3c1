#pragma once
// The orthographic main camera: converts between screen, viewport and world points.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Screen.h"

namespace engine {

class Camera : public Component {
public:
    // Half the height of the view in world units.
    float orthographicSize = 8.9f;
    Color background{0.02f, 0.02f, 0.06f, 1};
    bool isMain = true;

    void onCreate() override;
    void onDestroy() override;

    // The live main camera of the runtime, if any.
    static Camera* main();

    Screen screen() const;
    float viewHeight() const { return orthographicSize * 2; }
    float viewWidth() const { return viewHeight() * screen().aspect(); }

    // Screen point in pixels (origin bottom left) -> world. The point's z is the distance in
    // front of the camera, as the other way round gives it.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    // Viewport point (0,0 bottom left .. 1,1 top right; z as above) -> world.
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    // Pixels per world unit on the logical screen.
    float pixelsPerUnit() const;
};

}  // namespace engine
