#pragma once
// What the UI input tells an element it hits: presses, drags, releases and clicks.
#include "platform/engine/Math.h"

namespace engine {

struct PointerEvent {
    int fingerId = 0;
    Vec2 position;       // screen points (origin bottom left)
    Vec2 pressPosition;
    Vec2 delta;          // since the last event of this finger
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // Which kinds of events the element takes; the input walks up from the hit graphic to
    // the first element that takes presses and the first that takes drags.
    virtual bool handlesPress() const { return false; }
    virtual bool handlesDrag() const { return false; }

    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    // A press that also ended over the same element.
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}
};

}  // namespace engine
