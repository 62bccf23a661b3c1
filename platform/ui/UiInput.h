#pragma once
// Turns the frame's touches into UI events: picks the topmost element under a touch
// (canvas order, then hierarchy order, later siblings on top), presses, drags, and clicks
// delivered after all hit testing, so a click handler may load a scene or destroy things.
// Runs once a frame as a runtime system; the first canvas installs it.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Runtime.h"

namespace engine {

class Component;
class SceneObject;
class Graphic;

class UiInput : public System {
public:
    explicit UiInput(Runtime& runtime) : runtime_(&runtime) {}
    ~UiInput() override;

    // The runtime's UI input, made and registered on first use.
    static UiInput& ensure(Runtime& runtime);

    void step(Runtime& runtime) override;

    // The topmost raycast-target graphic's object under the screen point, or nullptr.
    SceneObject* raycast(Vec2 screenPoint) const;
    bool isPointerOverUi(Vec2 screenPoint) const { return raycast(screenPoint) != nullptr; }
    // True while this finger's touch began over the UI (game controls should ignore it).
    bool isFingerOnUi(int fingerId) const;
    // The element a press on this object goes to: the first live, enabled one from the
    // object up to its root that takes presses (a button under its picture), or nullptr.
    static Component* pressHandlerOf(SceneObject* object);

    // Distance in screen points a touch must travel before it counts as a drag.
    float dragThreshold = 10;

private:
    struct Pointer {
        int fingerId;
        Vec2 pressPosition;
        Vec2 lastPosition;
        Ref<Component> press;  // the element that took the press
        Ref<Component> drag;   // the element that takes drags
        bool dragging = false;
        bool overUi = false;
    };
    Pointer* pointer(int fingerId);
    void began(int fingerId, Vec2 position);
    void moved(Pointer& p, Vec2 position);
    void ended(Pointer& p, Vec2 position, bool canceled);

    Runtime* runtime_;
    std::vector<Pointer> pointers_;
    std::vector<Ref<Component>> clicks_;
    std::vector<Vec2> clickPositions_;
};

}  // namespace engine
