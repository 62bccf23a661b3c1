#pragma once
// The few UI pieces the service stand-ins draw their panels with (a canvas kept across scene
// loads, solid panels, labels, buttons), placed in the logical screen's pixels.
#include <string>

#include "platform/engine/Math.h"

namespace engine {

class Button;
class Image;
class RectTransform;
class Runtime;
class SceneObject;
class Text;

class OverlayKit {
public:
    // A screen-overlay canvas at this sorting order, kept across scene loads.
    static SceneObject& canvas(Runtime& runtime, const std::string& name, int sortingOrder);
    // A solid block filling its parent with the given insets (left, bottom, right, top).
    static Image& fill(SceneObject& parent, const std::string& name, Color color, float left = 0, float bottom = 0,
                       float right = 0, float top = 0);
    // A solid block of a fixed size, its centre at `centre` from the parent's centre.
    static Image& block(SceneObject& parent, const std::string& name, Color color, Vec2 centre, Vec2 size);
    // A full-width strip along the parent's bottom edge.
    static Image& bottomStrip(SceneObject& parent, const std::string& name, Color color, float height);
    // A label filling its parent, or a block of it.
    static Text& label(SceneObject& parent, const std::string& name, const std::string& text, int fontSize,
                       Color color = Color::white());
    static Text& label(SceneObject& parent, const std::string& name, const std::string& text, int fontSize, Vec2 centre,
                       Vec2 size, Color color = Color::white());
    // A button with a "Label" child.
    static Button& button(SceneObject& parent, const std::string& name, const std::string& text, Vec2 centre, Vec2 size,
                          Color color);
};

}  // namespace engine
