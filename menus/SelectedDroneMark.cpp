/*
 * Each frame, turns on the mark whose index equals the selected drone's number and turns the
 * others off.
 */
#include "menus/SelectedDroneMark.h"

#include "core/PlayerPreference.h"

namespace nebula {

void SelectedDroneMark::onFrame() {
    const int selected = PlayerPreference::selectedDrone();
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i]) marks[i]->setActive(static_cast<int>(i) == selected);
}

}  // namespace nebula
