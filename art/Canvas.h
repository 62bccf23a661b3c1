#pragma once
// A premultiplied float RGBA buffer that the generators paint on before quantising.
#include <vector>

#include "art/Color.h"
#include "art/Image.h"
#include "art/Picture.h"

namespace art {

enum class Blend { Over, Add };

// Premultiplied pixel: colour already multiplied by alpha, so layers add up simply.
struct Pixel {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// Working surface for one picture; every drawing helper writes into one of these.
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Pixel& at(int x, int y) { return pixels_[index(x, y)]; }
    const Pixel& at(int x, int y) const { return pixels_[index(x, y)]; }
    std::vector<Pixel>& pixels() { return pixels_; }
    const std::vector<Pixel>& pixels() const { return pixels_; }

    // Blends a straight colour into one pixel with the given coverage (0..1).
    void blend(int x, int y, Color c, float coverage, Blend mode) {
        Pixel& d = pixels_[index(x, y)];
        const float a = c.a * coverage;
        if (mode == Blend::Over) {
            const float k = 1.0f - a;
            d.r = c.r * a + d.r * k;
            d.g = c.g * a + d.g * k;
            d.b = c.b * a + d.b * k;
            d.a = a + d.a * k;
        } else {
            d.r += c.r * a;
            d.g += c.g * a;
            d.b += c.b * a;
            d.a = std::min(1.0f, d.a + a);
        }
    }

    void clear(Color c);
    void flipVertical();
    // Draws `src` scaled by `scale` with its top-left at (x, y), bilinear, source-over.
    void draw(const Canvas& src, float x, float y, float scale = 1.0f, float opacity = 1.0f);
    // A dark rim around everything drawn so far: silhouettes stay readable on busy skies.
    void outline(float width, Color c);
    // A soft halo of colour behind everything drawn so far.
    void glowBehind(float radius, Color c, float strength = 1.0f);

    Image toImage() const;
    // The finished picture as a sprite with the given pixels per world unit.
    Picture toPicture(float pixelsPerUnit) const;

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x); }
    std::vector<float> blurredAlpha(int radius) const;
    void under(const std::vector<float>& mask, Color c);

    int width_;
    int height_;
    std::vector<Pixel> pixels_;
};

} // namespace art
