#pragma once
// One named, generated sprite with the numbers a sprite renderer needs.
#include <string>

#include "art/Image.h"

namespace art {

// pivot is in image fractions from the top-left; pixelsPerUnit maps pixels to world units.
struct Picture {
    std::string name;
    Image image;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    float pixelsPerUnit = 100.0f;
};

} // namespace art
