#pragma once
// The finished picture handed to the renderer: RGBA8, rows top to bottom.
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace art {

// Each pixel is four bytes R, G, B, A in memory order (SDL_PIXELFORMAT_RGBA32, which is
// ABGR8888 on little-endian machines). Alpha is straight, not premultiplied.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Image() = default;
    Image(int w, int h, std::uint32_t fill = 0);

    bool valid() const;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
    void set(int x, int y, std::uint32_t v) { pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = v; }
};

struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};

// Packs so that the bytes land as R, G, B, A in memory on any machine.
inline std::uint32_t packRgba(Rgba8 c) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
               (static_cast<std::uint32_t>(c.b) << 16) | (static_cast<std::uint32_t>(c.a) << 24);
    } else {
        const std::uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
        std::uint32_t v = 0;
        std::memcpy(&v, bytes, 4);
        return v;
    }
}

inline Rgba8 unpackRgba(std::uint32_t v) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &v, 4);
    return Rgba8{bytes[0], bytes[1], bytes[2], bytes[3]};
}

} // namespace art
