#pragma once
// Light and texture helpers: glows, sparkles, gradients and noise washes.
#include "art/Canvas.h"
#include "art/Geometry.h"
#include "art/Noise.h"

namespace art {

// Additive soft light falling off to nothing at `radius`.
void glow(Canvas& c, Vec2 centre, float radius, Color color, float intensity = 1.0f);
void glowEllipse(Canvas& c, Vec2 centre, float rx, float ry, Color color, float intensity = 1.0f);
// A glow with thin light rays: stars, sparks, lens glints.
void sparkle(Canvas& c, Vec2 centre, float radius, Color color, int rays = 4, float rotation = 0.0f,
             float intensity = 1.0f);
// Top-to-bottom fill over the whole canvas, replacing what is there.
void verticalGradient(Canvas& c, Color top, Color bottom);
// Adds `color` where a noise field rises above `threshold`: nebula wisps, dust.
void noiseWash(Canvas& c, const ValueNoise& noise, float cellSize, int octaves, Color color, float threshold,
               float intensity = 1.0f);
// Multiplies colour (not alpha) by a noise field, for grain on painted surfaces.
void grain(Canvas& c, const ValueNoise& noise, float cellSize, float amount);

} // namespace art
