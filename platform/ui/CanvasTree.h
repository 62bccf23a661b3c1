#pragma once
// Walks a root canvas's active subtree in drawing order (parents first, then children in
// sibling order), with each object's frame, rectangle and the canvas groups' effect.
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {

struct CanvasNode {
    SceneObject* object = nullptr;
    Affine2 frame;  // own frame -> screen points
    Rect rect;      // own rect in that frame
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

namespace detail {
inline void applyGroups(CanvasNode& node) {
    for (const auto& c : node.object->components()) {
        auto* g = dynamic_cast<CanvasGroup*>(c.get());
        if (!g || !g->enabled()) continue;
        node.alpha *= g->alpha;
        node.interactable = node.interactable && g->interactable;
        node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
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
