#pragma once
// The three food bombs, drawn at any size so the bombs and their pickups match.
#include "art/Canvas.h"
#include "art/Geometry.h"

namespace art {

// Each fits a square of `size` pixels centred on `centre`, fuse spark included.
void paintPatty(Canvas& c, Vec2 centre, float size);
void paintMayyo(Canvas& c, Vec2 centre, float size);
void paintBurger(Canvas& c, Vec2 centre, float size);

} // namespace art
