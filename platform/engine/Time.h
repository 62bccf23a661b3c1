#pragma once
// The frame clock: scaled game time and real time.

namespace engine {

struct Time {
    float deltaTime = 0;          // scaled duration of this frame
    double time = 0;              // scaled seconds since start
    float unscaledDeltaTime = 0;  // real duration of this frame
    double realTime = 0;          // real seconds since start
    float timeScale = 1;
    long long frameCount = 0;
};

}  // namespace engine
