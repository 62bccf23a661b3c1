/*
 * Converts points between world, viewport and screen space, and tracks the main camera. A camera
 * flagged main claims a shared slot on creation and releases it on destruction; a lookup that
 * finds the slot emptied refills it from the cameras left. Screen conversions go through viewport
 * space, so the centre and size arithmetic sits in one pair of methods.
 */
#include "platform/render/Camera.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

namespace engine {
namespace {
// One main camera per runtime, remembered as a service so tests with their own runtime
// never see another test's camera.
struct MainCameraSlot {
    Ref<Camera> camera;
};
}  // namespace

void Camera::onCreate() {
    if (!isMain) return;
    auto* slot = runtime().service<MainCameraSlot>();
    if (!slot) slot = &runtime().setService(std::make_shared<MainCameraSlot>());
    // The first main camera keeps the slot; later ones do not replace it.
    if (!slot->camera) slot->camera = this;
}

void Camera::onDestroy() {
    // The check keeps another camera's destruction from emptying the slot.
    if (auto* slot = runtime().service<MainCameraSlot>(); slot && slot->camera.refersTo(this)) slot->camera.reset();
}

Camera* Camera::main() {
    Runtime* rt = Runtime::current();
    if (!rt) return nullptr;
    auto* slot = rt->service<MainCameraSlot>();
    if (!slot) return nullptr;
    if (!slot->camera) {
        // The first main camera went away; take any other that is still there.
        for (Camera* c : rt->findComponents<Camera>())
            if (c->isMain) {
                slot->camera = c;
                break;
            }
    }
    return slot->camera.get();
}

Screen Camera::screen() const {
    if (auto* s = runtime().service<Screen>()) return *s;
    return Screen{};
}

// Viewport (0.5, 0.5) is the camera's own position, and x = 1 lies half a view width to its right.
// z is a distance added to the camera's z.
Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
    const Vec3 c = transform().position();
    return {c.x + (viewport.x - 0.5f) * viewWidth(), c.y + (viewport.y - 0.5f) * viewHeight(), c.z + viewport.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 point) const {
    const Screen s = screen();
    return viewportToWorldPoint({point.x / static_cast<float>(s.width), point.y / static_cast<float>(s.height), point.z});
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const Vec3 c = transform().position();
    return {(world.x - c.x) / viewWidth() + 0.5f, (world.y - c.y) / viewHeight() + 0.5f, world.z - c.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Screen s = screen();
    const Vec3 v = worldToViewportPoint(world);
    return {v.x * static_cast<float>(s.width), v.y * static_cast<float>(s.height), v.z};
}

// A screen 1080 pixels high showing 10 units gives 108.
float Camera::pixelsPerUnit() const { return static_cast<float>(screen().height) / viewHeight(); }

}  // namespace engine
