#pragma once
// A sprite (or, without one, a solid block of colour) filling its rectangle; can be
// partly filled for bars, or nine-sliced for panels.
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };
// Horizontal: Left / Right; Vertical: Bottom / Top.
enum class FillOrigin { Left = 0, Bottom = 0, Right = 1, Top = 1 };

// Border of a sliced sprite, in sprite pixels.
struct SliceBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
};

class Image : public Graphic {
public:
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    SliceBorder border;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount) { fillAmount_ = clamp01(amount); }
    // Sizes the rectangle to the sprite's pixels (at 100 pixels per unit).
    void setNativeSize();

    void draw(DrawList& out, const UiDrawArgs& args) const override;

private:
    float fillAmount_ = 1;
};

}  // namespace engine
