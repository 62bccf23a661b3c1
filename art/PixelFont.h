#pragma once
// A 3x5 pixel font for labels on contact sheets and debug pictures.
#include <string_view>

#include "art/Canvas.h"

namespace art {

// Letters (either case), digits, '_', '-', '.', ':', '+', '/'; anything else is a gap.
void drawText(Canvas& c, int x, int y, std::string_view text, Color color, int scale = 1);
int textWidth(std::string_view text, int scale = 1);

} // namespace art
