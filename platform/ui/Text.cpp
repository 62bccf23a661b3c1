#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Text::draw(DrawList& out, const UiDrawArgs& args) const {
    if (text.empty()) return;
    const Color c = drawColor(args.alpha);
    if (c.a <= 0) return;
    const Rect& r = args.rect;
    const Vec2 p[4] = {toPixels(args, {r.xMin(), r.yMin()}), toPixels(args, {r.xMin(), r.yMax()}),
                       toPixels(args, {r.xMax(), r.yMax()}), toPixels(args, {r.xMax(), r.yMin()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    // The backend cannot cut text, so a label belongs to the mask it is centred in.
    if (args.clipped) {
        const Vec2 mid{(x0 + x1) * 0.5f, args.screenHeight - (y0 + y1) * 0.5f};
        if (!args.clip.contains(mid)) return;
    }
    DrawText t;
    t.text = text;
    t.fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * args.toScreen.scaleY())));
    t.color = c;
    t.x = x0;
    t.y = y0;
    t.width = x1 - x0;
    t.height = y1 - y0;
    t.align = align;
    t.valign = valign;
    t.bold = bold;
    out.commands.emplace_back(std::move(t));
}

}  // namespace engine
