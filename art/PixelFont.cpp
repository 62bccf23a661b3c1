/*
 * Draws text by turning each character into a 15-bit mask and each set bit into a block of scale
 * by scale pixels. Characters advance by four columns, three for the glyph and one blank, and
 * textWidth uses the same step, so the two must change together. Text stays on one line.
 */
#include "art/PixelFont.h"

#include <cctype>
#include <cstdint>

namespace art {

namespace {

// Five rows of three bits per glyph, top row first, high bit on the left.
std::uint16_t glyph(char ch) {
    // Indexed by letter, 'a' first. The digit separators split the rows: 111'010'010'010'010 is a
    // bar above a stem, the T.
    static constexpr std::uint16_t letters[26] = {
        0b010'101'111'101'101, 0b110'101'110'101'110, 0b011'100'100'100'011, 0b110'101'101'101'110,
        0b111'100'110'100'111, 0b111'100'110'100'100, 0b011'100'101'101'011, 0b101'101'111'101'101,
        0b111'010'010'010'111, 0b001'001'001'101'010, 0b101'101'110'101'101, 0b100'100'100'100'111,
        0b101'111'111'101'101, 0b110'101'101'101'101, 0b010'101'101'101'010, 0b110'101'110'100'100,
        0b010'101'101'110'011, 0b110'101'110'101'101, 0b011'100'010'001'110, 0b111'010'010'010'010,
        0b101'101'101'101'111, 0b101'101'101'101'010, 0b101'101'111'111'101, 0b101'101'010'101'101,
        0b101'101'010'010'010, 0b111'001'010'100'111};
    static constexpr std::uint16_t digits[10] = {
        0b111'101'101'101'111, 0b010'110'010'010'111, 0b110'001'010'100'111, 0b110'001'010'001'110,
        0b101'101'111'001'001, 0b111'100'110'001'110, 0b011'100'111'101'111, 0b111'001'010'010'010,
        0b111'101'111'101'111, 0b111'101'111'001'110};
    // The character functions are undefined for negative values, which a plain char can hold,
    // hence the unsigned copy.
    const unsigned char u = static_cast<unsigned char>(ch);
    if (std::isalpha(u)) return letters[std::tolower(u) - 'a'];
    if (std::isdigit(u)) return digits[u - '0'];
    switch (ch) {
    case '_': return 0b000'000'000'000'111;
    case '-': return 0b000'000'111'000'000;
    case '.': return 0b000'000'000'000'010;
    case ':': return 0b000'010'000'010'000;
    case '+': return 0b000'010'111'010'000;
    case '/': return 0b001'001'010'100'100;
    // An empty mask paints nothing, but the caller still advances, which makes the gap.
    default: return 0;
    }
}

} // namespace

// Includes the blank column after the last character: three characters at scale 2 give 24 pixels,
// the last 2 of them empty.
int textWidth(std::string_view text, int scale) { return static_cast<int>(text.size()) * 4 * scale; }

void drawText(Canvas& c, int x, int y, std::string_view text, Color color, int scale) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint16_t g = glyph(text[i]);
        const int gx = x + static_cast<int>(i) * 4 * scale;
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                // Bit 14 is the top left and bit 0 the bottom right. Row 1, column 2 reads bit (4
                // - 1) * 3 + 0 = 9.
                if (((g >> ((4 - row) * 3 + (2 - col))) & 1u) == 0) continue;
                for (int sy = 0; sy < scale; ++sy)
                    for (int sx = 0; sx < scale; ++sx) {
                        const int px = gx + col * scale + sx;
                        const int py = y + row * scale + sy;
                        // Clipping per pixel lets text hang over any edge and still show its
                        // visible part.
                        if (px >= 0 && py >= 0 && px < c.width() && py < c.height()) c.blend(px, py, color, 1.0f, Blend::Over);
                    }
            }
        }
    }
}

} // namespace art
