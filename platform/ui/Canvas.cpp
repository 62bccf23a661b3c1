/*
 * Works out where a canvas lies: rect() gives its area in its own frame, and frameToScreen() the
 * map from there to screen points. An overlay canvas takes the screen's size and the identity map,
 * while a world canvas is laid out around its pivot and goes through the main camera. Creation
 * takes the sequence number that orders canvases of equal sorting order.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiNavigator.h"

namespace engine {

void Canvas::onCreate() {
    sequence_ = runtime().nextSequence();
    UiInput::ensure(runtime());
    UiNavigator::ensure(runtime());  // after the touches: the ring follows what a tap changed
}

Canvas* Canvas::rootCanvas() {
    // Climbs to the top instead of stopping at the first canvas found, so the outermost one wins.
    Canvas* root = this;
    for (SceneObject* o = object().parent(); o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::isRootCanvas() const {
    for (SceneObject* o = object().parent(); o; o = o->parent())
        if (o->getComponent<Canvas>()) return false;
    return true;
}

Screen Canvas::screen() const { return SceneRenderer::screenOf(runtime()); }

Rect Canvas::rect() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        const Screen s = screen();
        return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    }
    const auto* rt = getComponent<RectTransform>();
    const Vec2 size = rt ? rt->sizeDelta : Vec2{100, 100};
    const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    // Puts the pivot at the origin: a 100 by 100 canvas with pivot (0.5, 0.5) starts at (-50,
    // -50).
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Affine2 Canvas::frameToScreen() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return Affine2::identity();
    Camera* cam = SceneRenderer::mainCamera(runtime());
    // Without a camera a world canvas is nowhere: nothing drawn, nothing hit.
    if (!cam) return {0, 0, 0, 0, 0, 0};
    const Transform& t = transform();
    const Vec3 s = t.lossyScale();
    return SceneRenderer::worldToScreenPoints(*cam, screen()) * Affine2::trs(t.position().xy(), t.rotation(), {s.x, s.y});
}

}  // namespace engine
