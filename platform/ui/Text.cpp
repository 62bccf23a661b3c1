/*
 * Turns a label into one text command in the draw list, with its corners mapped to pixels and its
 * font size scaled to match. Empty, fully transparent or masked-out labels add nothing.
 */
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
    const Rect box = boundsOf(p);
    // The backend cannot cut text, so a label belongs to the mask it is centred in.
    if (args.clipped) {
        // The clip counts y from the opposite edge, so the centre is flipped: y = 100 on a
        // 720-high screen is tested at 620.
        const Vec2 mid{box.center().x, args.screenHeight - box.center().y};
        if (!args.clip.contains(mid)) return;
    }
    DrawText t;
    t.text = text;
    t.fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * args.toScreen.scaleY())));
    t.color = c;
    t.x = box.x;
    t.y = box.y;
    t.width = box.width;
    t.height = box.height;
    t.align = align;
    t.valign = valign;
    t.bold = bold;
    out.commands.emplace_back(std::move(t));
}

}  // namespace engine
