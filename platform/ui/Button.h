#pragma once
// A tappable element: a press and a release over the same button runs its click listeners.
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Event<> onClick;

    // Runs the listeners when the button is interactable (what a click does).
    void click();

    void onPointerClick(const PointerEvent&) override { click(); }
};

}  // namespace engine
