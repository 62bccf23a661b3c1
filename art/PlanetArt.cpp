/*
 * Paints a shaded ball with a noise texture, a glow and, for some looks, a tilted ring. The index
 * selects a fixed look, while the random source supplies the noise seed first and then three
 * numbers per crater, so changing the order of these draws changes the picture for a given seed.
 * Layers go from back to front: glow, far half of the ring, ball, craters, near half of the ring.
 */
#include "art/PlanetArt.h"

#include <algorithm>
#include <cmath>

#include "art/Canvas.h"
#include "art/Effects.h"
#include "art/Noise.h"
#include "art/Palette.h"
#include "art/Shapes.h"

namespace art {

namespace {

// Selects the noise recipe in surfaceAt; Rock also turns on the craters in makePlanet.
enum class Surface { Rock, Bands, Ice, Clouds };

// The diameter is in pixels, so 200 is 2 world units at the 100 pixels per unit used below. The
// surface value blends low into high, and ringColor matters only when ring is set.
struct PlanetLook {
    int diameter;
    Surface surface;
    Color low;
    Color high;
    Color atmosphere;
    bool ring;
    Color ringColor;
};

PlanetLook look(int index) {
    using namespace palette;
    switch (index) {
    case 0: return {176, Surface::Rock, hex(0x6A2A2A), hex(0xE0804A), orange, false, {}};
    case 1: return {200, Surface::Bands, hex(0x3A2A8A), hex(0xD08CFF), violet, true, hex(0xC8B4FF)};
    case 2: return {144, Surface::Ice, hex(0x2A5A9A), hex(0xDDF4FF), cyan, false, {}};
    case 3: return {192, Surface::Clouds, hex(0x1E5A3A), hex(0x9BF07A), teal, false, {}};
    case 4: return {184, Surface::Bands, hex(0x8A3A1A), hex(0xFFD08A), orange, true, hex(0xFFE0B0)};
    // The last index, 5, lands here.
    default: return {112, Surface::Rock, hex(0x4A4A6A), hex(0xB8B4D8), steelLight, false, {}};
    }
}

// Surface brightness 0..1 at a point on the unit sphere.
float surfaceAt(Surface s, const ValueNoise& n, float lon, float lat) {
    switch (s) {
    case Surface::Rock: return n.fbm(lon * 1.6f + 520.0f, lat * 2.2f + 520.0f, 3);
    case Surface::Bands: {
        // The wobble shifts the stripe phase below by 0 to 4.8 radians, which bends the bands
        // instead of leaving straight lines.
        const float wobble = n.fbm(lon * 1.5f + 515.0f, lat * 4.0f + 512.0f, 3) * 1.6f;
        return 0.5f + 0.5f * std::sin(lat * 11.0f + wobble * 3.0f);
    }
    // An exponent below 1 lifts the middle tones towards the pale colour: 0.5 becomes about 0.62.
    case Surface::Ice: return std::pow(n.fbm(lon * 2.6f + 512.0f, lat * 2.6f + 512.0f, 3), 0.7f);
    case Surface::Clouds: {
        const float land = n.fbm(lon * 1.8f + 512.0f, lat * 1.8f + 512.0f, 3);
        const float cloud = n.fbm(lon * 3.0f + 523.0f, lat * 5.0f + 512.0f, 3);
        // Cloud noise under 0.55 adds nothing; above that it covers the land wherever it is
        // brighter.
        return std::max(land, smoothstep(0.55f, 0.8f, cloud));
    }
    }
    return 0.5f;
}

void paintSphere(Canvas& c, Vec2 m, float r, const PlanetLook& k, const ValueNoise& n) {
    // Light from the upper left, a little in front.
    const float lx = -0.55f, ly = -0.5f, lz = 0.67f;
    const int x0 = std::max(0, static_cast<int>(m.x - r - 1)), x1 = std::min(c.width(), static_cast<int>(m.x + r + 2));
    const int y0 = std::max(0, static_cast<int>(m.y - r - 1)), y1 = std::min(c.height(), static_cast<int>(m.y + r + 2));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float nx = (static_cast<float>(x) + 0.5f - m.x) / r;
            const float ny = (static_cast<float>(y) + 0.5f - m.y) / r;
            const float d2 = nx * nx + ny * ny;
            // Distance to the rim in pixels, shifted by half: a pixel centre right on the rim gets
            // 0.5, one half a pixel outside gets 0.
            const float edge = clamp01((1.0f - std::sqrt(d2)) * r + 0.5f);
            if (edge <= 0.0f) continue;
            // Antialiased rim pixels can have d2 a little above 1; without the max the root would
            // be NaN.
            const float nz = std::sqrt(std::max(0.0f, 1.0f - d2));
            // Cheap stand-ins for longitude and latitude; they wrap the texture round the ball.
            const float lon = nx / (0.3f + nz);
            const float lat = ny * (1.0f + 0.35f * ny * ny);
            const float v = surfaceAt(k.surface, n, lon, lat);
            Color col = mix(k.low, k.high, v);
            // The light vector has a length of almost exactly 1, so this is the cosine of the
            // angle to the light, cut to 0 on the night side.
            const float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
            // The 0.12 keeps the night side from turning fully black.
            const float light = 0.12f + 0.95f * smoothstep(0.0f, 0.8f, diffuse);
            col = Color{col.r * light, col.g * light, col.b * light, 1.0f};
            // Atmosphere thickens towards the limb.
            const float rim = 1.0f - nz;
            const float limb = rim * rim * rim;
            // The blend is 0 at the centre of the disc, about 0.83 on the limb facing the light
            // and 0.24 on the dark limb.
            col = mix(col, k.atmosphere, clamp01(limb * 0.8f * (0.3f + diffuse)));
            c.blend(x, y, col, edge, Blend::Over);
        }
    }
}

// Paints one half per call so the ball can go between them. The sign of v gives each pixel to
// exactly one of the two calls, so the seam is not blended twice.
void paintRing(Canvas& c, Vec2 m, float r, const PlanetLook& k, bool front) {
    const float tilt = -0.32f;
    const float ca = std::cos(tilt), sa = std::sin(tilt);
    const float inner = r * 1.3f, outer = r * 1.95f, squash = 0.24f;
    // Ring brightness across its width, looked up rather than computed per pixel.
    float ringBands[256];
    for (int i = 0; i < 256; ++i) {
        const float t = static_cast<float>(i) / 255.0f;
        // Two sines of different frequency give uneven bands, with values between 0.1 and 1.
        ringBands[i] = 0.55f + 0.45f * std::sin(t * 40.0f) * std::sin(t * 13.0f + 1.0f);
    }
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            const float dx = static_cast<float>(x) + 0.5f - m.x;
            const float dy = static_cast<float>(y) + 0.5f - m.y;
            const float u = dx * ca + dy * sa;
            // Undoes the tilt, then the flattening, so the ellipse can be tested as a circle: 24
            // pixels off the long axis count as 100.
            const float v = (-dx * sa + dy * ca) / squash;
            if ((v >= 0.0f) != front) continue;
            const float rr = std::sqrt(u * u + v * v);
            if (rr < inner - 1.0f || rr > outer + 1.0f) continue;
            const float t = (rr - inner) / (outer - inner);
            // The clamp keeps the index within the table for pixels in the one pixel margin around
            // the band.
            const float bands = ringBands[static_cast<std::size_t>(clamp01(t) * 255.0f)];
            const float fadeEdge = clamp01((rr - inner) * 0.8f) * clamp01((outer - rr) * 0.8f);
            const float a = clamp01(bands) * fadeEdge * (0.85f - 0.35f * t);
            c.blend(x, y, shade(k.ringColor, (v < 0.0f ? -0.35f : 0.0f)), a, Blend::Over);
        }
    }
}

} // namespace

Picture makePlanet(int index, Rng& rng) {
    const PlanetLook k = look(std::clamp(index, 0, kDecorPlanetCount - 1));
    const float r = static_cast<float>(k.diameter) * 0.5f;
    // The ring reaches 1.95 r to each side and the canvas 2.05 r; r = 100 gives about 410 by 260.
    // Without a ring, 12 pixels per side leave room for the glow.
    const int w = k.ring ? static_cast<int>(r * 4.1f) : k.diameter + 24;
    const int h = k.ring ? static_cast<int>(r * 2.6f) : k.diameter + 24;
    Canvas c(w, h);
    const Vec2 m{static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f};
    // A huge period never repeats on a planet; lookups are offset so they stay inside it.
    const ValueNoise noise(static_cast<std::uint32_t>(rng.next()), 4096, 4096);
    glow(c, m, r + 12.0f, k.atmosphere, 0.35f);
    if (k.ring) paintRing(c, m, r, k, false);
    paintSphere(c, m, r, k, noise);
    if (k.surface == Surface::Rock) {
        // Craters on the lit face: a dark bowl and a bright lip.
        for (int i = 0; i < 9; ++i) {
            const float a = rng.range(0.0f, 6.2832f);
            // The square root spreads craters evenly over the disc instead of crowding the middle,
            // and 0.75 keeps their centres away from the limb.
            const float d = std::sqrt(rng.uniform()) * r * 0.75f;
            const Vec2 at{m.x + std::cos(a) * d, m.y + std::sin(a) * d};
            const float cr = rng.range(0.05f, 0.14f) * r * (1.0f - d / r * 0.5f);
            // Flattens craters near the limb as if seen at an angle: at d = 0.75 r the height is
            // 0.66 of the width.
            const float squash = std::sqrt(std::max(0.2f, 1.0f - (d / r) * (d / r)));
            // The pale lip goes first, shifted away from the light; the bowl then covers all but a
            // crescent at the lower right.
            fillEllipse(c, {at.x + cr * 0.12f, at.y + cr * 0.12f}, cr, cr * squash, Paint::solid(withAlpha(palette::white, 0.12f)));
            fillEllipse(c, at, cr, cr * squash, Paint::solid(withAlpha(palette::outline, 0.35f)));
        }
    }
    if (k.ring) paintRing(c, m, r, k, true);
    return c.toPicture(100.0f);
}

} // namespace art
