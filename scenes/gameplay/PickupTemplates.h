#pragma once
// The pickup a destroyed enemy may leave, and the passing planets of the background.
#include <vector>

#include "platform/engine/Template.h"

namespace nebula {

// Drifts down slowly; its kind (and icon pickup_0..pickup_7) is drawn when it appears.
engine::Template makePickupTemplate();

// One template per decorative planet picture, placed above the view at varied x.
std::vector<engine::Template> makePlanetTemplates();

// Planet flight settings the level controller hands out.
inline constexpr float kPlanetSpeed = -0.9f;       // world units per second (down)
inline constexpr float kTimeBetweenPlanets = 16;   // seconds
inline constexpr float kTimeForNewPowerup = 7;     // seconds between pickup permissions

}  // namespace nebula
