/*
 * Converts colours between HTML hex text, float channels and a packed integer.
 */
#include "platform/engine/Math.h"

#include <cctype>

namespace engine {

std::optional<Color> Color::fromHtml(const std::string& text) {
    if (text.size() < 2 || text[0] != '#') return std::nullopt;
    const std::string hex = text.substr(1);
    // Checking every digit first lets nibble assume valid input.
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    auto nibble = [](char c) -> int {
        return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
    };
    auto byteAt = [&](std::size_t i) { return (nibble(hex[i]) * 16 + nibble(hex[i + 1])) / 255.0f; };
    if (hex.size() == 3) {
        // Multiplying by 17 doubles the digit: 8 becomes 136, or 0x88, and f becomes 255.
        return Color(nibble(hex[0]) * 17 / 255.0f, nibble(hex[1]) * 17 / 255.0f, nibble(hex[2]) * 17 / 255.0f, 1);
    }
    if (hex.size() == 6) return Color(byteAt(0), byteAt(2), byteAt(4), 1);
    if (hex.size() == 8) return Color(byteAt(0), byteAt(2), byteAt(4), byteAt(6));
    return std::nullopt;
}

std::uint32_t Color::toRgba8() const {
    // Adding 0.5 before truncation rounds to nearest. Red lands in the top byte, so opaque red is
    // 0xFF0000FF.
    auto q = [](float v) { return static_cast<std::uint32_t>(clamp01(v) * 255.0f + 0.5f); };
    return (q(r) << 24) | (q(g) << 16) | (q(b) << 8) | q(a);
}

}  // namespace engine
