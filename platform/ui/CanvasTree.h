#pragma once
// Walks a root canvas's active subtree in drawing order (parents first, then children in
// sibling order), with each object's frame, rectangle and the canvas groups' effect.
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/ComponentKinds.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace engine {

struct CanvasNode {
    SceneObject* object = nullptr;
    Affine2 frame;  // own frame -> screen points
    Rect rect;      // own rect in that frame
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;  // a RectMask2D above (or here) limits drawing and hits to `clip`
    Rect clip;             // screen points
    const Graphic* graphic = nullptr;  // the object's first enabled graphic
    bool moreGraphics = false;         // it has more than one
};

namespace detail {
inline Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = a.xMin() > b.xMin() ? a.xMin() : b.xMin();
    const float y0 = a.yMin() > b.yMin() ? a.yMin() : b.yMin();
    const float x1 = a.xMax() < b.xMax() ? a.xMax() : b.xMax();
    const float y1 = a.yMax() < b.yMax() ? a.yMax() : b.yMax();
    return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
}

inline Rect screenBox(const Affine2& m, const Rect& r) {
    const Vec2 p[4] = {m.apply({r.xMin(), r.yMin()}), m.apply({r.xMin(), r.yMax()}), m.apply({r.xMax(), r.yMax()}),
                       m.apply({r.xMax(), r.yMin()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = q.x < x0 ? q.x : x0;
        x1 = q.x > x1 ? q.x : x1;
        y0 = q.y < y0 ? q.y : y0;
        y1 = q.y > y1 ? q.y : y1;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The masks and groups on the node's object, and its graphics, in one pass.
inline void applyGroups(CanvasNode& node) {
    for (const auto& c : node.object->components()) {
        const void* part = nullptr;
        const int kind = componentKind<RectMask2D, CanvasGroup, Graphic>(c.get(), part);
        if (kind < 0 || !c->enabled()) continue;
        if (kind == 0) {
            const Rect box = screenBox(node.frame, node.rect);
            node.clip = node.clipped ? intersect(node.clip, box) : box;
            node.clipped = true;
        } else if (kind == 1) {
            const auto* g = static_cast<const CanvasGroup*>(part);
            node.alpha *= g->alpha;
            node.interactable = node.interactable && g->interactable;
            node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
        } else if (node.graphic) {
            node.moreGraphics = true;
        } else {
            node.graphic = static_cast<const Graphic*>(part);
        }
    }
}

// visit(node) returns whether to go on into the node's children.
template <class Visit>
void walkNode(CanvasNode& node, Visit& visit) {
    applyGroups(node);
    if (!visit(static_cast<const CanvasNode&>(node))) return;
    for (Transform* t : node.object->transform().children()) {
        SceneObject& child = t->object();
        if (!child.activeSelf() || !child.alive()) continue;
        CanvasNode c;
        c.object = &child;
        c.alpha = node.alpha;
        c.interactable = node.interactable;
        c.blocksRaycasts = node.blocksRaycasts;
        c.clipped = node.clipped;
        c.clip = node.clip;
        RectTransform::childFrame(child, node.frame, node.rect, c.frame, c.rect);
        walkNode(c, visit);
    }
}
}  // namespace detail

template <class Visit>
void walkCanvas(Canvas& canvas, Visit&& visit) {
    CanvasNode root;
    root.object = &canvas.object();
    root.frame = canvas.frameToScreen();
    root.rect = canvas.rect();
    detail::walkNode(root, visit);
}

}  // namespace engine
