/*
 * Works in two phases: onStart scales the picture and its box, then onFrame compares positions
 * from frame to frame until the boss has stopped. StartLoop then hands a closed list of points to
 * FollowThePath, which does the flying from there on. The looping_ flag makes that handover happen
 * once.
 */
#include "level/BossManoeuvre.h"

#include <algorithm>
#include <cmath>

#include "level/FollowThePath.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace nebula {

std::vector<engine::Vec3> BossManoeuvre::LoopPoints(engine::Vec3 centre, float halfWidth, float halfHeight,
                                                    int points) {
    // The result has n + 1 entries. With 12 points and the default half sizes, entry 1 is at 30
    // degrees, 1.15 right and about 0.78 below the centre.
    std::vector<engine::Vec3> out;
    const int n = std::max(points, 4);
    for (int i = 0; i <= n; ++i) {
        const float t = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(n);
        out.push_back(centre + engine::Vec3{halfWidth * std::sin(t), -halfHeight * std::sin(2 * t), 0});
    }
    out.back() = centre;  // exactly closed, so the path wraps round without a kink
    return out;
}

void BossManoeuvre::onStart() {
    last_ = transform().position();
    // The enemy has put the wave's picture on the renderer by now (it starts first).
    auto* renderer = getComponent<engine::SpriteRenderer>();
    if (!renderer || !renderer->sprite) {
        engine::logError("Boss has no picture to size.");
        return;
    }
    const engine::Vec2 size = renderer->size();
    // The longer side decides: a 4 by 2 picture with width 3 is scaled by 0.75 on both axes.
    const float scale = width / std::max(size.x, size.y);
    transform().setLocalScale({scale, scale, 1});
    if (auto* box = getComponent<engine::BoxCollider2D>()) box->setSize(size * hitboxShare);
}

void BossManoeuvre::onFrame() {
    if (looping_) return;
    const engine::Vec3 here = transform().position();
    if (time().deltaTime <= 0) return;  // paused: not moving proves nothing
    if ((here - last_).lengthSquared() < 1e-10f) {
        if (++still_ >= settleFrames) StartLoop();
    } else {
        // Any movement restarts the count, so the still frames must be consecutive.
        still_ = 0;
    }
    last_ = here;
}

void BossManoeuvre::StartLoop() {
    // Set before the lookup, so a missing FollowThePath is logged once and not every frame.
    looping_ = true;
    auto* follow = getComponent<FollowThePath>();
    if (!follow) {
        engine::logError("Boss has no FollowThePath to fly its loop.");
        return;
    }
    // The loop's points stay where they are put: under the wave, not under the boss.
    engine::SceneObject* holder = object().parent();
    follow->path.clear();
    int i = 0;
    for (const engine::Vec3& p : LoopPoints(transform().position(), loopHalfWidth, loopHalfHeight, loopPoints)) {
        auto& point = runtime().createObject("BossLoop" + std::to_string(i++), holder);
        point.transform().setPosition(p);
        follow->path.push_back(&point.transform());
    }
    follow->loop = true;
    follow->speed = loopSeconds > 0 ? 100.0f / loopSeconds : 0.0f;
    // SetPath copies the point positions, so it must come after the list is filled.
    follow->SetPath();
}

}  // namespace nebula
