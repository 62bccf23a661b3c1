/*
 * Builds the plain pieces that overlays are made of. Each piece is a new child object with a
 * RectTransform that fixes its place, plus an Image or Text for what it shows. Callers start with
 * canvas and pass its object, or that of a piece already made, as the parent. The references
 * returned point to components owned by the scene, so callers keep them only as long as those
 * objects exist.
 */
#include "platform/services/OverlayKit.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

// The object is created under its parent straight away, so the order of calls is the order of
// siblings, and later ones draw on top.
RectTransform& child(SceneObject& parent, const std::string& name) {
    SceneObject& o = parent.runtime().createObject(name, &parent);
    return o.addComponent<RectTransform>();
}

}  // namespace

SceneObject& OverlayKit::canvas(Runtime& runtime, const std::string& name, int sortingOrder) {
    SceneObject& root = runtime.createObject(name);
    root.addComponent<Canvas>().sortingOrder = sortingOrder;
    root.addComponent<RectTransform>().stretch();
    // Marks the root, so the overlay stays when the game changes scenes.
    runtime.keepAcrossLoads(root);
    return root;
}

Image& OverlayKit::fill(SceneObject& parent, const std::string& name, Color color, float left, float bottom,
                        float right, float top) {
    RectTransform& r = child(parent, name);
    // The four numbers are distances from the parent's edges; with all of them at 0 the image
    // covers the parent.
    r.stretch(left, bottom, right, top);
    Image& image = r.object().addComponent<Image>();
    image.color = color;
    return image;
}

Image& OverlayKit::block(SceneObject& parent, const std::string& name, Color color, Vec2 centre, Vec2 size) {
    RectTransform& r = child(parent, name);
    // Anchored to the parent's middle, so a centre of {0, 40} lies 40 units above it whatever the
    // parent's size.
    r.place({0.5f, 0.5f}, centre, size);
    Image& image = r.object().addComponent<Image>();
    image.color = color;
    return image;
}

Image& OverlayKit::bottomStrip(SceneObject& parent, const std::string& name, Color color, float height) {
    RectTransform& r = child(parent, name);
    // The anchors span the parent's full width at its lower edge, so a width delta of 0 means
    // exactly as wide as the parent. With the pivot at the bottom, a height of 84 reaches from 0
    // up to 84.
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 0};
    r.pivot = {0.5f, 0};
    r.anchoredPosition = {0, 0};
    r.sizeDelta = {0, height};
    Image& image = r.object().addComponent<Image>();
    image.color = color;
    return image;
}

Text& OverlayKit::label(SceneObject& parent, const std::string& name, const std::string& text, int fontSize,
                        Color color) {
    RectTransform& r = child(parent, name);
    // Takes up the whole parent, which suits captions on strips and buttons; the other overload
    // places text in a box of its own.
    r.stretch();
    Text& t = r.object().addComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

Text& OverlayKit::label(SceneObject& parent, const std::string& name, const std::string& text, int fontSize,
                        Vec2 centre, Vec2 size, Color color) {
    RectTransform& r = child(parent, name);
    r.place({0.5f, 0.5f}, centre, size);
    Text& t = r.object().addComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

Button& OverlayKit::button(SceneObject& parent, const std::string& name, const std::string& text, Vec2 centre,
                           Vec2 size, Color color) {
    // The Button sits on the same object as its coloured face, so switching that object off hides
    // both along with the label.
    Image& face = block(parent, name, color, centre, size);
    Button& b = face.object().addComponent<Button>();
    Text& t = label(face.object(), "Label", text, 28);
    t.bold = true;
    return b;
}

}  // namespace engine
