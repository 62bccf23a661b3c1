/*
 * Turns one volley object into a set of bullets and removes it in the same onStart. The pattern
 * comes either from the planet's row or from the scene clock, and Angles turns it into spawn
 * rotations. Rotation 0 means straight down, since the bullets fly against their up axis.
 */
#include "level/BulletSpread.h"

#include <cmath>
#include <vector>

#include "core/PlayerPreference.h"
#include "level/DirectMoving.h"
#include "level/Player.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace nebula {

const std::vector<BulletSpread::PlanetShot>& BulletSpread::PlanetShots() {
    // Planets 1 to 5: the enemies' fire is what makes later planets harder to survive.
    static const std::vector<PlanetShot> shots{
        {Pattern::Fan, 1, 0, 1.0f},
        {Pattern::Aimed, 1, 0, 1.05f},
        {Pattern::Fan, 2, 14, 1.1f},
        {Pattern::Aimed, 3, 11, 1.15f},
        {Pattern::Aimed, 5, 9, 1.35f},
    };
    return shots;
}

const BulletSpread::PlanetShot& BulletSpread::PlanetShotFor(int levelNo) {
    const auto& shots = PlanetShots();
    // Ten levels make a planet: level 37 reads row 3. Negative levels use the first row and levels
    // past the table use the last.
    const int planet = levelNo < 0 ? 0 : levelNo / 10;
    const int last = static_cast<int>(shots.size()) - 1;
    return shots[static_cast<std::size_t>(planet > last ? last : planet)];
}

BulletSpread::Pattern BulletSpread::PatternAt(double sceneTime, float seconds) {
    if (seconds <= 0) return Pattern::Fan;
    // With 4 seconds per pattern, time 9.5 gives turn 2, a ring. Volleys fired within the same
    // window share a pattern.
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

float BulletSpread::AimAngle(engine::Vec3 from, engine::Vec3 to) {
    const engine::Vec2 d = (to - from).xy();
    // With both points in the same place there is no direction, so the shot goes straight down.
    if (d.lengthSquared() < 1e-8f) return 0;
    // A bullet with negative speed flies along -up = (sin a, -cos a).
    return std::atan2(d.x, -d.y) / engine::kDegToRad;
}

std::vector<float> BulletSpread::Angles(Pattern pattern, int fanCount, float fanArc, int aimedCount,
                                        float aimedSpacing, int ringCount, float aimAngle) {
    std::vector<float> out;
    auto spread = [&out](int n, float centre, float step) {
        // Bullets lie evenly about the centre: three at 9 degrees around an aim of 20 leave at 11,
        // 20 and 29.
        for (int i = 0; i < n; ++i) out.push_back(centre + (static_cast<float>(i) - (n - 1) * 0.5f) * step);
    };
    switch (pattern) {
        case Pattern::Fan:
            // A fan of 7 over 70 degrees has 6 gaps, so it runs from -35 to 35. A single bullet
            // has no gap to divide by.
            spread(fanCount, 0, fanCount > 1 ? fanArc / static_cast<float>(fanCount - 1) : 0);
            break;
        case Pattern::Aimed:
            spread(aimedCount, aimAngle, aimedSpacing);
            break;
        case Pattern::Ring:
            // Stops one step short of 360, which would repeat the bullet at 0.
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
    const float aim = Player::instance ? AimAngle(here, Player::instance->transform().position()) : 0.0f;
    std::vector<float> angles;
    float speedScale = 1;
    if (byPlanet) {
        const PlanetShot& shot = PlanetShotFor(PlayerPreference::levelNo());
        // Angles divides the arc by count - 1 again, so the row's spacing comes back: 2 bullets at
        // 14 degrees leave at -7 and 7.
        const float arc = shot.spread * static_cast<float>(shot.count - 1);
        angles = Angles(shot.pattern, shot.count, arc, shot.count, shot.spread, 0, aim);
        speedScale = shot.speedScale;
    } else {
        angles = Angles(PatternAt(time().time, patternSeconds), fanCount, fanArc, aimedCount, aimedSpacing, ringCount,
                        aim);
    }
    for (float angle : angles) {
        engine::SceneObject* b = runtime().instantiate(bullet, here, angle);
        // Scales the spawned bullet only; a positive factor keeps the negative speed pointing
        // down.
        if (auto* mover = b ? b->getComponent<DirectMoving>() : nullptr) mover->speed *= speedScale;
    }
    runtime().destroy(&object());
}

}  // namespace nebula
