/*
 * Builds interface objects in layers: node and fill make a placed rectangle, image and label put
 * one component on an existing object, and the larger builders combine these into buttons, text
 * fields and modal screens. Each builder returns a reference to the piece a caller is likely to
 * adjust next, so position, colour or listeners can be set afterwards. Nothing is remembered
 * between calls, and apart from rectOf and backAction, calling a builder twice adds a second
 * object or component.
 */
#include "scenes/shared/UiKit.h"

#include "platform/ui/BackAction.h"
#include "scenes/shared/GameAssets.h"

namespace nebula::ui {

namespace {
// Slice borders of the kit's pictures, in sprite pixels.
constexpr engine::SliceBorder kPanelBorder{30, 30, 30, 30};
constexpr engine::SliceBorder kButtonBorder{30, 24, 30, 24};

// Blue leaves the switch and shares the final return, so a value outside the enum also gets the
// plain button.
const char* buttonSprite(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Green:
            return "ui_button_green";
        case ButtonStyle::Red:
            return "ui_button_red";
        case ButtonStyle::Blue:
            break;
    }
    return "ui_button";
}
}  // namespace

// The position is that of the centre, not of an edge: anchored at kTop with position -42 and
// height 48, a rectangle covers 18 to 66 points below its parent's top.
engine::SceneObject& node(engine::Runtime& rt, const std::string& name, engine::SceneObject& parent,
                          engine::Vec2 anchorAt, engine::Vec2 position, engine::Vec2 size) {
    auto& o = rt.createObject(name, &parent);
    o.addComponent<engine::RectTransform>().place(anchorAt, position, size);
    return o;
}

// The order is left, bottom, right, top. A negative inset makes the rectangle reach beyond its
// parent on that side.
engine::SceneObject& fill(engine::Runtime& rt, const std::string& name, engine::SceneObject& parent, float left,
                          float bottom, float right, float top) {
    auto& o = rt.createObject(name, &parent);
    o.addComponent<engine::RectTransform>().stretch(left, bottom, right, top);
    return o;
}

// Reuses the rectangle the object already has, so its placement survives; one is added only where
// there is none.
engine::RectTransform& rectOf(engine::SceneObject& object) {
    if (auto* r = object.getComponent<engine::RectTransform>()) return *r;
    return object.addComponent<engine::RectTransform>();
}

engine::Image& image(engine::SceneObject& object, const std::string& sprite, engine::Color color) {
    auto& img = object.addComponent<engine::Image>();
    // An empty name skips the lookup and leaves the image without a sprite, to be drawn in its
    // colour alone.
    if (!sprite.empty()) img.sprite = GameAssets::of(object.runtime()).sprite(sprite);
    img.color = color;
    return img;
}

engine::Image& panel(engine::SceneObject& object, engine::Color tint) {
    auto& img = image(object, "ui_panel", tint);
    img.type = engine::ImageType::Sliced;
    img.border = kPanelBorder;
    return img;
}

engine::Text& label(engine::SceneObject& object, const std::string& text, int fontSize, engine::Color color,
                    engine::TextAlign align, bool bold) {
    auto& t = object.addComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.align = align;
    t.bold = bold;
    return t;
}

engine::Text& labelNode(engine::Runtime& rt, const std::string& name, engine::SceneObject& parent,
                        engine::Vec2 anchorAt, engine::Vec2 position, engine::Vec2 size, const std::string& text,
                        int fontSize, engine::Color color, engine::TextAlign align, bool bold) {
    return label(node(rt, name, parent, anchorAt, position, size), text, fontSize, color, align, bold);
}

engine::Button& button(engine::Runtime& rt, const std::string& name, engine::SceneObject& parent,
                       engine::Vec2 anchorAt, engine::Vec2 position, engine::Vec2 size, const std::string& caption,
                       ButtonStyle style, int fontSize) {
    auto& o = node(rt, name, parent, anchorAt, position, size);
    auto& img = image(o, buttonSprite(style));
    img.type = engine::ImageType::Sliced;
    img.border = kButtonBorder;
    auto& b = o.addComponent<engine::Button>();
    // The first child made under the button, which keeps the caption at child 0. The insets are 4
    // below and 8 above, so the caption's centre lies 2 points under the button's.
    auto& text = fill(rt, "Caption", o, 8, 4, 8, 8);
    label(text, caption, fontSize, colors::kText, engine::TextAlign::Center, true);
    return b;
}

engine::Button& backAction(engine::Button& button) {
    // The check makes a repeated call harmless: the button keeps a single BackAction.
    if (!button.getComponent<engine::BackAction>()) button.object().addComponent<engine::BackAction>();
    return button;
}

engine::TextField& textField(engine::Runtime& rt, const std::string& name, engine::SceneObject& parent,
                             engine::Vec2 anchorAt, engine::Vec2 position, engine::Vec2 size,
                             const std::string& placeholder, int characterLimit, int fontSize) {
    auto& o = node(rt, name, parent, anchorAt, position, size);
    panel(o, engine::Color{0.75f, 0.9f, 1, 1});
    // Text and placeholder have equal insets, so they start at the same spot. Both labels begin
    // empty; the hint's words are handed to the field below.
    auto& text = label(fill(rt, "Text", o, 16, 4, 16, 4), "", fontSize, colors::kText, engine::TextAlign::Left, true);
    auto& hint = label(fill(rt, "Placeholder", o, 16, 4, 16, 4), "", fontSize, colors::kDim, engine::TextAlign::Left);
    auto& field = o.addComponent<engine::TextField>();
    field.characterLimit = characterLimit;
    field.placeholder = placeholder;
    field.textComponent = &text;
    field.placeholderComponent = &hint;
    return field;
}

engine::SceneObject& modal(engine::Runtime& rt, const std::string& name, engine::SceneObject& canvas,
                           engine::Vec2 panelSize, const std::string& title, engine::Color titleColor) {
    auto& shade = fill(rt, name, canvas);
    image(shade, "", colors::kShade);  // also swallows touches meant for the game below
    auto& box = node(rt, "Panel", shade, anchor::kCenter, {0, 0}, panelSize);
    panel(box);
    // An empty title makes no label at all. Otherwise it is 40 points narrower than the panel, 20
    // on each side.
    if (!title.empty())
        labelNode(rt, "Title", box, anchor::kTop, {0, -42}, {panelSize.x - 40, 48}, title, 34, titleColor,
                  engine::TextAlign::Center, true);
    return box;
}

}  // namespace nebula::ui
