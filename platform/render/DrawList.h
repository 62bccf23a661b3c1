#pragma once
// What one frame draws, in order, in logical screen pixels with the origin at the TOP left
// (y down). Built by the scene renderer; executed by a backend.
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

// A textured (or, with texture -1, solid) quad. Corners go top-left, top-right,
// bottom-right, bottom-left of the picture; uv in texture pixels for the same corners.
struct DrawQuad {
    int texture = -1;
    Vec2 corners[4];
    Vec2 uv[4];
    Color tint = Color::white();
    bool additive = false;  // glows and sparks
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct DrawText {
    std::string text;
    int fontSize = 24;
    Color color = Color::white();
    float x = 0, y = 0, width = 0, height = 0;  // the box the text is laid out in
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    bool bold = false;
};

using DrawCommand = std::variant<DrawQuad, DrawText>;

struct DrawList {
    Color clearColor{0, 0, 0, 1};
    std::vector<DrawCommand> commands;
    void clear() { commands.clear(); }
};

}  // namespace engine
