#pragma once
// Antialiased filled and stroked shapes, all drawn through signed distances.
#include "art/Canvas.h"
#include "art/Geometry.h"
#include "art/Paint.h"

namespace art {

void fillCircle(Canvas& c, Vec2 centre, float radius, const Paint& paint, Blend mode = Blend::Over);
void fillEllipse(Canvas& c, Vec2 centre, float rx, float ry, const Paint& paint, Blend mode = Blend::Over);
void fillRing(Canvas& c, Vec2 centre, float radius, float width, const Paint& paint, Blend mode = Blend::Over);
void fillPolygon(Canvas& c, const Polygon& poly, const Paint& paint, Blend mode = Blend::Over);
void strokePolygon(Canvas& c, const Polygon& poly, float width, const Paint& paint, bool closed = true,
                   Blend mode = Blend::Over);
// A line with round ends.
void strokeLine(Canvas& c, Vec2 a, Vec2 b, float width, const Paint& paint, Blend mode = Blend::Over);
void fillRoundRect(Canvas& c, float x, float y, float w, float h, float radius, const Paint& paint,
                   Blend mode = Blend::Over);
// The outline of a rounded rectangle, centred on its edge.
void strokeRoundRect(Canvas& c, float x, float y, float w, float h, float radius, float width, const Paint& paint,
                     Blend mode = Blend::Over);

// Signed distance from p to the polygon's edge, negative inside; shared with the tests.
float polygonDistance(const Polygon& poly, Vec2 p);

} // namespace art
