/*
 * Lays out a picture grid from the top of the canvas downwards and a block of working UI samples
 * below it. showcaseNames decides which catalogue names appear, and their number sets how many
 * rows the grid has and so where the samples start. The helpers place objects by their centre,
 * counted from the parent's bottom left corner unless another anchor is given. The button and the
 * text field write to the log, so their events can be watched there.
 */
#include "scenes/showcase/ShowcaseScene.h"

#include <algorithm>
#include <memory>

#include "art/Catalogue.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "scenes/shared/GameAssets.h"

namespace nebula {

namespace {

using engine::Color;
using engine::Vec2;

// The grid fills the screen above the UI samples.
constexpr int kColumns = 9;
// One row holds the 38-point picture box, a 1-point gap, the 12-point name and 5 points of space
// before the next row.
constexpr float kCellHeight = 56;
constexpr float kPictureBox = 38;
constexpr float kLabelSize = 9;
// Upper edge of the first row, counted from the canvas bottom. The title, centred at 945 and 26
// high, ends at 932, just above it.
constexpr float kGridTop = 928;
constexpr int kNameLimit = 12;  // characters, as the profile's name

engine::SceneObject& uiObject(engine::Runtime& rt, const std::string& name, engine::SceneObject& parent,
                              Vec2 position, Vec2 size, Vec2 anchor = {0, 0}) {
    auto& o = rt.createObject(name, &parent);
    o.addComponent<engine::RectTransform>().place(anchor, position, size);
    return o;
}

// The text also goes into the object's name, so a label made with empty text needs a name of its
// own from the caller.
engine::Text& label(engine::Runtime& rt, engine::SceneObject& parent, const std::string& text, Vec2 position,
                    Vec2 size, int fontSize, engine::TextAlign align = engine::TextAlign::Center) {
    auto& o = uiObject(rt, "Label " + text, parent, position, size);
    auto& t = o.addComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.align = align;
    return t;
}

engine::SpritePtr spriteOf(engine::Runtime& rt, const std::string& name) { return GameAssets::of(rt).sprite(name); }

void addButton(engine::Runtime& rt, engine::SceneObject& canvas, const std::string& text, const std::string& sprite,
               Vec2 position) {
    auto& o = uiObject(rt, "Button " + text, canvas, position, {150, 50});
    auto& image = o.addComponent<engine::Image>();
    image.sprite = spriteOf(rt, sprite);
    auto& button = o.addComponent<engine::Button>();
    // The text is captured by value because the listener outlives this call and the string it was
    // passed.
    button.onClick.addListener([text] { engine::logInfo("Showcase button: " + text); });
    auto& caption = label(rt, o, text, {0, 0}, {150, 50}, 20);
    caption.bold = true;
    // label placed the caption around the button's bottom left corner; stretching replaces that,
    // so the caption covers the whole button and its text is centred on it.
    caption.object().getComponent<engine::RectTransform>()->stretch();
}

// Two inset areas lie on the bar, one holding the fill and one the handle, so each part has its
// own margins: 4 points all round for the fill, 12 at the left and right for the handle.
void addSlider(engine::Runtime& rt, engine::SceneObject& canvas, Vec2 position) {
    auto& o = uiObject(rt, "Slider", canvas, position, {300, 24});
    o.addComponent<engine::Image>().sprite = spriteOf(rt, "ui_slider_bar");

    auto& fillArea = uiObject(rt, "Fill Area", o, {0, 0}, {0, 0});
    fillArea.getComponent<engine::RectTransform>()->stretch(4, 4, 4, 4);
    auto& fill = uiObject(rt, "Fill", fillArea, {0, 0}, {0, 0});
    fill.getComponent<engine::RectTransform>()->sizeDelta = {0, 0};
    fill.addComponent<engine::Image>().color = Color{0.35f, 0.85f, 1.0f, 1};

    auto& handleArea = uiObject(rt, "Handle Area", o, {0, 0}, {0, 0});
    handleArea.getComponent<engine::RectTransform>()->stretch(12, 0, 12, 0);
    auto& handle = uiObject(rt, "Handle", handleArea, {0, 0}, {36, 12});
    handle.addComponent<engine::Image>().sprite = spriteOf(rt, "ui_slider_knob");

    // Added last, once both parts exist. Their rectangles are certain to be found, because
    // uiObject gives one to every object it makes.
    auto& slider = o.addComponent<engine::Slider>();
    slider.fillRect = fill.getComponent<engine::RectTransform>();
    slider.handleRect = handle.getComponent<engine::RectTransform>();
    // Sets the sample value without the change notification, as this is set-up and not a player's
    // move.
    slider.setValueWithoutNotify(0.6f);
}

// A name field as the profile will have it: a tap opens the keyboard.
void addTextField(engine::Runtime& rt, engine::SceneObject& canvas, Vec2 position) {
    auto& o = uiObject(rt, "NameField", canvas, position, {300, 32});
    auto& back = o.addComponent<engine::Image>();
    back.sprite = spriteOf(rt, "ui_panel");
    back.type = engine::ImageType::Sliced;
    back.border = engine::SliceBorder{14, 14, 14, 14};
    auto& text = label(rt, o, "", {0, 0}, {300, 32}, 17, engine::TextAlign::Left);
    // Both labels are made with empty text and would share the name "Label ", so each is renamed
    // to tell them apart.
    text.object().name = "Text";
    text.object().getComponent<engine::RectTransform>()->stretch(14, 2, 14, 2);
    auto& hint = label(rt, o, "", {0, 0}, {300, 32}, 17, engine::TextAlign::Left);
    hint.object().name = "Placeholder";
    hint.object().getComponent<engine::RectTransform>()->stretch(14, 2, 14, 2);
    hint.color = Color{1, 1, 1, 0.45f};
    auto& field = o.addComponent<engine::TextField>();
    field.characterLimit = kNameLimit;
    field.placeholder = "Your name";
    field.textComponent = &text;
    field.placeholderComponent = &hint;
    field.onSubmit.addListener([](const std::string& name) { engine::logInfo("Showcase name: " + name); });
}

}  // namespace

// Catalogue names without a sprite are dropped, which keeps the order of the rest and leaves no
// holes in the grid. The scene looks up and reads a sprite for every name returned here, so the
// filter must stay.
std::vector<std::string> showcaseNames(engine::Runtime& runtime) {
    const GameAssets& assets = GameAssets::of(runtime);
    std::vector<std::string> names;
    for (const auto& name : art::catalogue())
        if (assets.hasSprite(name)) names.push_back(name);
    return names;
}

void buildShowcaseScene(engine::Runtime& rt) {
    const std::vector<std::string> names = showcaseNames(rt);

    auto& camera = rt.createObject("Main Camera");
    camera.addComponent<engine::Camera>().background = Color{0.07f, 0.07f, 0.12f, 1};
    auto& canvas = rt.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::RectTransform>().stretch();

    auto& title = label(rt, canvas, "Nebula Drones: " + std::to_string(names.size()) + " generated pictures",
                        {270, 945}, {520, 26}, 18);
    title.bold = true;

    const float cellWidth = 540.0f / kColumns;
    // Gives the middle of a cell's top edge, from which picture and name hang down. Cells are 540
    // / 9 = 60 wide, so picture 10 is in column 1 of row 1, at x = 60 * 1.5 = 90 and y = 928 - 56
    // = 872.
    auto cellCentre = [&](std::size_t i) {
        const float col = static_cast<float>(i % kColumns), row = static_cast<float>(i / kColumns);
        return Vec2{cellWidth * (col + 0.5f), kGridTop - row * kCellHeight};
    };
    // Every picture first, then every name: the pictures share atlas pages and so go out
    // in a few draw calls instead of alternating with the text.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Vec2 at = cellCentre(i);
        engine::SpritePtr sprite = spriteOf(rt, names[i]);
        // Fit the picture in its box, keeping its shape.
        const float w = static_cast<float>(sprite->width), h = static_cast<float>(sprite->height);
        // The longer side becomes 38 and the other follows: 200 by 100 gives a scale of 0.19 and a
        // picture of 38 by 19. Smaller pictures are enlarged by the same rule.
        const float scale = kPictureBox / std::max(w, h);
        // Centred in the box, so a flat picture has equal space above and below it.
        auto& pic = uiObject(rt, names[i], canvas, {at.x, at.y - kPictureBox / 2}, {w * scale, h * scale});
        pic.addComponent<engine::Image>().sprite = sprite;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Vec2 at = cellCentre(i);
        // The centre is 45 below the cell's top, so the 12-point label covers 39 to 51, clear of
        // the picture box above and the next row below.
        auto& name = label(rt, canvas, names[i], {at.x, at.y - kPictureBox - 7}, {cellWidth - 2, 12},
                           static_cast<int>(kLabelSize));
        name.color = Color{0.85f, 0.9f, 1.0f, 1};
    }

    // Lower edge of the grid, with the row count rounded up so that a part-filled row counts in
    // full: 100 names give 108 / 9 = 12 rows and 928 - 672 = 256. Every sample below is placed
    // relative to this.
    const float samples = kGridTop - kCellHeight * static_cast<float>((names.size() + kColumns - 1) / kColumns);
    // The three buttons are 150 wide with their centres 175 apart, which leaves gaps of 25 and
    // margins of 20 at the screen's sides.
    addButton(rt, canvas, "Play", "ui_button_green", {95, samples - 35});
    addButton(rt, canvas, "Shop", "ui_button", {270, samples - 35});
    addButton(rt, canvas, "Quit", "ui_button_red", {445, samples - 35});

    label(rt, canvas, "Volume", {60, samples - 85}, {90, 24}, 16, engine::TextAlign::Left);
    addSlider(rt, canvas, {300, samples - 85});

    auto& barBack = uiObject(rt, "Bar Back", canvas, {300, samples - 125}, {300, 18});
    barBack.addComponent<engine::Image>().color = Color{0.2f, 0.2f, 0.3f, 1};
    // Same rectangle as the bar's back and made after it, so the filled part covers the back and
    // the rest of the back stays visible.
    auto& bar = uiObject(rt, "Bar", canvas, {300, samples - 125}, {300, 18});
    auto& fill = bar.addComponent<engine::Image>();
    fill.type = engine::ImageType::Filled;
    fill.color = Color{1.0f, 0.75f, 0.2f, 1};
    fill.setFillAmount(0.35f);
    label(rt, canvas, "Filled 35%", {60, samples - 125}, {90, 24}, 16, engine::TextAlign::Left);

    // The three labels share one rectangle from x = 20 to 520, so only their alignment keeps them
    // apart.
    label(rt, canvas, "Left", {270, samples - 152}, {500, 24}, 16, engine::TextAlign::Left);
    label(rt, canvas, "Centre", {270, samples - 152}, {500, 24}, 16, engine::TextAlign::Center).bold = true;
    label(rt, canvas, "Right", {270, samples - 152}, {500, 24}, 16, engine::TextAlign::Right).color =
        Color{1, 0.5f, 0.5f, 1};

    label(rt, canvas, "Name", {60, samples - 188}, {90, 24}, 16, engine::TextAlign::Left);
    addTextField(rt, canvas, {300, samples - 188});
}

}  // namespace nebula
