#include "platform/ui/Graphic.h"

#include <algorithm>

namespace engine {

void Graphic::pushQuad(DrawList& out, const UiDrawArgs& args, const DrawQuad& quad) {
    if (!args.clipped) {
        out.commands.emplace_back(quad);
        return;
    }
    // The mask in draw-list pixels.
    const float cx0 = args.clip.xMin(), cx1 = args.clip.xMax();
    const float cy0 = args.screenHeight - args.clip.yMax(), cy1 = args.screenHeight - args.clip.yMin();
    const Vec2* c = quad.corners;
    const bool axisAligned = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x;
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 0; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    if (x1 <= cx0 || x0 >= cx1 || y1 <= cy0 || y0 >= cy1) return;  // wholly outside
    if (!axisAligned || (x0 >= cx0 && x1 <= cx1 && y0 >= cy0 && y1 <= cy1)) {
        out.commands.emplace_back(quad);
        return;
    }
    // Cut each corner to the mask; uv follows in proportion along each side.
    DrawQuad q = quad;
    const float w = c[1].x - c[0].x, h = c[3].y - c[0].y;  // may be negative when mirrored
    for (int i = 0; i < 4; ++i) {
        const Vec2 p{std::clamp(c[i].x, cx0, cx1), std::clamp(c[i].y, cy0, cy1)};
        const float tx = w != 0 ? (p.x - c[0].x) / w : 0;
        const float ty = h != 0 ? (p.y - c[0].y) / h : 0;
        // Bilinear over the original uv corners (TL, TR, BR, BL).
        const Vec2 top = quad.uv[0] + (quad.uv[1] - quad.uv[0]) * tx;
        const Vec2 bottom = quad.uv[3] + (quad.uv[2] - quad.uv[3]) * tx;
        q.corners[i] = p;
        q.uv[i] = top + (bottom - top) * ty;
    }
    out.commands.emplace_back(q);
}

}  // namespace engine
