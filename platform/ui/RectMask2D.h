#pragma once
// Clips everything below it to its rectangle, for drawing and for touches (a scroll view's
// viewport). Rotated pieces are kept or dropped whole.
#include "platform/engine/Component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine
