/*
 * Fires one volley on start and destroys its own object. The scene time picks the pattern, the
 * pattern gives a list of angles, and each angle becomes one bullet at this position.
 */
#include "scenes/BulletSpread.h"

#include <cmath>
#include <vector>

#include "level/Player.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace nebula {

BulletSpread::Pattern BulletSpread::PatternAt(double sceneTime, float seconds) {
    if (seconds <= 0) return Pattern::Fan;
    // With 4 seconds a pattern, time 9 is turn 2, a ring. Adding 3 keeps a negative turn in range:
    // -1 becomes 2.
    const long long turn = static_cast<long long>(std::floor(sceneTime / seconds));
    switch (((turn % 3) + 3) % 3) {
        case 1:
            return Pattern::Aimed;
        case 2:
            return Pattern::Ring;
        default:
            return Pattern::Fan;
    }
}

// A target straight below gives 0, one directly to the right 90; one at the same spot gives 0.
float BulletSpread::AimAngle(engine::Vec3 from, engine::Vec3 to) {
    const engine::Vec2 d = (to - from).xy();
    if (d.lengthSquared() < 1e-8f) return 0;
    // A bullet with negative speed flies along -up = (sin a, -cos a).
    return std::atan2(d.x, -d.y) / engine::kDegToRad;
}

std::vector<float> BulletSpread::Angles(Pattern pattern, int fanCount, float fanArc, int aimedCount,
                                        float aimedSpacing, int ringCount, float aimAngle) {
    std::vector<float> out;
    auto spread = [&out](int n, float centre, float step) {
        // Centred on the middle: three bullets 9 apart leave at -9, 0 and 9 from the centre.
        for (int i = 0; i < n; ++i) out.push_back(centre + (static_cast<float>(i) - (n - 1) * 0.5f) * step);
    };
    switch (pattern) {
        case Pattern::Fan:
            // A single bullet has no gaps, and the check avoids dividing by zero.
            spread(fanCount, 0, fanCount > 1 ? fanArc / static_cast<float>(fanCount - 1) : 0);
            break;
        case Pattern::Aimed:
            spread(aimedCount, aimAngle, aimedSpacing);
            break;
        case Pattern::Ring:
            // Twelve bullets stand 30 degrees apart and end at 330, so 0 is not doubled.
            for (int i = 0; i < ringCount; ++i) out.push_back(360.0f * static_cast<float>(i) / static_cast<float>(ringCount));
            break;
    }
    return out;
}

void BulletSpread::onStart() {
    if (!bullet) {
        engine::logError("Boss volley has no bullet template.");
        runtime().destroy(&object());
        return;
    }
    const engine::Vec3 here = transform().position();
    const Pattern pattern = PatternAt(time().time, patternSeconds);
    const float aim = Player::instance ? AimAngle(here, Player::instance->transform().position()) : 0.0f;
    for (float angle : Angles(pattern, fanCount, fanArc, aimedCount, aimedSpacing, ringCount, aim))
        runtime().instantiate(bullet, here, angle);
    runtime().destroy(&object());
}

}  // namespace nebula
