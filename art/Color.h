#pragma once
// A straight-alpha colour in floats, the currency of every drawing helper.
#include <algorithm>
#include <cstdint>

namespace art {

// Straight (not premultiplied) red, green, blue and alpha, each 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

// 0xRRGGBB as written in a paint program.
constexpr Color hex(std::uint32_t rgb, float alpha = 1.0f) {
    return Color{static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

constexpr Color mix(Color x, Color y, float t) {
    return Color{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                 x.a + (y.a - x.a) * t};
}

constexpr Color withAlpha(Color c, float alpha) { return Color{c.r, c.g, c.b, alpha}; }

// Towards white (t > 0) or black (t < 0), keeping alpha.
constexpr Color shade(Color c, float t) {
    return t >= 0.0f ? mix(c, Color{1.0f, 1.0f, 1.0f, c.a}, t)
                     : mix(c, Color{0.0f, 0.0f, 0.0f, c.a}, -t);
}

// min/max rather than std::clamp: compiles to branch-free minss/maxss in the hot loops.
inline float clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

inline float smoothstep(float e0, float e1, float v) {
    const float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

} // namespace art
