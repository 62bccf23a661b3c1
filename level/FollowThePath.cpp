#include "level/FollowThePath.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace nebula {

namespace {
// First and last point closer than this (squared) make a closed path.
constexpr float kClosedEpsilonSquared = 1e-10f;
// How far ahead the facing looks, as a share of the path.
constexpr float kLookAhead = 0.01f;
}  // namespace

void FollowThePath::SetPath() {
    currentPathPercent = 0;
    pathPositions.clear();
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (!path[i]) {
            engine::logError("Path point " + std::to_string(i) + " is not assigned.");
            pathPositions.clear();
            return;
        }
        pathPositions.push_back(path[i]->position());
    }
    if (pathPositions.size() < 2) {
        engine::logError("A path needs at least two points.");
        return;
    }
    BuildCurve(pathPositions, curve_);
    transform().setPosition(Interpolate(curve_, 0));
    if (!rotationByPath) transform().setRotation(0);
    movingIsActive = true;
}

void FollowThePath::onFrame() {
    if (!movingIsActive) return;
    currentPathPercent += speed / 100.0f * time().deltaTime;
    // Rebuilt into the same buffer every frame, so nothing is allocated while moving.
    BuildCurve(pathPositions, curve_);
    if (curve_.size() < 4) return;
    // The curve ends at t = 1: the last step lands on the end point instead of past it.
    const engine::Vec3 here = Interpolate(curve_, std::min(currentPathPercent, 1.0f));
    transform().setPosition(here);
    if (rotationByPath) {
        const engine::Vec3 ahead = Interpolate(curve_, currentPathPercent + kLookAhead);
        const engine::Vec2 d = (ahead - here).xy();
        if (d.lengthSquared() > 0) {
            // The right axis along the path, then a quarter turn: the up axis leads.
            const float degrees = std::atan2(d.y, d.x) / engine::kDegToRad;
            transform().setRotation(degrees - 90.0f);
        }
    }
    if (currentPathPercent > 1) {
        if (loop) {
            currentPathPercent = 0;
        } else {
            movingIsActive = false;
            runtime().destroy(&object());
        }
    }
}

std::vector<engine::Vec3> FollowThePath::CreatePoints(const std::vector<engine::Vec3>& path) {
    std::vector<engine::Vec3> v;
    BuildCurve(path, v);
    return v;
}

void FollowThePath::BuildCurve(const std::vector<engine::Vec3>& path, std::vector<engine::Vec3>& v) {
    const std::size_t n = path.size();
    v.clear();
    if (n == 0) return;
    if (n == 1) {
        v.assign(4, path[0]);
        return;
    }
    v.resize(n + 2);
    std::copy(path.begin(), path.end(), v.begin() + 1);
    if ((v[1] - v[n]).lengthSquared() < kClosedEpsilonSquared) {
        // Closed: wrap round so the curve passes the closing point smoothly.
        v[0] = v[n - 1];
        v[n + 1] = v[2];
    } else {
        v[0] = v[1] + (v[1] - v[2]);
        v[n + 1] = v[n] + (v[n] - v[n - 1]);
    }
}

engine::Vec3 FollowThePath::Interpolate(const std::vector<engine::Vec3>& path, float t) {
    const int length = static_cast<int>(path.size());
    if (length == 0) return {};
    if (length < 4) return path[static_cast<std::size_t>(std::min(1, length - 1))];
    float u = static_cast<float>(length - 3) * t;
    if (!std::isfinite(u)) u = 0;
    // Clamped before the conversion so a far-off t cannot overflow the index.
    const int i = static_cast<int>(std::floor(std::clamp(u, 0.0f, static_cast<float>(length - 4))));
    const float s = u - static_cast<float>(i);
    const engine::Vec3 a = path[static_cast<std::size_t>(i)];
    const engine::Vec3 b = path[static_cast<std::size_t>(i + 1)];
    const engine::Vec3 c = path[static_cast<std::size_t>(i + 2)];
    const engine::Vec3 d = path[static_cast<std::size_t>(i + 3)];
    return (b * 2 + (c - a) * s + (a * 2 - b * 5 + c * 4 - d) * (s * s) + (-a + b * 3 - c * 3 + d) * (s * s * s)) *
           0.5f;
}

}  // namespace nebula
