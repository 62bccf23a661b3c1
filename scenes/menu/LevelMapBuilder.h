#pragma once
// The level map screen, for both scenes that show it: screen 1 of the main menu
// (isGamePlay false) and the overlay of the gameplay scene opened from the result and pause
// screens (isGamePlay true). Five planets of ten level buttons "Level-0" ... "Level-49" in
// scroll views "Scroll View-0" ... "Scroll View-4", the planet buttons "Planets/Planet-N",
// the progress bar, the moving background, the back button and the balances.
#include <array>

#include "core/LevelNumbers.h"
#include "platform/engine/Math.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

namespace nebula {

// Where the map puts a planet's ten levels and how far it scrolls to show each: the same
// numbers build the buttons and fill ScrollToActiveLevel's positions.
struct LevelMapLayout {
    float viewportHeight = 0;
    float contentHeight = 0;
    std::array<engine::Vec2, kLevelsPerPlanet> slot{};  // button centres, from the content's bottom centre
    std::array<float, kLevelsPerPlanet> scrollY{};      // the content's anchored y that shows each slot
};
const LevelMapLayout& levelMapLayout();

// Built hidden under `canvas`; returns the map's root ("Map"), which carries the
// LevelSelectionHandler.
engine::SceneObject& buildLevelMap(engine::Runtime& rt, engine::SceneObject& canvas, bool isGamePlay);

}  // namespace nebula
