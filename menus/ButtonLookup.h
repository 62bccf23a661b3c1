#pragma once
// Finds the button on a screen's button object, logging what the scene data left out.
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"

namespace nebula {

// `what` names the button in the log lines ("Home" gives "Home button is not assigned.").
engine::Ref<engine::Button> buttonOf(const engine::Ref<engine::SceneObject>& object, const char* what);

}  // namespace nebula
