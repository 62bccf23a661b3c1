/*
 * Allocates a pixel buffer and checks that it still matches its dimensions.
 */
#include "art/Image.h"


namespace art {

// Negative sizes become 0, so Image(-5, 10) holds no pixels. The buffer is sized from the clamped
// members, which must stay declared before it.
Image::Image(int w, int h, std::uint32_t fill)
    : width(w > 0 ? w : 0), height(h > 0 ? h : 0),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

bool Image::valid() const {
    return width > 0 && height > 0 &&
           pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

} // namespace art
