#pragma once
// The level briefing screen, for both scenes: screen 2 of the main menu (isGamePlay false,
// with the level's planet behind it) and the gameplay scene's briefing panel over its map
// overlay (isGamePlay true). Title, objective, the three boosts with their counts, plus and
// tick signs, Play and Back.
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

namespace nebula {

// Built hidden under `canvas`; returns the screen's root ("Briefing"), which carries the
// LevelStartHandler.
engine::SceneObject& buildBriefing(engine::Runtime& rt, engine::SceneObject& canvas, bool isGamePlay);

}  // namespace nebula
