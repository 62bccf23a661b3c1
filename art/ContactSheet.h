#pragma once
// One picture showing many pictures side by side with their names, for looking at the art.
#include <vector>

#include "art/Image.h"
#include "art/Picture.h"

namespace art {

// Each picture is scaled down to fit a cell of `cell` pixels (and up too when `enlarge`),
// on a checker that shows transparency, with its name under it.
Image contactSheet(const std::vector<Picture>& pictures, int cell = 136, int columns = 8, bool enlarge = false);

} // namespace art
