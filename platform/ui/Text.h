#pragma once
// A text label laid out by the backend inside its rectangle.
#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 24;  // at scale 1; scaled with the rectangle's vertical scale
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    bool bold = false;

    Text() { raycastTarget = false; }

    void draw(DrawList& out, const UiDrawArgs& args) const override;
};

}  // namespace engine
