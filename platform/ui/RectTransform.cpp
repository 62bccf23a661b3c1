/*
 * Works out where objects under a canvas sit, as a frame (own coordinates to screen points) and a
 * rect in that frame. objectFrame climbs to the root canvas or the topmost object, then childFrame
 * applies one level at a time on the way back, using layout for rectangles. Nothing is cached: the
 * queries walk the parents again, so edits to anchors or transforms show at once, at the cost of a
 * walk per call.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Canvas.h"

namespace engine {

RectTransform& RectTransform::stretch(float left, float bottom, float right, float top) {
    // Insets become a size change plus a shift of the centre: left 10 and right 30 give
    // sizeDelta.x = -40 and anchoredPosition.x = -10. In a parent 200 wide that is 160 wide, from
    // 10 to 170.
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    return *this;
}

RectTransform& RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = pivotAt;
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
}

void RectTransform::layout(const Rect& parent, Vec2 aMin, Vec2 aMax, Vec2 pv, Vec2 anchored, Vec2 delta, Rect& own,
                           Vec2& pivotInParent) {
    // The parent's x and y count too, since its frame has its origin at its pivot. With parent x =
    // -100, width 200, anchors 0..0.5, pivot 0.5, offset 5 and delta 20, the pivot lands at -45
    // and the own rect runs from -60 to 60.
    const Vec2 lo{parent.x + aMin.x * parent.width, parent.y + aMin.y * parent.height};
    const Vec2 hi{parent.x + aMax.x * parent.width, parent.y + aMax.y * parent.height};
    const Vec2 size{hi.x - lo.x + delta.x, hi.y - lo.y + delta.y};
    pivotInParent = {lo.x + (hi.x - lo.x) * pv.x + anchored.x, lo.y + (hi.y - lo.y) * pv.y + anchored.y};
    own = Rect{-pv.x * size.x, -pv.y * size.y, size.x, size.y};
}

void RectTransform::childFrame(const SceneObject& child, const Affine2& parentFrame, const Rect& parentRect,
                               Affine2& frame, Rect& ownRect) {
    const Transform& t = child.transform();
    const Vec3 s = t.localScale();
    if (auto* rt = child.getComponent<RectTransform>()) {
        Vec2 pivotAt;
        layout(parentRect, rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta, ownRect,
               pivotAt);
        // Translating to the pivot makes it the origin of the child's frame, so scale and rotation
        // turn about it.
        frame = parentFrame * Affine2::trs(pivotAt, t.localRotation(), {s.x, s.y});
    } else {
        // A plain object inside a canvas shares its parent's rectangle.
        frame = parentFrame * Affine2::trs(t.localPosition().xy(), t.localRotation(), {s.x, s.y});
        ownRect = parentRect;
    }
}

void RectTransform::objectFrame(const SceneObject& object, Affine2& frame, Rect& rect) {
    // A nested canvas that is not a root is placed like any other child.
    if (auto* c = object.getComponent<Canvas>(); c && c->isRootCanvas()) {
        frame = c->frameToScreen();
        rect = c->rect();
        return;
    }
    Affine2 pf;
    Rect pr;
    if (SceneObject* p = object.parent()) {
        objectFrame(*p, pf, pr);
    } else {
        const Screen s = SceneRenderer::screenOf(object.runtime());
        pr = Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    }
    childFrame(object, pf, pr, frame, rect);
}

Rect RectTransform::rect() const {
    Affine2 f;
    Rect r;
    objectFrame(object(), f, r);
    return r;
}

Affine2 RectTransform::frameToScreen() const {
    Affine2 f;
    Rect r;
    objectFrame(object(), f, r);
    return f;
}

void RectTransform::screenCorners(Vec2 out[4]) const {
    Affine2 f;
    Rect r;
    objectFrame(object(), f, r);
    out[0] = f.apply({r.xMin(), r.yMin()});
    out[1] = f.apply({r.xMin(), r.yMax()});
    out[2] = f.apply({r.xMax(), r.yMax()});
    out[3] = f.apply({r.xMax(), r.yMin()});
}

Rect RectTransform::screenRect() const {
    Vec2 c[4];
    screenCorners(c);
    return boundsOf(c);
}

Vec2 RectTransform::screenToLocal(Vec2 point) const { return frameToScreen().inverse().apply(point); }

bool RectTransform::containsScreenPoint(Vec2 point) const {
    Affine2 f;
    Rect r;
    objectFrame(object(), f, r);
    // Testing in the own frame stays exact for a turned rectangle, where screenRect's bounding box
    // would also accept its empty corners.
    return r.contains(f.inverse().apply(point));
}

Canvas* RectTransform::canvas() const { return object().getComponentInParent<Canvas>(); }

RectTransform* RectTransform::parentRect() const {
    SceneObject* p = object().parent();
    // Looks at the direct parent alone: a plain object in between gives nullptr, although layout
    // still passes the outer rectangle through it.
    return p ? p->getComponent<RectTransform>() : nullptr;
}

}  // namespace engine
