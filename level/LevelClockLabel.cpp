/*
 * Asks a running TimeController on the same object for its time every frame.
 */
#include "level/LevelClockLabel.h"

#include "menus/TimeController.h"
#include "platform/engine/SceneObject.h"

namespace nebula {

void LevelClockLabel::onFrame() {
    if (auto* clock = getComponent<TimeController>(); clock && clock->isTimerActive) clock->GetTime();
}

}  // namespace nebula
