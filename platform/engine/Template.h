#pragma once
// Object templates: a named recipe that builds an object tree, with the place it appears at.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Math.h"

namespace engine {

class SceneObject;

struct TemplateDef {
    std::string name;
    std::function<void(SceneObject& root)> build;
    Vec3 position{};
    float rotation = 0;  // degrees
};

// Empty when a scene leaves a template field unset; instantiating an empty one logs an error.
using Template = std::shared_ptr<const TemplateDef>;

inline Template makeTemplate(std::string name, std::function<void(SceneObject&)> build, Vec3 position = {},
                             float rotation = 0) {
    return std::make_shared<const TemplateDef>(TemplateDef{std::move(name), std::move(build), position, rotation});
}

}  // namespace engine
