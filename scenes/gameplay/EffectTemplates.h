#pragma once
// The effect templates: explosions, hit sparks, the electric spark, bomb blasts, and the
// muzzle flash every gun mount carries.
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"

namespace nebula {

struct EffectTemplates {
    engine::Template explosion;      // an enemy goes
    engine::Template bigExplosion;   // the drone or a boss goes
    engine::Template hitSpark;       // a hit the enemy survives
    engine::Template electricSpark;  // an electrocution arc lands
    engine::Template bombBlast;      // a bomb goes off (scaled to its blast radius)
};

EffectTemplates makeEffectTemplates();

// Gives a gun mount its muzzle flash: a particle system the weapon starts on each volley.
void addMuzzleFlash(engine::SceneObject& mount);
// A looping engine glow behind a drone.
void addThruster(engine::SceneObject& drone, engine::Vec3 at, float size);

}  // namespace nebula
