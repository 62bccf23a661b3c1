/*
 * Turns touches into press, drag and click calls on UI elements. A new touch is raycast to the
 * topmost graphic and bound to the nearest press and drag handlers at or above it; its later moves
 * and release go to those handlers, wherever the finger is by then. Ended pointers are marked with
 * fingerId -1 and erased by step once its walk is over. Clicks are queued along the way and sent
 * at the end of the step.
 */
#include "platform/ui/UiInput.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasTree.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace engine {

namespace {
struct UiInputSlot {
    std::unique_ptr<UiInput> input;
};

PointerHandler* handlerOf(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

// The first live, enabled element from the object up to its root that takes presses (or drags).
Component* findHandler(SceneObject* hit, bool press) {
    // Searching outward lets a press on a label inside a button reach the button. Press and drag
    // are looked up separately, so they may end at different elements, such as a button and the
    // scroll view around it.
    for (SceneObject* o = hit; o; o = o->parent())
        for (const auto& c : o->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (!h || !c->isActiveAndEnabled()) continue;
            if (press ? h->handlesPress() : h->handlesDrag()) return c.get();
        }
    return nullptr;
}
}  // namespace

UiInput::~UiInput() {
    if (runtime_) runtime_->removeSystem(this);
}

UiInput& UiInput::ensure(Runtime& runtime) {
    auto* slot = runtime.service<UiInputSlot>();
    if (!slot) slot = &runtime.setService(std::make_shared<UiInputSlot>());
    if (!slot->input) {
        slot->input = std::make_unique<UiInput>(runtime);
        // The runtime is handed a bare pointer while the slot owns the object, so the destructor
        // has to unregister it.
        runtime.addSystem(slot->input.get());
    }
    return *slot->input;
}

SceneObject* UiInput::raycast(Vec2 point) const {
    std::vector<Canvas*> canvases;
    for (Canvas* c : runtime_->findComponents<Canvas>())
        if (c->enabled() && c->isRootCanvas()) canvases.push_back(c);
    // Overlays above world canvases; then higher order, then the newer canvas, on top.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        const bool ao = a->renderMode == RenderMode::ScreenSpaceOverlay;
        const bool bo = b->renderMode == RenderMode::ScreenSpaceOverlay;
        if (ao != bo) return ao;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
        return a->sequence() > b->sequence();
    });
    for (Canvas* canvas : canvases) {
        SceneObject* top = nullptr;
        walkCanvas(*canvas, [&](const CanvasNode& n) {
            if (!n.blocksRaycasts) return true;  // a child group cannot turn it back on
            if (n.clipped && !n.clip.contains(point)) return true;
            for (const auto& c : n.object->components()) {
                auto* g = detail::componentCast<Graphic>(c.get());
                if (!g || !g->enabled() || !g->raycastTarget) continue;
                // The inverse frame brings the point into the node's own space, where the
                // rectangle can be tested without its transform.
                if (n.rect.contains(n.frame.inverse().apply(point))) top = n.object;  // later draws on top
                // One enabled raycast target settles the object: the test uses the node's
                // rectangle, so a second graphic would give the same answer.
                break;
            }
            return true;
        });
        // A canvas without a hit lets the point fall through to the next one in the order.
        if (top) return top;
    }
    return nullptr;
}

UiInput::Pointer* UiInput::pointer(int fingerId) {
    for (auto& p : pointers_)
        if (p.fingerId == fingerId) return &p;
    return nullptr;
}

Component* UiInput::pressHandlerOf(SceneObject* object) { return findHandler(object, true); }

bool UiInput::isFingerOnUi(int fingerId) const {
    // Tells where the finger went down, not where it is now: overUi is set once in began and kept
    // while the finger moves.
    for (const auto& p : pointers_)
        if (p.fingerId == fingerId) return p.overUi;
    return false;
}

void UiInput::began(int fingerId, Vec2 position) {
    // An id that begins again while still held closes its old pointer as canceled, so an id has
    // one live pointer and the old press gives no click.
    if (Pointer* old = pointer(fingerId)) ended(*old, position, true);
    Pointer p{fingerId, position, position, {}, {}, false, false};
    SceneObject* hit = raycast(position);
    p.overUi = hit != nullptr;
    p.press = findHandler(hit, true);
    p.drag = findHandler(hit, false);
    // Stored before the handler is called, so isFingerOnUi already answers for this finger inside
    // onPointerDown.
    pointers_.push_back(p);
    if (PointerHandler* h = handlerOf(p.press.get())) h->onPointerDown(PointerEvent{fingerId, position, position, {}});
}

void UiInput::moved(Pointer& p, Vec2 position) {
    const Vec2 delta = position - p.lastPosition;
    p.lastPosition = position;
    const PointerEvent e{p.fingerId, position, p.pressPosition, delta};
    Component* drag = p.drag.get();
    if (!drag) return;
    if (!p.dragging) {
        // A slider drags at once; a scroll view under a button waits for a real drag.
        const bool same = p.press.refersTo(drag);
        const bool far = (position - p.pressPosition).length() >= dragThreshold;
        // The distance is measured from the press point, not per step, so slow drags add up: with
        // a threshold of 10, two moves of 6 along a line start the drag at 12.
        if (!(same ? delta.lengthSquared() > 0 : far)) return;
        p.dragging = true;
        // The drag takes the touch over: the pressed element gets its pointer up and is forgotten,
        // so lifting the finger later does not click it.
        if (!same) {
            if (PointerHandler* h = handlerOf(p.press.get())) h->onPointerUp(e);
            p.press.reset();
        }
        handlerOf(drag)->onBeginDrag(e);
    }
    // The reference is read anew, since onBeginDrag may have destroyed the element.
    if (delta.lengthSquared() > 0)
        if (PointerHandler* h = handlerOf(p.drag.get())) h->onDrag(e);
}

void UiInput::ended(Pointer& p, Vec2 position, bool canceled) {
    // A jump reported only with the release still goes through moved, so it can start a drag and
    // thereby drop the press before the click test.
    if (!(position == p.lastPosition)) moved(p, position);
    const PointerEvent e{p.fingerId, position, p.pressPosition, {}};
    if (p.dragging)
        if (PointerHandler* h = handlerOf(p.drag.get())) h->onEndDrag(e);
    if (Component* press = p.press.get()) {
        handlerOf(press)->onPointerUp(e);
        // A click needs the release to find the same press handler again; a finger that slid off a
        // button before lifting gives a pointer up only.
        if (!canceled && findHandler(raycast(position), true) == press) {
            clicks_.push_back(p.press);
            clickPositions_.push_back(position);
        }
    }
    p.press.reset();
    p.drag.reset();
    // Only a mark: erasing here would shift pointers_ while step may be walking it.
    p.fingerId = -1;
}

void UiInput::step(Runtime& runtime) {
    auto* input = runtime.service<Input>();
    if (!input) {
        // With no input service the pointers are dropped without any call to their handlers.
        pointers_.clear();
        return;
    }
    const auto& touches = input->touches();
    for (std::size_t i = 0; i < touches.size(); ++i) {
        const Touch t = touches[i];
        Pointer* p = pointer(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began: began(t.fingerId, t.position); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A touch whose beginning was not seen has no pointer and is ignored.
                if (p) moved(*p, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (p) ended(*p, t.position, t.phase == TouchPhase::Canceled);
                break;
        }
    }
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.fingerId < 0; }),
                    pointers_.end());
    // Fingers the input no longer reports (a lost window, a cancel-all) let go quietly.
    for (auto& p : pointers_) {
        const bool present = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == p.fingerId; });
        // Ends as canceled at its last known place: a running drag and a held press are closed,
        // but no click follows.
        if (!present) ended(p, p.lastPosition, true);
    }
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.fingerId < 0; }),
                    pointers_.end());

    // Clicks go out last: a handler may load a scene or destroy the very button it sits on.
    std::vector<Ref<Component>> clicks;
    std::vector<Vec2> positions;
    // The queues are emptied into locals before a handler runs, so the loop below walks lists that
    // no handler can change.
    clicks.swap(clicks_);
    positions.swap(clickPositions_);
    for (std::size_t i = 0; i < clicks.size(); ++i) {
        Component* c = clicks[i].get();
        // Checked at each click's own turn, because an earlier handler may have destroyed or
        // disabled this element or asked for its destruction.
        if (!c || !c->isActiveAndEnabled() || c->object().destroyRequested()) continue;
        if (PointerHandler* h = handlerOf(c)) h->onPointerClick(PointerEvent{0, positions[i], positions[i], {}});
    }
}

}  // namespace engine
