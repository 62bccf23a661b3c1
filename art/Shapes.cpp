/*
 * Rasterises shapes from signed distances in pixels, negative inside: the distance gives both the
 * coverage of the soft edge and the depth that Paint uses for its rim. Circles, ellipses, rings,
 * lines and round rectangles pass a distance function and a bounding box to one shared tile loop.
 * Polygon fills and strokes have loops of their own, which avoid measuring each pixel against each
 * edge. Samples sit at pixel centres, and the loops are clipped to the canvas, so shapes may hang
 * over its edges.
 */
#include "art/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace art {

namespace {

struct Box {
    float x0, y0, x1, y1;
};

// With no points the box stays inside out, from the largest float to the lowest; callers turn away
// short polygons first.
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
// Distances change by at most one pixel per pixel, so one sample at the middle of an
// 8 x 8 tile tells when the whole tile is outside, or inside beyond the edge and rim.
template <class Distance>
void paintShape(Canvas& c, Box box, const Paint& paint, Blend mode, Distance dist) {
    constexpr int kTile = 8;
    // Rounded up slightly from 5.657, so it is never less than the distance from a tile's middle
    // to its corner.
    const float halfDiagonal = static_cast<float>(kTile) * 0.7072f;
    // Depth beyond which the distance no longer matters: coverage is full from 0.5 pixels, and the
    // rim shading has faded out at rimWidth. Solid tiles can therefore pass this value to the
    // paint instead of each pixel's real depth.
    const float solidDepth = std::max(0.5f, paint.rim != 0.0f ? paint.rimWidth : 0.0f);
    const int x0 = std::max(0, static_cast<int>(std::floor(box.x0 - 1.0f)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.y0 - 1.0f)));
    const int x1 = std::min(c.width(), static_cast<int>(std::ceil(box.x1 + 1.0f)));
    const int y1 = std::min(c.height(), static_cast<int>(std::ceil(box.y1 + 1.0f)));
    for (int ty = y0; ty < y1; ty += kTile) {
        const int tyEnd = std::min(y1, ty + kTile);
        for (int tx = x0; tx < x1; tx += kTile) {
            const int txEnd = std::min(x1, tx + kTile);
            // Uses the middle of the clipped tile. Tiles cut by the box are smaller, so the half
            // diagonal still bounds them.
            const float mid = dist(static_cast<float>(tx + txEnd) * 0.5f, static_cast<float>(ty + tyEnd) * 0.5f);
            // With mid = 6.2 the nearest possible pixel is about 0.54 outside, so the tile is
            // skipped.
            if (mid - halfDiagonal >= 0.5f) continue;
            // With mid = -7 the shallowest pixel is 1.34 deep: solid without a rim, but measured
            // pixel by pixel under a rim 1.5 wide.
            const bool solid = -mid - halfDiagonal >= solidDepth;
            for (int y = ty; y < tyEnd; ++y) {
                const float py = static_cast<float>(y) + 0.5f;
                for (int x = tx; x < txEnd; ++x) {
                    const float px = static_cast<float>(x) + 0.5f;
                    if (solid) {
                        c.blend(x, y, paint.at(px, py, solidDepth), 1.0f, mode);
                        continue;
                    }
                    const float d = dist(px, py);
                    // A distance of -0.5 gives full coverage, 0 gives half and 0.5 gives none.
                    const float cov = clamp01(0.5f - d);
                    if (cov <= 0.0f) continue;
                    c.blend(x, y, paint.at(px, py, -d), cov, mode);
                }
            }
        }
    }
}

float ellipseDistance(float px, float py, float rx, float ry) {
    // First-order distance: the implicit function divided by its gradient length.
    const float qx = px / rx;
    const float qy = py / ry;
    const float k0 = std::sqrt(qx * qx + qy * qy);
    // The gradient vanishes at the centre and would give 0 / 0, so the depth to the nearer side is
    // returned instead.
    if (k0 < 1e-6f) return -std::min(rx, ry);
    const float gx = px / (rx * rx);
    const float gy = py / (ry * ry);
    const float k1 = std::sqrt(gx * gx + gy * gy);
    return k0 * (k0 - 1.0f) / k1;
}

// Stays squared so that fillPolygon can compare many edges and take one root at the end.
float segmentDistanceSquared(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    const float len2 = dot(ba, ba);
    // Position along the segment, held to 0..1 so that points past an end measure to that end. A
    // segment of no length is treated as a point.
    const float h = len2 > 0.0f ? clamp01(dot(pa, ba) / len2) : 0.0f;
    const Vec2 d = pa - ba * h;
    return dot(d, d);
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    const float len2 = dot(ba, ba);
    const float h = len2 > 0.0f ? clamp01(dot(pa, ba) / len2) : 0.0f;
    return length(pa - ba * h);
}

} // namespace

// Negative inside. Fewer than two points count as infinitely far away. The index j trails i,
// starting at the last point, so the outline is closed without repeating the first one.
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
        // c1 and c2 agree when the edge crosses p's row, and c3 then tells on which side of it p
        // lies. Pairing >= with < counts a vertex exactly on the row once, not twice, where the
        // outline passes through it.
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
    // Zero radii would divide by zero in ellipseDistance, so such an ellipse draws nothing.
    if (rx <= 0.0f || ry <= 0.0f) return;
    paintShape(c, Box{centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry}, paint, mode,
               [&](float x, float y) { return ellipseDistance(x - centre.x, y - centre.y, rx, ry); });
}

// The radius runs along the middle of the band: radius 10 and width 4 cover 8 to 12.
void fillRing(Canvas& c, Vec2 centre, float radius, float width, const Paint& paint, Blend mode) {
    const float half = width * 0.5f;
    const float outer = radius + half;
    paintShape(c, Box{centre.x - outer, centre.y - outer, centre.x + outer, centre.y + outer}, paint, mode,
               [&](float x, float y) {
                   const float r = std::sqrt((x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y));
                   // Folding the distance around the middle line gives both edges at once, and
                   // tiles well inside the hole are skipped like those outside.
                   return std::fabs(r - radius) - half;
               });
}

// Works in two passes: edge crossings per row, then tiles as in paintShape. Inside is decided by
// even-odd, so areas where the outline overlaps itself twice become holes.
void fillPolygon(Canvas& c, const Polygon& poly, const Paint& paint, Blend mode) {
    const std::size_t n = poly.size();
    if (n < 3) return;
    constexpr int kTile = 8;
    const float halfDiagonal = static_cast<float>(kTile) * 0.7072f;
    const float solidDepth = std::max(0.5f, paint.rim != 0.0f ? paint.rimWidth : 0.0f);
    const Box box = boundsOf(poly, 1.0f);
    const int x0 = std::max(0, static_cast<int>(std::floor(box.x0)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.y0)));
    const int x1 = std::min(c.width(), static_cast<int>(std::ceil(box.x1)));
    const int y1 = std::min(c.height(), static_cast<int>(std::ceil(box.y1)));
    // Needed before the row table is sized: a polygon wholly above or below the canvas would give
    // a negative row count.
    if (x1 <= x0 || y1 <= y0) return;

    // Inside or out comes from each row's edge crossings; only the distance needs edges,
    // and only the few edges near a tile can be the nearest to any of its pixels.
    // One flat list of crossings, row after row; rowStart[r] indexes row r's first one.
    std::vector<float> crossings;
    // The extra entry lets row r read its end from rowStart[r + 1], the last row included.
    std::vector<std::size_t> rowStart(static_cast<std::size_t>(y1 - y0) + 1, 0);
    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const std::size_t first = crossings.size();
        for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            const Vec2 a = poly[j], b = poly[i];
            // The ends must lie on different sides of the row, so horizontal edges are skipped and
            // the divisor is never zero. An edge from (0, 0) to (10, 20) crosses py = 5 at x =
            // 2.5.
            if ((a.y <= py) != (b.y <= py)) crossings.push_back(a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        // Sorts just this row's part of the list; the scan below needs it from left to right.
        std::sort(crossings.begin() + static_cast<std::ptrdiff_t>(first), crossings.end());
        rowStart[static_cast<std::size_t>(y - y0) + 1] = crossings.size();
    }
    std::vector<std::size_t> near;
    for (int ty = y0; ty < y1; ty += kTile) {
        const int tyEnd = std::min(y1, ty + kTile);
        for (int tx = x0; tx < x1; tx += kTile) {
            const int txEnd = std::min(x1, tx + kTile);
            const Vec2 mid{static_cast<float>(tx + txEnd) * 0.5f, static_cast<float>(ty + tyEnd) * 0.5f};
            // The full walk over the edges happens once per tile here, not once per pixel.
            const float dm = polygonDistance(poly, mid);
            if (dm - halfDiagonal >= 0.5f) continue;
            const bool solid = -dm - halfDiagonal >= solidDepth;
            near.clear();
            if (!solid) {
                // A pixel is at most half a diagonal from mid, so its nearest edge is at most |dm|
                // plus two half diagonals from mid: dm = 3 gives about 14.3. A smaller reach could
                // drop that edge and spoil the distance. The 0.01 absorbs rounding.
                const float reach = std::fabs(dm) + 2.0f * halfDiagonal + 0.01f;
                for (std::size_t i = 0; i < n; ++i)
                    if (segmentDistanceSquared(mid, poly[i], poly[(i + 1) % n]) <= reach * reach) near.push_back(i);
            }
            for (int y = ty; y < tyEnd; ++y) {
                const float py = static_cast<float>(y) + 0.5f;
                const std::size_t rowBegin = rowStart[static_cast<std::size_t>(y - y0)];
                const std::size_t rowEnd = rowStart[static_cast<std::size_t>(y - y0) + 1];
                // Starts again at the row's first crossing for each tile, then only moves forward,
                // because px grows and the crossings are sorted.
                std::size_t k = rowBegin;
                for (int x = tx; x < txEnd; ++x) {
                    const float px = static_cast<float>(x) + 0.5f;
                    if (solid) {
                        c.blend(x, y, paint.at(px, py, solidDepth), 1.0f, mode);
                        continue;
                    }
                    float ud2 = std::numeric_limits<float>::max();
                    for (std::size_t i : near) ud2 = std::min(ud2, segmentDistanceSquared({px, py}, poly[i], poly[(i + 1) % n]));
                    const float ud = std::sqrt(ud2);
                    while (k < rowEnd && crossings[k] < px) ++k;
                    // An odd number of crossings to the left means inside. With crossings at 2.5
                    // and 9, px = 5.5 has passed one and is inside; px = 10.5 has passed two and
                    // is outside.
                    const float d = ((k - rowBegin) % 2 == 1) ? -ud : ud;
                    const float cov = clamp01(0.5f - d);
                    if (cov <= 0.0f) continue;
                    c.blend(x, y, paint.at(px, py, -d), cov, mode);
                }
            }
        }
    }
}

// Two passes: the first keeps each pixel's smallest distance to any segment, the second blends
// each pixel at most once. Blending per segment would make translucent paint denser at the joints.
// Ends and corners come out round.
void strokePolygon(Canvas& c, const Polygon& poly, float width, const Paint& paint, bool closed, Blend mode) {
    if (poly.size() < 2) return;
    const float half = width * 0.5f;
    // Half the width for the stroke itself, one more pixel for the soft edge.
    const Box box = boundsOf(poly, half + 1.0f);
    const int x0 = std::max(0, static_cast<int>(std::floor(box.x0)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.y0)));
    const int x1 = std::min(c.width(), static_cast<int>(std::ceil(box.x1)));
    const int y1 = std::min(c.height(), static_cast<int>(std::ceil(box.y1)));
    if (x1 <= x0 || y1 <= y0) return;
    // Each segment only visits its own box; the mask keeps joints from blending twice.
    const int mw = x1 - x0;
    // Pixels that no segment visits keep this huge distance and get no coverage.
    std::vector<float> mask(static_cast<std::size_t>(mw) * static_cast<std::size_t>(y1 - y0), std::numeric_limits<float>::max());
    const std::size_t n = poly.size();
    // An open line of n points has n - 1 segments; the closing one wraps to the first point
    // through the modulo below.
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const Vec2 a = poly[i];
        const Vec2 b = poly[(i + 1) % n];
        const int sx0 = std::max(x0, static_cast<int>(std::floor(std::min(a.x, b.x) - half - 1.0f)));
        const int sy0 = std::max(y0, static_cast<int>(std::floor(std::min(a.y, b.y) - half - 1.0f)));
        const int sx1 = std::min(x1, static_cast<int>(std::ceil(std::max(a.x, b.x) + half + 1.0f)));
        const int sy1 = std::min(y1, static_cast<int>(std::ceil(std::max(a.y, b.y) + half + 1.0f)));
        for (int y = sy0; y < sy1; ++y)
            for (int x = sx0; x < sx1; ++x) {
                float& m = mask[static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(mw) + static_cast<std::size_t>(x - x0)];
                m = std::min(m, segmentDistance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, a, b) - half);
            }
    }
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float d = mask[static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(mw) + static_cast<std::size_t>(x - x0)];
            const float cov = clamp01(0.5f - d);
            if (cov > 0.0f) c.blend(x, y, paint.at(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, -d), cov, mode);
        }
}

// Round caps reach half the width past a and b; when both are the same point the result is a dot.
void strokeLine(Canvas& c, Vec2 a, Vec2 b, float width, const Paint& paint, Blend mode) {
    const float half = width * 0.5f;
    paintShape(c, Box{std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half, std::max(a.y, b.y) + half},
               paint, mode, [&](float x, float y) { return segmentDistance({x, y}, a, b) - half; });
}

namespace {

// hx and hy are half sizes of the core rectangle left after taking r off each side; subtracting r
// at the end grows it back with round corners. A 20 by 10 box with r = 2 has hx = 8, so the middle
// of its right side gives 2 - 2 = 0.
float roundRectDistance(float px, float py, float cx, float cy, float hx, float hy, float r) {
    const float qx = std::fabs(px - cx) - hx;
    const float qy = std::fabs(py - cy) - hy;
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    // The root measures outside the core and the min term inside it; one of the two is always
    // zero.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

} // namespace

void fillRoundRect(Canvas& c, float x, float y, float w, float h, float radius, const Paint& paint, Blend mode) {
    // A radius over half the shorter side is cut, which keeps hx and hy from going negative: 40 by
    // 10 with radius 99 becomes a pill with r = 5. The sizes must not be negative, since
    // std::clamp needs ordered bounds.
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
    // The stroke is centred on the outline, half of it outside, so the box grows by half the
    // width.
    paintShape(c, Box{x - half, y - half, x + w + half, y + h + half}, paint, mode,
               [&](float px, float py) { return std::fabs(roundRectDistance(px, py, cx, cy, hx, hy, r)) - half; });
}

} // namespace art
