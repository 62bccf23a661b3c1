#pragma once
// The endless starfield behind a scene: two tiles of the planet's background that scroll down
// and wrap, in the world, so the world's sprites fly over it.
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

namespace nebula {

inline constexpr float kSkySpeed = -0.8f;  // world units per second
inline constexpr int kSkySorting = -10;

// The mover ("Background") with its two tiles; the planet's pictures come from the assets.
engine::SceneObject& buildSky(engine::Runtime& rt, float speed = kSkySpeed, int sorting = kSkySorting);

}  // namespace nebula
