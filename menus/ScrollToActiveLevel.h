#pragma once
// On the content of a planet's scroll view: each time it is shown, scrolls so the next
// level to play is in view when that level is on this planet, else to the planet's start.
// The scroll view object (the content's grandparent) is named "Scroll View-" + planet.
#include <array>

#include "platform/engine/Component.h"

namespace nebula {

class ScrollToActiveLevel : public engine::Component {
public:
    static constexpr int kSlots = 10;  // one per level of a planet
    // Vertical anchored positions of the content, one per level slot; the defaults are the
    // original map's, a map built with other positions replaces the whole row.
    std::array<float, kSlots> posY{0.0f,         -356.87451f,  -811.60211f, -1226.03699f, -1715.30103f,
                                   -2147.00391f, -2486.67993f, 2486.67993f, 2486.67993f,  2486.67993f};

    void onEnable() override;
};

}  // namespace nebula
