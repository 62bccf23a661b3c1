/*
 * Moves the drone each frame by the distance a single finger has travelled since its last sample,
 * adds key and stick steering, then holds the sum inside the borders. onStart has to find the main
 * camera first, because it maps screen points to world points and gives the borders their limits;
 * onFrame does nothing without it. The drag carries over between frames in isDragging and
 * lastPointerPosition.
 */
#include "level/PlayerMoving.h"

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace nebula {

namespace {
// The lower bound wins when the limits cross (a view narrower than both margins).
float clampLowFirst(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
}  // namespace

engine::Ref<PlayerMoving> PlayerMoving::instance;

void PlayerMoving::onCreate() {
    // The first live instance keeps the slot; a later one takes it only if the reference tests
    // false by then.
    if (!instance) instance = this;
}

void PlayerMoving::onStart() {
    mainCamera = engine::Camera::main();
    if (!mainCamera) {
        // Without a camera there is neither a touch-to-world mapping nor a view to keep
        // the drone in, so it stays where the template put it.
        engine::logError("PlayerMoving has no main camera: the drone cannot be steered.");
        return;
    }
    ResizeBorders();
}

// Takes the limits from three view corners in world space, each pulled inward by its margin: a
// left edge at -5 with minXOffset 0.5 gives minX -4.5. onFrame does not refresh them, so a changed
// view needs another call.
void PlayerMoving::ResizeBorders() {
    if (!mainCamera) {
        engine::logError("PlayerMoving has no main camera: the borders are not resized.");
        return;
    }
    const engine::Vec3 bottomLeft = mainCamera->viewportToWorldPoint({0, 0, 0});
    const engine::Vec3 bottomRight = mainCamera->viewportToWorldPoint({1, 0, 0});
    const engine::Vec3 topLeft = mainCamera->viewportToWorldPoint({0, 1, 0});
    borders.minX = bottomLeft.x + borders.minXOffset;
    borders.minY = bottomLeft.y + borders.minYOffset;
    borders.maxX = bottomRight.x - borders.maxXOffset;
    borders.maxY = topLeft.y - borders.maxYOffset;
}

engine::Vec2 PlayerMoving::KeySteer(const engine::Input& input) {
    using engine::Key;
    // Opposite keys held together cancel to 0.
    const auto axis = [&input](Key minus, Key plus) {
        return (input.keyHeld(plus) ? 1.0f : 0.0f) - (input.keyHeld(minus) ? 1.0f : 0.0f);
    };
    engine::Vec2 steer{axis(Key::Left, Key::Right), axis(Key::Down, Key::Up)};
    steer += input.stick();
    // Right and Up together give (1, 1), length about 1.41, which is scaled to about 0.71 each.
    // Shorter input is left alone, so a half-pushed stick steers at half speed.
    const float length = steer.length();
    return length > 1 ? steer * (1 / length) : steer;
}

void PlayerMoving::onFrame() {
    if (!controlIsActive || !mainCamera) return;
    engine::Transform& t = transform();
    engine::Vec3 position = t.position();

    const engine::Input* input = runtime().service<engine::Input>();
    if (input && input->touchCount() == 1) {
        const engine::Touch& touch = input->getTouch(0);
        switch (touch.phase) {
            case engine::TouchPhase::Began: {
                // The first contact only sets the reference point, so the drone does not jump to
                // the finger.
                lastPointerPosition = mainCamera->screenToWorldPoint({touch.position.x, touch.position.y, 0});
                lastPointerPosition.z = position.z;
                isDragging = true;
                break;
            }
            case engine::TouchPhase::Moved: {
                if (!isDragging) break;
                engine::Vec3 p = mainCamera->screenToWorldPoint({touch.position.x, touch.position.y, 0});
                p.z = position.z;
                // Only the finger's step is added: from x 1.0 to 1.3 the drone moves 0.3. The
                // reference then advances, or the same step would count again.
                position += p - lastPointerPosition;
                lastPointerPosition = p;
                break;
            }
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                isDragging = false;
                break;
            case engine::TouchPhase::Stationary:
                break;
        }
    }

    if (input) {
        // Scene time: a paused level keeps the drone still.
        const engine::Vec2 steer = KeySteer(*input) * (keySpeed * time().deltaTime);
        position += engine::Vec3{steer.x, steer.y, 0};
    }

    const engine::Vec3 kept{clampLowFirst(position.x, borders.minX, borders.maxX),
                            clampLowFirst(position.y, borders.minY, borders.maxY), 0};
    // Only write when it changes, so a still drone does not look moved to the physics sync.
    if (!(kept == t.position())) t.setPosition(kept);
}

}  // namespace nebula
