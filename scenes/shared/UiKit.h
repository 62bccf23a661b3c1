#pragma once
// Small builders for screens made in code: placed rectangles, kit images, labels and
// buttons in the look of the generated interface kit (540x960 logical points).
#include <functional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"

namespace nebula::ui {

// The kit's colours, so every screen agrees.
namespace colors {
inline constexpr engine::Color kText{0.93f, 0.96f, 1.0f, 1};
inline constexpr engine::Color kDim{0.62f, 0.70f, 0.85f, 1};
inline constexpr engine::Color kAccent{0.40f, 0.86f, 1.0f, 1};
inline constexpr engine::Color kGold{1.0f, 0.82f, 0.30f, 1};
inline constexpr engine::Color kDanger{1.0f, 0.42f, 0.42f, 1};
inline constexpr engine::Color kGood{0.50f, 1.0f, 0.55f, 1};
inline constexpr engine::Color kShade{0.0f, 0.0f, 0.05f, 0.72f};  // dims the game behind a panel
inline constexpr engine::Color kBar{0.02f, 0.03f, 0.10f, 0.62f};   // HUD strips
}  // namespace colors

// Button looks of the kit.
enum class ButtonStyle { Blue, Green, Red };

// Anchors by name: fractions of the parent rectangle.
namespace anchor {
inline constexpr engine::Vec2 kCenter{0.5f, 0.5f};
inline constexpr engine::Vec2 kTop{0.5f, 1.0f};
inline constexpr engine::Vec2 kBottom{0.5f, 0.0f};
inline constexpr engine::Vec2 kTopLeft{0.0f, 1.0f};
inline constexpr engine::Vec2 kTopRight{1.0f, 1.0f};
inline constexpr engine::Vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr engine::Vec2 kBottomRight{1.0f, 0.0f};
}  // namespace anchor

// A rectangle of the given size whose centre sits `position` away from the anchor point.
engine::SceneObject& node(engine::Runtime& rt, const std::string& name, engine::SceneObject& parent,
                          engine::Vec2 anchorAt, engine::Vec2 position, engine::Vec2 size);
// A rectangle filling its parent, less the insets.
engine::SceneObject& fill(engine::Runtime& rt, const std::string& name, engine::SceneObject& parent,
                          float left = 0, float bottom = 0, float right = 0, float top = 0);
engine::RectTransform& rectOf(engine::SceneObject& object);

// A kit picture by name ("" for a solid block of colour).
engine::Image& image(engine::SceneObject& object, const std::string& sprite, engine::Color color = engine::Color::white());
// The kit's nine-sliced panel.
engine::Image& panel(engine::SceneObject& object, engine::Color tint = engine::Color::white());

engine::Text& label(engine::SceneObject& object, const std::string& text, int fontSize,
                    engine::Color color = colors::kText, engine::TextAlign align = engine::TextAlign::Center,
                    bool bold = false);
// A label on its own child rectangle.
engine::Text& labelNode(engine::Runtime& rt, const std::string& name, engine::SceneObject& parent,
                        engine::Vec2 anchorAt, engine::Vec2 position, engine::Vec2 size, const std::string& text,
                        int fontSize, engine::Color color = colors::kText,
                        engine::TextAlign align = engine::TextAlign::Center, bool bold = false);

// A kit button with a caption; the caption is the button object's child 0.
engine::Button& button(engine::Runtime& rt, const std::string& name, engine::SceneObject& parent,
                       engine::Vec2 anchorAt, engine::Vec2 position, engine::Vec2 size, const std::string& caption,
                       ButtonStyle style = ButtonStyle::Blue, int fontSize = 24);

// Makes the button its screen's way back: Escape, a phone's Back and a pad's B press it while
// it is on the topmost screen. Every panel's close or back button carries one.
engine::Button& backAction(engine::Button& button);

// A one-line text entry in the kit's panel look: the text and a dimmer placeholder on
// children "Text" and "Placeholder"; a limit in characters (0: none).
engine::TextField& textField(engine::Runtime& rt, const std::string& name, engine::SceneObject& parent,
                             engine::Vec2 anchorAt, engine::Vec2 position, engine::Vec2 size,
                             const std::string& placeholder, int characterLimit, int fontSize = 22);

// The full-screen shade and a centred panel on it: the usual modal screen. Returns the
// panel's rectangle object; the shade (the screen's root) is its parent.
engine::SceneObject& modal(engine::Runtime& rt, const std::string& name, engine::SceneObject& canvas,
                           engine::Vec2 panelSize, const std::string& title, engine::Color titleColor = colors::kGold);

}  // namespace nebula::ui
