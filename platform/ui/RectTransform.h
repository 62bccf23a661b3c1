#pragma once
// A rectangle placed relative to its parent rectangle (or, at the canvas, the screen):
// anchors are fractions of the parent, the pivot a fraction of itself, and the anchored
// position the pivot's offset from the anchors' reference point. The object's transform
// adds its local scale and rotation about the pivot; its local position is not used.
#include "platform/engine/Component.h"
#include "platform/render/Affine2.h"
#include "platform/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // Convenience for scene data: fill the parent with the given insets (left, bottom,
    // right, top) or sit at a fixed size on one anchor point.
    RectTransform& stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    RectTransform& place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f});

    // Size and placement in the object's own frame (origin at the pivot), as Unity's rect.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // Own frame -> screen points (origin bottom left, y up).
    Affine2 frameToScreen() const;
    // Corners in screen points: bottom left, top left, top right, bottom right.
    void screenCorners(Vec2 out[4]) const;
    // The bounding box of the corners in screen points.
    Rect screenRect() const;
    bool containsScreenPoint(Vec2 point) const;
    // Screen point -> own frame (origin at the pivot).
    Vec2 screenToLocal(Vec2 point) const;

    Canvas* canvas() const;  // the canvas this rectangle sits in (nullptr outside one)
    RectTransform* parentRect() const;

    // Where a child with these settings lands inside parentRect (the parent's own frame):
    // the child's rect in its own frame and its pivot's position in the parent frame.
    static void layout(const Rect& parentRect, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                       Vec2 sizeDelta, Rect& ownRect, Vec2& pivotInParent);
    // Frame and rect of any object: under a canvas, in it; outside one, on the screen.
    static void objectFrame(const SceneObject& object, Affine2& frame, Rect& rect);
    // Placement of an object inside a parent frame/rect, rectangle or not.
    static void childFrame(const SceneObject& child, const Affine2& parentFrame, const Rect& parentRect,
                           Affine2& frame, Rect& ownRect);
};

}  // namespace engine
