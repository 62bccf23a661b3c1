#pragma once
// How level numbers group into planets and which levels end with a boss: the one answer
// the level, the map and the briefing all use.
#include "core/PrefsKeys.h"

namespace nebula {

inline constexpr int kLevelsPerPlanet = 10;
inline constexpr int kPlanetCount = kLevelCount / kLevelsPerPlanet;

// The planet of a level (0-based); -1 for a negative level number, which has none.
constexpr int planetOf(int levelNo) { return levelNo >= 0 ? levelNo / kLevelsPerPlanet : -1; }

// Every fifth level (shown as 5, 10, 15, ...) ends with a boss.
constexpr bool isBossLevel(int levelNo) { return levelNo >= 0 && levelNo % 5 == 4; }

// Index into the game manager's boss pictures for a level: one boss picture per planet, so
// both boss levels of a planet show the same one. -1 where there is none.
constexpr int bossSpriteIndex(int levelNo) { return planetOf(levelNo); }

}  // namespace nebula
