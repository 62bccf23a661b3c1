#pragma once
// Gives the boss its size and its flight: the picture the wave hands it is grown to the
// boss's width (collider with it), and once the boss has reached its place it loops a
// figure of eight there through the boss's FollowThePath.
#include <vector>

#include "platform/engine/Component.h"

namespace nebula {

class BossManoeuvre : public engine::Component {
public:
    float width = 3.0f;        // world units across the picture
    float hitboxShare = 0.72f;  // of the picture, for the box collider
    float loopHalfWidth = 2.3f;
    float loopHalfHeight = 0.9f;
    int loopPoints = 12;
    float loopSeconds = 9;  // one figure of eight
    int settleFrames = 4;   // frames without moving (time running) that mean "arrived"

    void onStart() override;
    void onFrame() override;

    bool looping() const { return looping_; }
    // Points of the closed loop through `centre` (first and last are the centre itself).
    static std::vector<engine::Vec3> LoopPoints(engine::Vec3 centre, float halfWidth, float halfHeight, int points);

private:
    void StartLoop();

    engine::Vec3 last_{};
    int still_ = 0;
    bool looping_ = false;
};

}  // namespace nebula
