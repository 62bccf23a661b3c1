#pragma once
// Showing a scene object or setting a label that scene data may have left unassigned: one
// log line naming what is missing, and nothing else happens.
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"

namespace nebula {

inline void setActive(const engine::Ref<engine::SceneObject>& object, bool on, const char* what) {
    if (!object) {
        engine::logError(std::string(what) + " is not assigned.");
        return;
    }
    object->setActive(on);
}

inline void setText(const engine::Ref<engine::Text>& label, const std::string& text, const char* what) {
    if (!label) {
        engine::logError(std::string(what) + " is not assigned.");
        return;
    }
    label->text = text;
}

}  // namespace nebula
