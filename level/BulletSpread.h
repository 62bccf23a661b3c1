#pragma once
// A volley: where it appears it fires one pattern of bullets, then goes. The boss's takes turns
// between a fan, an aimed burst and a ring every few seconds of scene time, so the fight can
// be learned; an ordinary enemy's grows with the planet of the level (one straight shot on
// the first planet, an aimed fan of five on the last).
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

#include <vector>

namespace nebula {

class BulletSpread : public engine::Component {
public:
    enum class Pattern { Fan, Aimed, Ring };

    engine::Template bullet;   // an enemy bullet flying down along its own up axis (negative speed)
    int fanCount = 7;
    float fanArc = 70;         // degrees across the whole fan
    int aimedCount = 3;
    float aimedSpacing = 9;    // degrees between the aimed bullets
    int ringCount = 12;
    float patternSeconds = 4;  // each pattern holds this long
    bool byPlanet = false;     // an ordinary enemy's shot: the planet's row of PlanetShots()

    // One planet's enemy shot.
    struct PlanetShot {
        Pattern pattern;  // Fan (centred straight down) or Aimed
        int count;
        float spread;      // degrees between bullets
        float speedScale;  // of the bullet's own speed
    };
    static const std::vector<PlanetShot>& PlanetShots();
    static const PlanetShot& PlanetShotFor(int levelNo);

    void onStart() override;

    // Which pattern fires at a moment of scene time.
    static Pattern PatternAt(double sceneTime, float patternSeconds);
    // Spawn rotations (degrees) of a pattern; aimAngle points the aimed burst.
    static std::vector<float> Angles(Pattern pattern, int fanCount, float fanArc, int aimedCount, float aimedSpacing,
                                     int ringCount, float aimAngle);
    // The rotation that sends a downward-flying bullet from `from` towards `to`.
    static float AimAngle(engine::Vec3 from, engine::Vec3 to);
};

}  // namespace nebula
