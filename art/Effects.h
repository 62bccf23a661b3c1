#pragma once
// Light helpers: soft glows and sparkles, added on top of what is drawn.
#include "art/Canvas.h"
#include "art/Geometry.h"

namespace art {

// Additive soft light falling off to nothing at `radius`.
void glow(Canvas& c, Vec2 centre, float radius, Color color, float intensity = 1.0f);
void glowEllipse(Canvas& c, Vec2 centre, float rx, float ry, Color color, float intensity = 1.0f);
// A glow with thin light rays: stars, sparks, lens glints.
void sparkle(Canvas& c, Vec2 centre, float radius, Color color, int rays = 4, float rotation = 0.0f,
             float intensity = 1.0f);
} // namespace art
