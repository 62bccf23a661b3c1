#pragma once
// Smooth value noise whose lattice wraps, so fields made from it tile seamlessly.
#include <cstdint>

namespace art {

// Lattice noise in 0..1; a period of N cells repeats the pattern every N units.
class ValueNoise {
public:
    ValueNoise(std::uint32_t seed, int periodX, int periodY);

    float at(float x, float y) const { return sample(x, y, periodX_, periodY_, seed_); }
    // Octaves at doubling frequency; each octave's period doubles too, so tiling holds.
    float fbm(float x, float y, int octaves, float gain = 0.5f) const;

private:
    // Kept in the header: the painters call it millions of times.
    static float sample(float x, float y, int px, int py, std::uint32_t seed) {
        const int ix = floorInt(x);
        const int iy = floorInt(y);
        const float fx = static_cast<float>(ix);
        const float fy = static_cast<float>(iy);
        const int x0 = wrap(ix, px);
        const int y0 = wrap(iy, py);
        const int x1 = x0 + 1 == px ? 0 : x0 + 1;
        const int y1 = y0 + 1 == py ? 0 : y0 + 1;
        float tx = x - fx;
        float ty = y - fy;
        // Quintic fade: no visible creases along the lattice lines.
        tx = tx * tx * tx * (tx * (tx * 6.0f - 15.0f) + 10.0f);
        ty = ty * ty * ty * (ty * (ty * 6.0f - 15.0f) + 10.0f);
        const float a = lattice(x0, y0, seed), b = lattice(x1, y0, seed);
        const float c = lattice(x0, y1, seed), d = lattice(x1, y1, seed);
        const float top = a + (b - a) * tx;
        const float bottom = c + (d - c) * tx;
        return top + (bottom - top) * ty;
    }
    static float lattice(int x, int y, std::uint32_t seed) {
        std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        h ^= h >> 16;
        return static_cast<float>(h & 0xFFFFFF) / 16777215.0f;
    }
    // std::floor is a library call on plain x86-64; this is two instructions.
    static int floorInt(float v) {
        const int i = static_cast<int>(v);
        return v < static_cast<float>(i) ? i - 1 : i;
    }
    static int wrap(int v, int period) {
        if (v >= 0 && v < period) return v;
        const int m = v % period;
        return m < 0 ? m + period : m;
    }

    std::uint32_t seed_;
    int periodX_;
    int periodY_;
};

} // namespace art
