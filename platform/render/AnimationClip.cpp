/*
 * Evaluates a curve by blending linearly between the two keys around a time.
 */
#include "platform/render/AnimationClip.h"

#include <algorithm>

#include "platform/engine/Math.h"

namespace engine {

float AnimationCurve::evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Keys must be sorted by time. With keys (0, 10) and (2, 20), time 0.5 is a quarter of the way
    // and gives 12.5.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    const float span = b.time - a.time;
    return span > 0 ? lerp(a.value, b.value, (t - a.time) / span) : b.value;
}

}  // namespace engine
