#include "art/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace art {

namespace {

struct Box {
    float x0, y0, x1, y1;
};

Box boundsOf(const Polygon& poly, float grow) {
    Box b{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
          std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Vec2& p : poly) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return Box{b.x0 - grow, b.y0 - grow, b.x1 + grow, b.y1 + grow};
}

// The one raster loop: coverage from a signed distance, 1 px wide antialiased edge.
template <class Distance>
void paintShape(Canvas& c, Box box, const Paint& paint, Blend mode, Distance dist) {
    const int x0 = std::max(0, static_cast<int>(std::floor(box.x0 - 1.0f)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.y0 - 1.0f)));
    const int x1 = std::min(c.width(), static_cast<int>(std::ceil(box.x1 + 1.0f)));
    const int y1 = std::min(c.height(), static_cast<int>(std::ceil(box.y1 + 1.0f)));
    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        for (int x = x0; x < x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float d = dist(px, py);
            const float cov = clamp01(0.5f - d);
            if (cov <= 0.0f) continue;
            c.blend(x, y, paint.at(px, py, -d), cov, mode);
        }
    }
}

float ellipseDistance(float px, float py, float rx, float ry) {
    // First-order distance: the implicit function divided by its gradient length.
    const float qx = px / rx;
    const float qy = py / ry;
    const float k0 = std::sqrt(qx * qx + qy * qy);
    if (k0 < 1e-6f) return -std::min(rx, ry);
    const float gx = px / (rx * rx);
    const float gy = py / (ry * ry);
    const float k1 = std::sqrt(gx * gx + gy * gy);
    return k0 * (k0 - 1.0f) / k1;
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    const float len2 = dot(ba, ba);
    const float h = len2 > 0.0f ? clamp01(dot(pa, ba) / len2) : 0.0f;
    return length(pa - ba * h);
}

} // namespace

float polygonDistance(const Polygon& poly, Vec2 p) {
    const std::size_t n = poly.size();
    if (n < 2) return std::numeric_limits<float>::max();
    float best = dot(p - poly[0], p - poly[0]);
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vec2 e = poly[j] - poly[i];
        const Vec2 w = p - poly[i];
        const float len2 = dot(e, e);
        const float h = len2 > 0.0f ? clamp01(dot(w, e) / len2) : 0.0f;
        const Vec2 b = w - e * h;
        best = std::min(best, dot(b, b));
        // Even-odd crossing test along +x.
        const bool c1 = p.y >= poly[i].y;
        const bool c2 = p.y < poly[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
    }
    const float d = std::sqrt(best);
    return inside ? -d : d;
}

void fillCircle(Canvas& c, Vec2 centre, float radius, const Paint& paint, Blend mode) {
    paintShape(c, Box{centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius}, paint, mode,
               [&](float x, float y) { return std::sqrt((x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y)) - radius; });
}

void fillEllipse(Canvas& c, Vec2 centre, float rx, float ry, const Paint& paint, Blend mode) {
    if (rx <= 0.0f || ry <= 0.0f) return;
    paintShape(c, Box{centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry}, paint, mode,
               [&](float x, float y) { return ellipseDistance(x - centre.x, y - centre.y, rx, ry); });
}

void fillRing(Canvas& c, Vec2 centre, float radius, float width, const Paint& paint, Blend mode) {
    const float half = width * 0.5f;
    const float outer = radius + half;
    paintShape(c, Box{centre.x - outer, centre.y - outer, centre.x + outer, centre.y + outer}, paint, mode,
               [&](float x, float y) {
                   const float r = std::sqrt((x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y));
                   return std::fabs(r - radius) - half;
               });
}

void fillEllipseRing(Canvas& c, Vec2 centre, float rx, float ry, float width, const Paint& paint, Blend mode) {
    if (rx <= 0.0f || ry <= 0.0f) return;
    const float half = width * 0.5f;
    paintShape(c, Box{centre.x - rx - half, centre.y - ry - half, centre.x + rx + half, centre.y + ry + half}, paint,
               mode, [&](float x, float y) { return std::fabs(ellipseDistance(x - centre.x, y - centre.y, rx, ry)) - half; });
}

void fillPolygon(Canvas& c, const Polygon& poly, const Paint& paint, Blend mode) {
    if (poly.size() < 3) return;
    paintShape(c, boundsOf(poly, 0.0f), paint, mode, [&](float x, float y) { return polygonDistance(poly, {x, y}); });
}

void strokePolygon(Canvas& c, const Polygon& poly, float width, const Paint& paint, bool closed, Blend mode) {
    if (poly.size() < 2) return;
    const float half = width * 0.5f;
    const std::size_t n = poly.size();
    paintShape(c, boundsOf(poly, half), paint, mode, [&](float x, float y) {
        float best = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i + 1 < n; ++i) best = std::min(best, segmentDistance({x, y}, poly[i], poly[i + 1]));
        if (closed) best = std::min(best, segmentDistance({x, y}, poly[n - 1], poly[0]));
        return best - half;
    });
}

void strokeLine(Canvas& c, Vec2 a, Vec2 b, float width, const Paint& paint, Blend mode) {
    const float half = width * 0.5f;
    paintShape(c, Box{std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half, std::max(a.y, b.y) + half},
               paint, mode, [&](float x, float y) { return segmentDistance({x, y}, a, b) - half; });
}

namespace {

float roundRectDistance(float px, float py, float cx, float cy, float hx, float hy, float r) {
    const float qx = std::fabs(px - cx) - hx;
    const float qy = std::fabs(py - cy) - hy;
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

} // namespace

void fillRoundRect(Canvas& c, float x, float y, float w, float h, float radius, const Paint& paint, Blend mode) {
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    const float hx = w * 0.5f - r, hy = h * 0.5f - r;
    paintShape(c, Box{x, y, x + w, y + h}, paint, mode,
               [&](float px, float py) { return roundRectDistance(px, py, cx, cy, hx, hy, r); });
}

void strokeRoundRect(Canvas& c, float x, float y, float w, float h, float radius, float width, const Paint& paint,
                     Blend mode) {
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    const float hx = w * 0.5f - r, hy = h * 0.5f - r;
    const float half = width * 0.5f;
    paintShape(c, Box{x - half, y - half, x + w + half, y + h + half}, paint, mode,
               [&](float px, float py) { return std::fabs(roundRectDistance(px, py, cx, cy, hx, hy, r)) - half; });
}

} // namespace art
