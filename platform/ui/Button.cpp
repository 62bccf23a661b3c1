/*
 * Runs the click listeners unless the button is not interactable.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::click() {
    if (!isInteractable()) return;
    onClick.invoke();
}

}  // namespace engine
