#pragma once
// Reads the screen's UI as a player sees it: every active element with its path, kind, text,
// place and whether it takes touches, and the element a --tap names, with the reason when a
// finger could not press it.
//
// A path runs from the element's canvas: the names of the objects below the canvas object
// joined by "/" ("PausePanel/Panel/Resume"). Among siblings that share a name each one is
// "Name[k]", k counted from 0 in sibling order, so every element has a path of its own.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/Rect.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace nebula {

// One element on the screen.
struct UiElement {
    engine::SceneObject* object = nullptr;
    std::string path;
    std::string kind;            // "text field", "slider", "button", "scroll view", "text" or "image"
    std::string text;            // a label's text, a button's caption, a field's content
    engine::Rect rect;           // screen points, origin bottom left, y up
    float alpha = 1;             // canvas groups and its own colour
    bool clipped = false;        // its centre lies outside the mask of a scroll view above it
    bool interactable = false;   // takes touches now (its own flag and every canvas group)
    bool blocksRaycasts = true;  // false: a canvas group lets touches through to what is below
};

class UiInspector {
public:
    explicit UiInspector(engine::Runtime& runtime) : runtime_(runtime) {}

    // Every active element, in drawing order: the bottom canvas first, parents before children.
    std::vector<UiElement> elements() const;

    // The element TARGET (a path or a name unique among the active elements) names, when a
    // finger on its centre would press it; otherwise nothing and why: missing, ambiguous,
    // hidden (inactive, alpha 0, clipped), not interactable, or covered by another element.
    struct TapTarget {
        std::optional<UiElement> element;
        std::string problem;
    };
    TapTarget findTapTarget(const std::string& target) const;
    // Why a finger on the element's centre would not press it; empty when it would.
    std::string problemWith(const UiElement& element) const;

    // The object's path from its canvas (empty outside a canvas).
    static std::string pathOf(const engine::SceneObject& object);
    static engine::Vec2 centre(const UiElement& element) { return element.rect.center(); }

private:
    engine::Runtime& runtime_;
};

}  // namespace nebula
