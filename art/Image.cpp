#include "art/Image.h"

#include <bit>
#include <cstring>

namespace art {

Image::Image(int w, int h, std::uint32_t fill)
    : width(w > 0 ? w : 0), height(h > 0 ? h : 0),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

bool Image::valid() const {
    return width > 0 && height > 0 &&
           pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

std::uint32_t packRgba(Rgba8 c) {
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

Rgba8 unpackRgba(std::uint32_t v) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &v, 4);
    return Rgba8{bytes[0], bytes[1], bytes[2], bytes[3]};
}

} // namespace art
