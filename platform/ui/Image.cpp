/*
 * Turns an image's rectangle and sprite into textured quads for the draw list. draw() emits part
 * of the rectangle for Filled, up to nine pieces for Sliced with a border, and otherwise one quad.
 * These paths end in emitQuad, which goes from the object's y-up frame to y-down pixels and leaves
 * masking to Graphic::pushQuad. Position and uv are cut separately by matching amounts, so a
 * change to one needs its counterpart in the other.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
// uv rectangle in texture pixels: top-left (u0, v0), bottom-right (u1, v1).
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// Corners and uv both run top left, top right, bottom right, bottom left, the order pushQuad
// relies on when cutting to a mask. Empty or negative sizes are dropped, so callers may pass
// collapsed slices.
void emitQuad(DrawList& out, const UiDrawArgs& args, const Rect& r, const UvRect& uv, int texture, Color tint) {
    if (r.width <= 0 || r.height <= 0) return;
    DrawQuad q;
    q.texture = texture;
    q.tint = tint;
    q.corners[0] = Graphic::toPixels(args, {r.xMin(), r.yMax()});
    q.corners[1] = Graphic::toPixels(args, {r.xMax(), r.yMax()});
    q.corners[2] = Graphic::toPixels(args, {r.xMax(), r.yMin()});
    q.corners[3] = Graphic::toPixels(args, {r.xMin(), r.yMin()});
    q.uv[0] = {uv.u0, uv.v0};
    q.uv[1] = {uv.u1, uv.v0};
    q.uv[2] = {uv.u1, uv.v1};
    q.uv[3] = {uv.u0, uv.v1};
    Graphic::pushQuad(out, args, q);
}
}  // namespace

void Image::setNativeSize() {
    if (!sprite) return;
    auto* rt = getComponent<RectTransform>();
    if (!rt) return;
    const float k = sprite->pixelsPerUnit > 0 ? 100.0f / sprite->pixelsPerUnit : 1.0f;
    // A 64-pixel sprite at 200 pixels per unit gives k = 0.5 and a sizeDelta of 32. That is the
    // final size while the anchors coincide; otherwise layout adds it to the span between them.
    rt->sizeDelta = {static_cast<float>(sprite->width) * k, static_cast<float>(sprite->height) * k};
}

void Image::draw(DrawList& out, const UiDrawArgs& args) const {
    const Color tint = drawColor(args.alpha);
    if (tint.a <= 0) return;
    const int tex = sprite ? sprite->texture : -1;
    UvRect uv;
    if (sprite) {
        uv = {static_cast<float>(sprite->x), static_cast<float>(sprite->y), static_cast<float>(sprite->x + sprite->width),
              static_cast<float>(sprite->y + sprite->height)};
    }
    const Rect& r = args.rect;

    if (type == ImageType::Filled) {
        const float f = fillAmount_;
        if (f <= 0) return;
        Rect part = r;
        UvRect pu = uv;
        const bool far = fillOrigin == FillOrigin::Right;  // Right and Top share the value
        if (fillMethod == FillMethod::Horizontal) {
            part.width = r.width * f;
            if (far) part.x = r.xMax() - part.width;
            // The uv range shrinks by the same fraction, so the picture is revealed, not squeezed:
            // for u 10..50, width 200 and f = 0.25 from the right, the last 50 units show u
            // 40..50.
            const float du = (uv.u1 - uv.u0) * f;
            if (far) pu.u0 = uv.u1 - du; else pu.u1 = uv.u0 + du;
        } else {
            part.height = r.height * f;
            if (far) part.y = r.yMax() - part.height;
            // Texture rows run downward: the bottom of the picture is v1.
            const float dv = (uv.v1 - uv.v0) * f;
            if (far) pu.v1 = uv.v0 + dv; else pu.v0 = uv.v1 - dv;
        }
        emitQuad(out, args, part, pu, tex, tint);
        return;
    }

    if (type == ImageType::Sliced && sprite &&
        (border.left > 0 || border.right > 0 || border.top > 0 || border.bottom > 0)) {
        const float k = sprite->pixelsPerUnit > 0 ? 100.0f / sprite->pixelsPerUnit : 1.0f;
        // Scaled to rectangle units for the positions; the uv cuts below keep the unscaled border,
        // in texture pixels.
        float l = border.left * k, rgt = border.right * k, b = border.bottom * k, t = border.top * k;
        // Borders larger than the rectangle shrink together.
        if (l + rgt > r.width && l + rgt > 0) {
            // For l = 30, rgt = 10 and width 20, s = 0.5 leaves 15 and 5, with no middle column.
            const float s = r.width / (l + rgt);
            l *= s;
            rgt *= s;
        }
        if (b + t > r.height && b + t > 0) {
            const float s = r.height / (b + t);
            b *= s;
            t *= s;
        }
        const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rgt, r.xMax()};
        const float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
        const float us[4] = {uv.u0, uv.u0 + border.left, uv.u1 - border.right, uv.u1};
        const float vs[4] = {uv.v1, uv.v1 - border.bottom, uv.v0 + border.top, uv.v0};  // by ys
        for (int iy = 0; iy < 3; ++iy)
            for (int ix = 0; ix < 3; ++ix)
                emitQuad(out, args, Rect{xs[ix], ys[iy], xs[ix + 1] - xs[ix], ys[iy + 1] - ys[iy]},
                         UvRect{us[ix], vs[iy + 1], us[ix + 1], vs[iy]}, tex, tint);
        return;
    }

    emitQuad(out, args, r, uv, tex, tint);
}

}  // namespace engine
