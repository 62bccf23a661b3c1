/*
 * Paints a planet's sky in layers: a nebula computed at low resolution, enlarged to full size,
 * then stars added on top. The planet chooses only the colours; the shapes and star positions come
 * from the random stream. The stream is read in a fixed sequence, first the noise seed and then
 * the star layers, so adding or removing a draw changes everything painted after it.
 */
#include "art/BackgroundArt.h"

#include <algorithm>
#include <cmath>

#include "art/Canvas.h"
#include "art/Effects.h"
#include "art/Noise.h"
#include "art/Palette.h"

namespace art {

namespace {

// base is the empty sky, nebulaA and nebulaB are the two ends of the cloud colour blend, and
// starTint colours the stars.
struct SkyLook {
    Color base;
    Color nebulaA;
    Color nebulaB;
    Color starTint;
};

// The default branch serves planet 4, as makeBackground clamps the number to 0..4 first.
SkyLook skyLook(int planet) {
    using namespace palette;
    switch (planet) {
    case 0: return {hex(0x070B26), hex(0x1F4FB0), hex(0x6A2AA0), hex(0xBFE8FF)};
    case 1: return {hex(0x061A1E), hex(0x167A6A), hex(0x3A5A1A), hex(0xD8FFE0)};
    case 2: return {hex(0x1A0810), hex(0xA03A1A), hex(0x6A1A4A), hex(0xFFE0C0)};
    case 3: return {hex(0x120624), hex(0x7A1A9A), hex(0x2A2AA0), hex(0xFFD0FF)};
    default: return {hex(0x060E22), hex(0x2A7AAA), hex(0x5A4AC0), hex(0xE0F4FF)};
    }
}

// Nebula colour field at a quarter of the resolution; both noise axes wrap, so it tiles.
std::vector<Color> nebulaField(int w, int h, const SkyLook& k, std::uint32_t seed) {
    // The number pairs equal the factors on u and v in the lookups below (3 and 5, 2 and 3, 6 and
    // 10), so one tile spans a whole number of periods. Changing one without the other opens a
    // seam. The altered seeds keep the three fields from repeating each other.
    const ValueNoise shape(seed, 3, 5);
    const ValueNoise tint(seed ^ 0x9E3779B9u, 2, 3);
    const ValueNoise dust(seed ^ 0x7F4A7C15u, 6, 10);
    std::vector<Color> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const float v = static_cast<float>(y) / static_cast<float>(h);
        for (int x = 0; x < w; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(w);
            // Warping the lookup by a second field turns round blobs into wisps.
            const float wu = (tint.fbm(u * 2.0f + 0.37f, v * 3.0f, 2) - 0.5f) * 0.9f;
            // The 0.61 and 0.37 shifts make the two warp offsets differ from each other and from
            // mixT, which reads the same noise. The warp repeats with the tile too, so adding it
            // keeps the edges matching.
            const float wv = (tint.fbm(u * 2.0f, v * 3.0f + 0.61f, 2) - 0.5f) * 0.9f;
            const float cloud = shape.fbm(u * 3.0f + wu, v * 5.0f + wv, 4);
            const float mixT = tint.fbm(u * 2.0f, v * 3.0f, 2);
            const float grit = dust.at(u * 6.0f, v * 10.0f);
            // Below a cloud value of 0.42 the density is 0 and the plain base colour remains. With
            // grit at 1 it peaks at 1.15, which the 0.75 below turns into about 0.86, so some base
            // colour still shows through.
            const float density = smoothstep(0.42f, 0.8f, cloud) * (0.65f + 0.5f * grit);
            const Color neb = mix(k.nebulaA, k.nebulaB, smoothstep(0.3f, 0.7f, mixT));
            Color c = mix(k.base, neb, clamp01(density * 0.75f));
            // A brighter heart where the cloud is thickest.
            const float heart = smoothstep(0.68f, 0.9f, cloud);
            c = mix(c, shade(neb, 0.45f), heart * 0.35f);
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = c;
        }
    }
    return out;
}

// Stars near an edge are drawn again one picture height away, so they cross the seam.
void wrappedStar(Canvas& c, Vec2 at, float radius, Color color, float intensity, bool rays) {
    const float h = static_cast<float>(c.height());
    for (float off : {0.0f, -h, h}) {
        const Vec2 p{at.x, at.y + off};
        // Skips copies that lie wholly off the canvas. A star at y = 1 with radius 2 is drawn
        // there and again at h + 1, where its upper part lands on the bottom rows; the copy at 1 -
        // h is skipped. Only top and bottom wrap, not the sides.
        if (p.y + radius < 0.0f || p.y - radius > h) continue;
        if (rays) {
            sparkle(c, p, radius, color, 4, 0.0f, intensity);
        } else {
            glow(c, p, radius, color, intensity);
        }
    }
}

} // namespace

Picture makeBackground(int planet, Rng& rng) {
    const SkyLook k = skyLook(std::clamp(planet, 0, 4));
    const int w = kBackgroundWidth;
    const int h = kBackgroundHeight;
    // This divisor and the 4.0f in taps are the same scale and must change together.
    const int lw = w / 4;
    const int lh = h / 4;
    const std::vector<Color> field = nebulaField(lw, lh, k, static_cast<std::uint32_t>(rng.next()));

    Canvas c(w, h);
    // Bilinear upsampling that wraps at the edges keeps the tile seamless.
    struct Tap {
        // The two low-resolution samples a full-size pixel lies between, and the weight of b; a
        // gets the rest.
        int a, b;
        float t;
    };
    auto taps = [](int n, int low) {
        std::vector<Tap> out(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            // Maps pixel centres to sample centres. For i = 0, f is -0.375, so i0 is -1 and t is
            // 0.625: the pixel mixes the last sample with the first.
            const float f = (static_cast<float>(i) + 0.5f) / 4.0f - 0.5f;
            const int i0 = static_cast<int>(std::floor(f));
            // The remainder of a negative number is negative in C++, so low is added and the
            // remainder taken again to turn -1 into low - 1.
            out[static_cast<std::size_t>(i)] = Tap{(i0 % low + low) % low, ((i0 + 1) % low + low) % low, f - static_cast<float>(i0)};
        }
        return out;
    };
    const std::vector<Tap> cols = taps(w, lw);
    const std::vector<Tap> rows = taps(h, lh);
    std::vector<Color> line(static_cast<std::size_t>(lw));
    for (int y = 0; y < h; ++y) {
        const Tap& r = rows[static_cast<std::size_t>(y)];
        const Color* ra = &field[static_cast<std::size_t>(r.a) * static_cast<std::size_t>(lw)];
        const Color* rb = &field[static_cast<std::size_t>(r.b) * static_cast<std::size_t>(lw)];
        // The two source rows are mixed once per output row, which leaves a single mix across for
        // each pixel.
        for (int x = 0; x < lw; ++x) line[static_cast<std::size_t>(x)] = mix(ra[x], rb[x], r.t);
        for (int x = 0; x < w; ++x) {
            const Tap& cx = cols[static_cast<std::size_t>(x)];
            const Color col = mix(line[static_cast<std::size_t>(cx.a)], line[static_cast<std::size_t>(cx.b)], cx.t);
            // Overwrites the pixel with full opacity, so this has to finish before any star is
            // added.
            c.at(x, y) = Pixel{col.r, col.g, col.b, 1.0f};
        }
    }

    // Three layers of stars: many faint points, some glowing, a few with rays.
    const int faint = 700;
    // These stars are single pixels and can't straddle an edge, so they are blended directly,
    // without wrappedStar.
    for (int i = 0; i < faint; ++i) {
        const int x = rng.below(w);
        const int y = rng.below(h);
        const float b = rng.range(0.25f, 0.8f);
        c.blend(x, y, mix(k.starTint, palette::white, rng.uniform()), b, Blend::Add);
    }
    const int mid = 110;
    for (int i = 0; i < mid; ++i) {
        const Vec2 at{rng.range(0.0f, static_cast<float>(w)), rng.range(0.0f, static_cast<float>(h))};
        wrappedStar(c, at, rng.range(1.2f, 2.6f), mix(k.starTint, palette::white, 0.5f), rng.range(0.5f, 1.0f), false);
    }
    const int bright = 12;
    // With radii from 5 to 10, these are the stars most likely to reach over the top or bottom
    // edge, where a missing copy would show as a cut.
    for (int i = 0; i < bright; ++i) {
        const Vec2 at{rng.range(0.0f, static_cast<float>(w)), rng.range(0.0f, static_cast<float>(h))};
        wrappedStar(c, at, rng.range(5.0f, 10.0f), k.starTint, rng.range(0.6f, 0.9f), true);
    }

    return c.toPicture(static_cast<float>(w) / 10.0f);
}

} // namespace art
