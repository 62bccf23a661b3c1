/*
 * Maps a pointer position to a value in a range, and that value to the anchors of a fill and a
 * knob. Input runs from setFromPointer through setNormalizedValue to setValue, which stores the
 * clamped value, redraws and then notifies. The visuals are worked out from value_ alone, so a
 * drag and a value set from code look the same.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"

namespace engine {

float Slider::clampValue(float v) const {
    // The bounds are sorted because std::clamp needs lo <= hi, while minValue may lie above
    // maxValue.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    const float nv = clampValue(v);
    // An unchanged value redraws but fires no event, so a drag that stays within one whole number
    // does not repeat it.
    if (nv == value_) {
        updateVisuals();
        return;
    }
    value_ = nv;
    updateVisuals();
    onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const {
    if (std::fabs(maxValue - minValue) < 1e-12f) return 0;
    // This also holds for a range that runs downwards: from 10 to 0, a value of 7.5 gives -2.5 /
    // -10 = 0.25.
    return clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float n) { setValue(lerp(minValue, maxValue, clamp01(n))); }

void Slider::updateVisuals() {
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float n = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin = {0, 0};
        f->anchorMax = {1, 1};
        float& lo = horizontal ? f->anchorMin.x : f->anchorMin.y;
        float& hi = horizontal ? f->anchorMax.x : f->anchorMax.y;
        // Only the edge at the value moves. At n = 0.3, left to right spans 0 to 0.3 and right to
        // left spans 0.7 to 1.
        if (reversed) lo = 1 - n; else hi = n;
    }
    if (RectTransform* h = handleRect.get()) {
        const float at = reversed ? 1 - n : n;
        if (horizontal) {
            h->anchorMin = {at, 0};
            h->anchorMax = {at, 1};
        } else {
            h->anchorMin = {0, at};
            h->anchorMax = {1, at};
        }
    }
}

void Slider::setFromPointer(Vec2 screenPoint) {
    // The area the knob travels: the knob's parent, else the fill's parent, else the slider.
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.get()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect.get()) area = f->parentRect();
    if (!area) area = getComponent<RectTransform>();
    if (!area) return;
    const Rect r = area->rect();
    const Vec2 p = area->screenToLocal(screenPoint);
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float len = horizontal ? r.width : r.height;
    if (len <= 0) return;
    float t = clamp01(horizontal ? (p.x - r.x) / len : (p.y - r.y) / len);
    if (reversed) t = 1 - t;
    setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    if (isInteractable()) setFromPointer(e.position);
}

void Slider::onDrag(const PointerEvent& e) {
    if (isInteractable()) setFromPointer(e.position);
}

// Brings the stored value into the configured range without firing an event.
void Slider::onEnable() { setValueWithoutNotify(value_); }

void Slider::onFrame() {
    Selectable::onFrame();
    updateVisuals();
}

}  // namespace engine
