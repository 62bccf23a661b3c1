/*
 * Scrolls a content rectangle by writing its anchoredPosition, measuring in the frame of the
 * content's parent, which stays still while the content moves. Drag callbacks place the content
 * from values saved when the drag began, while onFrame samples its velocity. Once the drag ends,
 * onFrame uses that velocity to coast, or springs the content back over the view. It finishes by
 * reporting the normalised position if that changed. Without a content, its parent or a view,
 * bounds fails: position queries then give 0 and the setters do nothing.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
Rect bbox(const Affine2& m, const Rect& r) {
    const Vec2 p[4] = {m.apply({r.xMin(), r.yMin()}), m.apply({r.xMin(), r.yMax()}), m.apply({r.xMax(), r.yMax()}),
                       m.apply({r.xMax(), r.yMin()})};
    return boundsOf(p);
}

// How far the content must move so it covers the view again (0 when it does). Content
// shorter than the view keeps to its start: the top, or the left.
float axisOffset(float cMin, float cMax, float vMin, float vMax, bool startAtMin) {
    const float cSize = cMax - cMin, vSize = vMax - vMin;
    if (cSize <= vSize) return startAtMin ? vMin - cMin : vMax - cMax;
    // Content 20..320 over a view 0..100 leaves a gap of 20 at the low end, so the result is -20.
    if (cMin > vMin) return vMin - cMin;
    if (cMax < vMax) return vMax - cMax;
    return 0;
}
}  // namespace

RectTransform* ScrollRect::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return getComponent<RectTransform>();
}

bool ScrollRect::bounds(Rect& contentRect, Rect& viewRect) const {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return false;
    SceneObject* parent = c->object().parent();
    if (!parent) return false;
    Affine2 pf, cf;
    Rect pr, cr;
    RectTransform::objectFrame(*parent, pf, pr);
    // With identity as the parent frame, the content's box comes out in the parent's own units,
    // the same ones anchoredPosition is shifted by.
    RectTransform::childFrame(c->object(), Affine2::identity(), pr, cf, cr);
    contentRect = bbox(cf, cr);
    Affine2 vf = pf;
    Rect vr = pr;
    // The usual view is the content's parent, whose frame is already here.
    if (&v->object() != parent) RectTransform::objectFrame(v->object(), vf, vr);
    // Goes from the view's frame to the screen and back into the parent's, so the two boxes can be
    // compared directly.
    viewRect = bbox(pf.inverse() * vf, vr);
    return true;
}

Vec2 ScrollRect::screenToParent(Vec2 screenPoint) const {
    RectTransform* c = content.get();
    if (!c || !c->object().parent()) return screenPoint;
    Affine2 pf;
    Rect pr;
    RectTransform::objectFrame(*c->object().parent(), pf, pr);
    return pf.inverse().apply(screenPoint);
}

namespace {
float normalizedAlong(float cMin, float cSize, float vMin, float vSize) {
    // Content that fits has no scroll range to divide by, so the answer is just 1 when its low end
    // lies below the view's, and 0 otherwise.
    if (cSize <= vSize) return vMin > cMin ? 1.0f : 0.0f;
    // Content starting at -50 with size 300, in a view starting at 0 with size 100, gives 50 / 200
    // = 0.25.
    return (vMin - cMin) / (cSize - vSize);
}
}  // namespace

float ScrollRect::verticalNormalizedPosition() const {
    Rect cr, vr;
    if (!bounds(cr, vr)) return 0;
    return normalizedAlong(cr.yMin(), cr.height, vr.yMin(), vr.height);
}

float ScrollRect::horizontalNormalizedPosition() const {
    Rect cr, vr;
    if (!bounds(cr, vr)) return 0;
    return normalizedAlong(cr.xMin(), cr.width, vr.xMin(), vr.width);
}

Vec2 ScrollRect::normalizedPosition() const {
    Rect cr, vr;
    if (!bounds(cr, vr)) return {};
    return {normalizedAlong(cr.xMin(), cr.width, vr.xMin(), vr.width),
            normalizedAlong(cr.yMin(), cr.height, vr.yMin(), vr.height)};
}

void ScrollRect::setVerticalNormalizedPosition(float value) {
    Rect cr, vr;
    if (!bounds(cr, vr)) return;
    // Inverts normalizedAlong: 0 lines up the bottom edges and 1 the top edges. The value is not
    // clamped, so one outside 0..1 puts the content past its end.
    const float wantMin = vr.yMin() - value * (cr.height - vr.height);
    content->anchoredPosition.y += wantMin - cr.yMin();
    velocity_.y = 0;
}

void ScrollRect::setHorizontalNormalizedPosition(float value) {
    Rect cr, vr;
    if (!bounds(cr, vr)) return;
    const float wantMin = vr.xMin() - value * (cr.width - vr.width);
    content->anchoredPosition.x += wantMin - cr.xMin();
    velocity_.x = 0;
}

namespace {
// The shift along one axis that brings [lo, hi] inside [vMin, vMax], kept so the content
// [cMin, cMax] still covers the view.
float revealShift(float lo, float hi, float vMin, float vMax, float cMin, float cMax) {
    float shift = 0;
    if (hi - lo > vMax - vMin) {
        shift = (vMin + vMax) / 2 - (lo + hi) / 2;
    } else if (lo < vMin) {
        shift = vMin - lo;
    } else if (hi > vMax) {
        shift = vMax - hi;
    }
    // Besides having nowhere to scroll, content smaller than the view would make the lower bound
    // below exceed the upper one, which std::clamp does not allow.
    if (cMax - cMin <= vMax - vMin) return 0;
    // An item at -40..10 in a view 0..100 asks for 40; content -100..200 allows -100..100, so it
    // moves the full 40.
    return std::clamp(shift, vMax - cMax, vMin - cMin);
}
}  // namespace

void ScrollRect::scrollIntoView(const Rect& screenRect) {
    Rect cr, vr;
    if (!bounds(cr, vr)) return;
    const Vec2 a = screenToParent({screenRect.xMin(), screenRect.yMin()});
    const Vec2 b = screenToParent({screenRect.xMax(), screenRect.yMax()});
    Vec2 shift{};
    if (horizontal)
        shift.x = revealShift(std::min(a.x, b.x), std::max(a.x, b.x), vr.xMin(), vr.xMax(), cr.xMin(), cr.xMax());
    if (vertical)
        shift.y = revealShift(std::min(a.y, b.y), std::max(a.y, b.y), vr.yMin(), vr.yMax(), cr.yMin(), cr.yMax());
    content->anchoredPosition = content->anchoredPosition + shift;
    velocity_ = {};
}

float ScrollRect::rubber(float overStretch, float viewSize) const {
    if (viewSize <= 0) return 0;
    // Grows ever more slowly and stays below viewSize: in a view of 100, an overshoot of 50 gives
    // about 21.6. The sign of overStretch is put back afterwards.
    const float k = 1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1);
    return k * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

void ScrollRect::onBeginDrag(const PointerEvent& e) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    dragging_ = true;
    velocity_ = {};
    dragStartContent_ = c->anchoredPosition;
    // Taken from the press position, so movement between the press and the start of the drag
    // counts too.
    dragStartPointer_ = screenToParent(e.pressPosition);
}

void ScrollRect::onDrag(const PointerEvent& e) {
    RectTransform* c = content.get();
    if (!c || !dragging_) return;
    const Vec2 delta = screenToParent(e.position) - dragStartPointer_;
    // Starts again from the saved position on each event, so the rubber correction below never
    // builds on an earlier one.
    Vec2 pos = dragStartContent_;
    if (horizontal) pos.x += delta.x;
    if (vertical) pos.y += delta.y;
    // Written before bounds is called, because the overshoot must be measured at the new position.
    c->anchoredPosition = pos;
    Rect cr, vr;
    if (movementType != MovementType::Unrestricted && bounds(cr, vr)) {
        const float ox = horizontal ? axisOffset(cr.xMin(), cr.xMax(), vr.xMin(), vr.xMax(), true) : 0;
        const float oy = vertical ? axisOffset(cr.yMin(), cr.yMax(), vr.yMin(), vr.yMax(), false) : 0;
        if (movementType == MovementType::Clamped) {
            pos.x += ox;
            pos.y += oy;
        } else {
            // Adding ox removes the whole overshoot and subtracting rubber gives a damped part
            // back. Pulled 50 too far right in a view 100 wide, ox is -50 and the content ends
            // about 21.6 past the edge.
            if (ox != 0) pos.x = pos.x + ox - rubber(ox, vr.width);
            if (oy != 0) pos.y = pos.y + oy - rubber(oy, vr.height);
        }
        c->anchoredPosition = pos;
    }
}

void ScrollRect::onEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::onFrame() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = time().unscaledDeltaTime;
    Rect cr, vr;
    if (!dragging_ && dt > 0 && bounds(cr, vr)) {
        const float offs[2] = {horizontal ? axisOffset(cr.xMin(), cr.xMax(), vr.xMin(), vr.xMax(), true) : 0,
                               vertical ? axisOffset(cr.yMin(), cr.yMax(), vr.yMin(), vr.yMax(), false) : 0};
        Vec2 pos = c->anchoredPosition;
        float* p[2] = {&pos.x, &pos.y};
        float* v[2] = {&velocity_.x, &velocity_.y};
        const bool axisOn[2] = {horizontal, vertical};
        for (int i = 0; i < 2; ++i) {
            if (!axisOn[i]) {
                *v[i] = 0;
                continue;
            }
            const float off = offs[i];
            if (movementType == MovementType::Elastic && off != 0) {
                // Spring back over about `elasticity` seconds.
                const float k = elasticity > 0 ? 1 - std::exp(-dt * 4 / elasticity) : 1;
                // With elasticity 0.1 and a frame of 1/60 s, k is about 0.49, so roughly half the
                // gap closes. The last half unit is closed at once, as the exponential alone would
                // only creep towards it.
                float step = off * k;
                if (std::fabs(off - step) < 0.5f) step = off;
                *p[i] += step;
                *v[i] = 0;
            } else if (inertia && *v[i] != 0) {
                *v[i] *= std::pow(decelerationRate, dt);
                // Decay by a factor never reaches zero by itself, so speeds below 1 unit per
                // second are cut off.
                if (std::fabs(*v[i]) < 1) *v[i] = 0;
                *p[i] += *v[i] * dt;
            } else {
                *v[i] = 0;
            }
        }
        c->anchoredPosition = pos;
        // Coasting may have carried the content past an end, so the bounds are measured again at
        // the new position.
        if (movementType == MovementType::Clamped && bounds(cr, vr)) {
            if (horizontal) c->anchoredPosition.x += axisOffset(cr.xMin(), cr.xMax(), vr.xMin(), vr.xMax(), true);
            if (vertical) c->anchoredPosition.y += axisOffset(cr.yMin(), cr.yMax(), vr.yMin(), vr.yMax(), false);
        }
    }
    // Samples how far the content really moved, rubber included, which needs a position from an
    // earlier frame and a non-zero dt to divide by.
    if (dragging_ && inertia && dt > 0 && havePrev_) {
        const Vec2 now = (c->anchoredPosition - prevContent_) * (1 / dt);
        // Moves about a sixth of the way to the newest sample at 60 frames a second, so a single
        // uneven frame does not decide the release speed. The cap stops long frames from
        // overshooting the sample.
        const float k = std::min(1.0f, dt * 10);
        velocity_ = velocity_ + (now - velocity_) * k;
    }
    prevContent_ = c->anchoredPosition;
    havePrev_ = true;

    const Vec2 n = normalizedPosition();
    // lastReported_ starts far outside the usual range, so the first frame normally reports even
    // if nothing has moved.
    if (!(n == lastReported_)) {
        lastReported_ = n;
        onValueChanged.invoke(n);
    }
}

}  // namespace engine
