/*
 * Does the whole-canvas work on premultiplied float pixels: filling, flipping, drawing another
 * canvas on top, slipping rims and halos underneath, and converting to 8-bit straight colour. Rims
 * and halos share one path: the current alpha is blurred into a mask, the mask is strengthened,
 * and a colour is placed below the existing pixels wherever they leave room. What has been drawn
 * by then decides their shape, so the order of calls shows in the result. Colour is divided by
 * alpha only on the way out, in toImage.
 */
#include "art/Canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// One box pass down every column at once: a running sum per column, so the inner loop
// runs along a row and vectorises. Outside the buffer counts as empty.
void boxColumns(const std::vector<float>& src, std::vector<float>& dst, int w, int h, int r) {
    const std::size_t uw = static_cast<std::size_t>(w);
    std::vector<float> sum(uw, 0.0f);
    // The divisor stays 2r + 1 at the borders too, so values fade there: with r = 1, a column of
    // ones gives 2/3 in its first row.
    const float inv = 1.0f / static_cast<float>(2 * r + 1);
    // Fills the window for row 0, which is rows 0 to r, since those above do not exist.
    for (int y = 0; y <= r && y < h; ++y)
        for (std::size_t x = 0; x < uw; ++x) sum[x] += src[static_cast<std::size_t>(y) * uw + x];
    for (int y = 0; y < h; ++y) {
        float* out = &dst[static_cast<std::size_t>(y) * uw];
        for (std::size_t x = 0; x < uw; ++x) out[x] = sum[x] * inv;
        // Moves the window down one row: y + r + 1 enters and y - r leaves. Row y - r is read
        // after output row y is written, so src and dst must be different buffers.
        if (y + r + 1 < h) {
            const float* add = &src[static_cast<std::size_t>(y + r + 1) * uw];
            for (std::size_t x = 0; x < uw; ++x) sum[x] += add[x];
        }
        if (y - r >= 0) {
            const float* sub = &src[static_cast<std::size_t>(y - r) * uw];
            for (std::size_t x = 0; x < uw; ++x) sum[x] -= sub[x];
        }
    }
}

// In 16 x 16 blocks, so both the reads and the writes stay in cache.
void transpose(const std::vector<float>& src, std::vector<float>& dst, int w, int h) {
    // The result is h wide and w tall, so (x, y) lands at x * h + y. It cannot work in place
    // either.
    constexpr int kBlock = 16;
    const std::size_t uw = static_cast<std::size_t>(w), uh = static_cast<std::size_t>(h);
    for (int by = 0; by < h; by += kBlock)
        for (int bx = 0; bx < w; bx += kBlock) {
            const int yEnd = std::min(h, by + kBlock), xEnd = std::min(w, bx + kBlock);
            for (int y = by; y < yEnd; ++y)
                for (int x = bx; x < xEnd; ++x)
                    dst[static_cast<std::size_t>(x) * uh + static_cast<std::size_t>(y)] = src[static_cast<std::size_t>(y) * uw + static_cast<std::size_t>(x)];
        }
}

// Adding a half rounds to the nearest step, so 0.5 becomes 128. The clamp comes first because
// additive blending can push colour above 1, and casting a float too large for a byte is
// undefined.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f); }

} // namespace

// Sizes below 1 become 1, so there is at least one pixel. The buffer is sized from the clamped
// members, which relies on width_ and height_ being declared before pixels_.
Canvas::Canvas(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

void Canvas::clear(Color c) {
    const Pixel p{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    std::fill(pixels_.begin(), pixels_.end(), p);
}

// Swaps rows in place from the outside in; with an odd height the middle row stays put.
void Canvas::flipVertical() {
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(pixels_.begin() + static_cast<std::ptrdiff_t>(index(0, y)),
                         pixels_.begin() + static_cast<std::ptrdiff_t>(index(0, y) + static_cast<std::size_t>(width_)),
                         pixels_.begin() + static_cast<std::ptrdiff_t>(index(0, height_ - 1 - y)));
}

// Opacity scales all four premultiplied channels alike. The source must be another canvas, since
// pixels are read while this one is being written.
void Canvas::draw(const Canvas& src, float x, float y, float scale, float opacity) {
    if (scale <= 0.0f) return;
    if (scale == 1.0f && x == std::floor(x) && y == std::floor(y)) {
        // Pixel-aligned copies need no filtering: plain source-over.
        const int ox = static_cast<int>(x), oy = static_cast<int>(y);
        // The loops cover only the overlap of the two canvases, so the offset may be negative or
        // past the edge.
        for (int py = std::max(0, oy); py < std::min(height_, oy + src.height()); ++py)
            for (int px = std::max(0, ox); px < std::min(width_, ox + src.width()); ++px) {
                const Pixel& s = src.at(px - ox, py - oy);
                if (s.a <= 0.0f) continue;
                Pixel& d = at(px, py);
                const float k = 1.0f - s.a * opacity;
                d = Pixel{s.r * opacity + d.r * k, s.g * opacity + d.g * k, s.b * opacity + d.b * k, s.a * opacity + d.a * k};
            }
        return;
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(y)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(x + static_cast<float>(src.width()) * scale)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(y + static_cast<float>(src.height()) * scale)));
    const float inv = 1.0f / scale;
    for (int py = y0; py < y1; ++py) {
        // Maps the centre of a target pixel into source space, where pixel centres are whole
        // numbers. At scale 2 and y = 0, row 0 maps to 0.5 * 0.5 - 0.5 = -0.25, so iy is -1 and fy
        // is 0.75.
        const float sy = (static_cast<float>(py) + 0.5f - y) * inv - 0.5f;
        const int iy = static_cast<int>(std::floor(sy));
        const float fy = sy - static_cast<float>(iy);
        for (int px = x0; px < x1; ++px) {
            const float sx = (static_cast<float>(px) + 0.5f - x) * inv - 0.5f;
            const int ix = static_cast<int>(std::floor(sx));
            const float fx = sx - static_cast<float>(ix);
            Pixel s;
            const float w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            const int xs[4] = {ix, ix + 1, ix, ix + 1};
            const int ys[4] = {iy, iy, iy + 1, iy + 1};
            for (int k = 0; k < 4; ++k) {
                // Neighbours outside the source count as clear and the weights are not evened out,
                // so the edges of a scaled picture fade softly.
                if (xs[k] < 0 || ys[k] < 0 || xs[k] >= src.width() || ys[k] >= src.height()) continue;
                const Pixel& q = src.at(xs[k], ys[k]);
                s.r += q.r * w[k];
                s.g += q.g * w[k];
                s.b += q.b * w[k];
                s.a += q.a * w[k];
            }
            if (s.a <= 0.0f) continue;
            Pixel& d = at(px, py);
            const float k = 1.0f - s.a * opacity;
            d.r = s.r * opacity + d.r * k;
            d.g = s.g * opacity + d.g * k;
            d.b = s.b * opacity + d.b * k;
            d.a = s.a * opacity + d.a * k;
        }
    }
}

std::vector<float> Canvas::blurredAlpha(int radius) const {
    const std::size_t n = pixels_.size();
    std::vector<float> a(n), tmp(n);
    for (std::size_t i = 0; i < n; ++i) a[i] = pixels_[i].a;
    if (radius <= 0) return a;
    // Two box passes each way make a soft tent, close enough to a gaussian for halos.
    // Rows are blurred as the columns of the transposed buffer.
    const int r = std::max(1, (radius * 2 + 2) / 3);
    // The two buffers swap roles on each pass, and width and height swap after the first
    // transpose. A radius of 8 gives r = 6, so two passes spread alpha up to 12 pixels each way.
    boxColumns(a, tmp, width_, height_, r);
    boxColumns(tmp, a, width_, height_, r);
    transpose(a, tmp, width_, height_);
    boxColumns(tmp, a, height_, width_, r);
    boxColumns(a, tmp, height_, width_, r);
    transpose(tmp, a, height_, width_);
    return a;
}

void Canvas::under(const std::vector<float>& mask, Color c) {
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const float m = mask[i] * c.a;
        if (m <= 0.0f) continue;
        Pixel& d = pixels_[i];
        const float k = (1.0f - d.a) * m;
        d.r += c.r * k;
        d.g += c.g * k;
        d.b += c.b * k;
        d.a += k;
    }
}

void Canvas::outline(float width, Color c) {
    std::vector<float> mask = blurredAlpha(std::max(1, static_cast<int>(std::lround(width * 2.0f))));
    // A blurred silhouette pushed up hard reads as a grown one.
    for (float& m : mask) m = clamp01(m * 3.0f);
    // Tripling makes the mask solid wherever the blur left a third or more. A straight edge blurs
    // to about a half, so the solid part reaches beyond it.
    under(mask, c);
}

// A strength above 1 widens the fully coloured part of the halo before the clamp, and a radius
// that rounds to 0 still blurs by 1.
void Canvas::glowBehind(float radius, Color c, float strength) {
    std::vector<float> mask = blurredAlpha(std::max(1, static_cast<int>(std::lround(radius))));
    for (float& m : mask) m = clamp01(m * strength);
    under(mask, c);
}

Picture Canvas::toPicture(float pixelsPerUnit) const {
    Picture p;
    p.image = toImage();
    p.pixelsPerUnit = pixelsPerUnit;
    return p;
}

Image Canvas::toImage() const {
    Image img(width_, height_);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Pixel& p = pixels_[i];
        if (p.a >= 1.0f) { // opaque: most of a sky, the insides of sprites
            img.pixels[i] = packRgba(Rgba8{toByte(p.r), toByte(p.g), toByte(p.b), 255});
            continue;
        }
        const float a = clamp01(p.a);
        // Turns premultiplied colour back to straight: red 0.25 at alpha 0.5 is stored as 0.5. The
        // tiny floor avoids dividing by zero on clear pixels.
        const float inv = 1.0f / std::max(a, 1e-6f);
        img.pixels[i] = packRgba(Rgba8{toByte(p.r * inv), toByte(p.g * inv), toByte(p.b * inv), toByte(a)});
    }
    return img;
}

} // namespace art
