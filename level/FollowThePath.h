#pragma once
// Moves its object along a smooth curve through a list of points, closed paths included.
#include <vector>

#include "platform/engine/Component.h"

namespace nebula {

class FollowThePath : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> path;
    float speed = 0;  // percent of the whole path per second
    bool rotationByPath = false;
    bool loop = false;
    float currentPathPercent = 0;
    std::vector<engine::Vec3> pathPositions;
    bool movingIsActive = false;

    void onFrame() override;
    void SetPath();

    static std::vector<engine::Vec3> CreatePoints(const std::vector<engine::Vec3>& path);
    static engine::Vec3 Interpolate(const std::vector<engine::Vec3>& path, float t);

private:
    // CreatePoints into a buffer the caller keeps, so rebuilding allocates nothing.
    static void BuildCurve(const std::vector<engine::Vec3>& path, std::vector<engine::Vec3>& out);
    std::vector<engine::Vec3> curve_;
};

}  // namespace nebula
