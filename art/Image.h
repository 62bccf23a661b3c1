#pragma once
// The finished picture handed to the renderer: RGBA8, rows top to bottom.
#include <cstdint>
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
std::uint32_t packRgba(Rgba8 c);
Rgba8 unpackRgba(std::uint32_t v);

} // namespace art
