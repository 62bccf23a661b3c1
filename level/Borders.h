#pragma once
// The rectangle the drone is kept in, derived from the camera's view.

namespace nebula {

struct Borders {
    float minXOffset = 1.5f;
    float maxXOffset = 1.5f;
    float minYOffset = 1.5f;
    float maxYOffset = 1.5f;
    float minX = 0;
    float maxX = 0;
    float minY = 0;
    float maxY = 0;
};

}  // namespace nebula
