#pragma once
// Where each sprite was drawn at the end of the step before the last one, so a display faster
// than the fixed step can show the moments in between. Drawing reads it; nothing else does,
// so the simulation runs the same with or without it.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class Runtime;
class SpriteRenderer;
struct Particle;

// A world position and turn, as drawn.
struct Pose {
    Vec2 position;
    float rotation = 0;  // degrees
};

// The pose a fraction `alpha` (0..1) of the way from `from` to `to`; the turn takes the
// shorter way round, so 350 to 10 degrees passes 0, not 180.
Pose blendPose(const Pose& from, const Pose& to, float alpha);

// A step that moved an object further than `limit` world units was a jump (a tile wrapped
// round, an object put somewhere new), not motion: it is drawn where it is, never smeared.
bool isJump(const Pose& from, const Pose& to, float limit);

// A particle's pose `alpha` of the way through the step of `delta` scaled seconds that just
// ran. A particle born during that step is drawn where it is.
Pose particlePose(const Particle& particle, float delta, float alpha);

class MotionHistory {
public:
    // Further than this in one step is a jump (the fastest bullet moves a fifth of a unit).
    static constexpr float kJumpDistance = 2.5f;

    // Notes the pose of every sprite that would be drawn now; call it before the last step
    // of a presented frame.
    void capture(Runtime& runtime);
    void clear() { samples_.clear(); }

    // The sprite's pose at the last capture; false when it was not drawn then, or has been
    // switched off and on (a pooled object reused) or made anew since.
    bool previous(const SpriteRenderer& sprite, Pose& out) const;
    std::size_t size() const { return samples_.size(); }

private:
    struct Sample {
        const SpriteRenderer* sprite;
        std::uint64_t serial;
        Pose pose;
    };
    std::vector<Sample> samples_;  // sorted by sprite
};

// How a presented frame is drawn between two steps: `alpha` of the way from the captured
// poses to the present ones. `delta` is the scaled length of the last step.
struct FrameBlend {
    const MotionHistory* history = nullptr;
    float alpha = 1;
    float delta = 0;
};

}  // namespace engine
