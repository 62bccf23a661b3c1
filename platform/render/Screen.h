#pragma once
// The logical screen in pixels. Screen points have their origin at the bottom left, y up.

namespace engine {

struct Screen {
    int width = 540;
    int height = 960;
    float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

}  // namespace engine
