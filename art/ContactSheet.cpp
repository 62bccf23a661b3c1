/*
 * Lays pictures out in rows, left to right, over a checker and returns the sheet as one image.
 * Each picture becomes a premultiplied canvas again so that Canvas::draw can scale, centre and
 * blend it. One without a valid image still keeps its cell and its name.
 */
#include "art/ContactSheet.h"

#include <algorithm>

#include "art/Canvas.h"
#include "art/PixelFont.h"

namespace art {

namespace {

// Colour is multiplied by alpha here because Canvas expects it; without that, half-clear edges
// would come out too bright.
Canvas toCanvas(const Image& img) {
    Canvas c(img.width, img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Rgba8 p = unpackRgba(img.at(x, y));
            const float a = static_cast<float>(p.a) / 255.0f;
            c.at(x, y) = Pixel{static_cast<float>(p.r) / 255.0f * a, static_cast<float>(p.g) / 255.0f * a,
                               static_cast<float>(p.b) / 255.0f * a, a};
        }
    return c;
}

} // namespace

Image contactSheet(const std::vector<Picture>& pictures, int cell, int columns, bool enlarge) {
    const int cols = std::max(1, columns);
    const int label = 10;
    // Rounds up: 17 pictures in 8 columns need (17 + 7) / 8 = 3 rows. An empty list still gets
    // one.
    const int rows = std::max(1, static_cast<int>((pictures.size() + static_cast<std::size_t>(cols) - 1) / static_cast<std::size_t>(cols)));
    Canvas sheet(cols * cell, rows * (cell + label));
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) {
            const float v = ((x / 8 + y / 8) % 2 == 0) ? 0.16f : 0.22f;
            sheet.at(x, y) = Pixel{v * 0.8f, v * 0.8f, v, 1.0f};
        }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Image& img = pictures[i].image;
        const int cx = static_cast<int>(i % static_cast<std::size_t>(cols)) * cell;
        const int cy = static_cast<int>(i / static_cast<std::size_t>(cols)) * (cell + label);
        if (img.valid()) {
            // Leaves 4 pixels on either side of the longer dimension: in a 136 pixel cell, a 256
            // pixel picture is scaled by 128 / 256 = 0.5. With a cell of 8 or less the scale is
            // not positive and draw skips the picture.
            const float fit = static_cast<float>(cell - 8) / static_cast<float>(std::max(img.width, img.height));
            const float scale = enlarge ? fit : std::min(1.0f, fit);
            const float w = static_cast<float>(img.width) * scale;
            const float h = static_cast<float>(img.height) * scale;
            Canvas src = toCanvas(img);
            sheet.draw(src, static_cast<float>(cx) + (static_cast<float>(cell) - w) * 0.5f,
                       static_cast<float>(cy) + (static_cast<float>(cell) - h) * 0.5f, scale);
        }
        drawText(sheet, cx + 3, cy + cell + 2, pictures[i].name, Color{0.9f, 0.95f, 1.0f, 1.0f});
    }
    return sheet.toImage();
}

} // namespace art
