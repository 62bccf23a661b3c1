#pragma once
// The program's icon for desktops and launchers: the first drone on a round badge.
#include "art/Image.h"

namespace art {

inline constexpr int kAppIconMinSize = 16;
inline constexpr int kAppIconMaxSize = 1024;

// A square picture `size` pixels wide, painted at that size (not scaled down from a big
// one, so small icons stay sharp), transparent outside the badge. The same size always
// gives the same pixels; a size outside kAppIconMinSize..kAppIconMaxSize gives an empty image.
Image makeAppIcon(int size);

}  // namespace art
