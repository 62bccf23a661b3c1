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
};

}  // namespace nebula
