/*
 * Looks up the button component on a scene object and returns null, with a log line, when the
 * object or its button is absent.
 */
#include "menus/ButtonLookup.h"

#include <string>

#include "platform/engine/Log.h"

namespace nebula {

engine::Ref<engine::Button> buttonOf(const engine::Ref<engine::SceneObject>& object, const char* what) {
    if (!object) {
        engine::logError(std::string(what) + " button is not assigned.");
        return nullptr;
    }
    auto* button = object->getComponent<engine::Button>();
    if (!button) engine::logError(std::string(what) + " object has no button.");
    return button;
}

}  // namespace nebula
