#pragma once
// Marks a button as its screen's way back (a panel's Close, a screen's Back): Escape, a
// phone's Back and a pad's B press it while it is on the topmost screen.
#include "platform/engine/Component.h"

namespace engine {

class BackAction : public Component {};

}  // namespace engine
