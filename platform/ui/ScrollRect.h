#pragma once
// A vertical (optionally horizontal) scroll view: dragging moves the content rectangle
// inside the viewport; the normalised position runs 0 (bottom) .. 1 (top).
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Event.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component, public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: the scroll view's own rectangle
    bool vertical = true;
    bool horizontal = false;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;        // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    Event<Vec2> onValueChanged;      // the normalised position, when it changes

    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float value);
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float value);
    Vec2 normalizedPosition() const;
    Vec2 velocity() const { return velocity_; }
    void stopMovement() { velocity_ = {}; }
    // Moves the content the least that shows the screen rectangle (screen points) whole in the
    // view, never past the content's ends; one taller than the view is centred.
    void scrollIntoView(const Rect& screenRect);
    bool dragging() const { return dragging_; }

    bool handlesDrag() const override { return true; }
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;

    void onFrame() override;

private:
    RectTransform* view() const;
    // Content and view bounds in the content parent's frame.
    bool bounds(Rect& contentRect, Rect& viewRect) const;
    Vec2 overshoot(const Rect& contentRect, const Rect& viewRect, Vec2 delta) const;
    Vec2 screenToParent(Vec2 screenPoint) const;
    float rubber(float overStretch, float viewSize) const;

    Vec2 velocity_{};
    Vec2 lastReported_{-1000, -1000};
    Vec2 dragStartContent_{};
    Vec2 dragStartPointer_{};
    Vec2 prevContent_{};
    bool havePrev_ = false;
    bool dragging_ = false;
};

}  // namespace engine
