#pragma once
// A boss volley: where it appears it fires one pattern of bullets (a fan, an aimed burst or
// a ring, taking turns every few seconds of scene time so the fight can be learned), then goes.
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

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
