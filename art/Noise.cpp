#include "art/Noise.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

float lattice(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / 16777215.0f;
}

int wrap(int v, int period) {
    const int m = v % period;
    return m < 0 ? m + period : m;
}

} // namespace

ValueNoise::ValueNoise(std::uint32_t seed, int periodX, int periodY)
    : seed_(seed), periodX_(std::max(1, periodX)), periodY_(std::max(1, periodY)) {}

float ValueNoise::sample(float x, float y, int px, int py, std::uint32_t seed) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    float tx = x - fx;
    float ty = y - fy;
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const int x0 = wrap(ix, px), x1 = wrap(ix + 1, px);
    const int y0 = wrap(iy, py), y1 = wrap(iy + 1, py);
    const float a = lattice(x0, y0, seed), b = lattice(x1, y0, seed);
    const float c = lattice(x0, y1, seed), d = lattice(x1, y1, seed);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float ValueNoise::fbm(float x, float y, int octaves, float gain) const {
    float sum = 0.0f;
    float amp = 1.0f;
    float norm = 0.0f;
    int px = periodX_;
    int py = periodY_;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * sample(x, y, px, py, seed_ + static_cast<std::uint32_t>(o) * 101u);
        norm += amp;
        amp *= gain;
        x *= 2.0f;
        y *= 2.0f;
        px *= 2;
        py *= 2;
    }
    return norm > 0.0f ? sum / norm : 0.0f;
}

} // namespace art
