#pragma once
// Escape / Back, the Pause key (P) and a pad's Start toggle the pause screen during a level;
// losing focus pauses the game. The UI hears the keys first: with the pause screen up,
// Escape presses its Resume (a BackAction), and over an open level map it closes the map.
#include "platform/engine/Component.h"

namespace engine {
class Runtime;
}

namespace nebula {

class PauseKeyHandler : public engine::Component {
public:
    void onFrame() override;

    // The app calls this when the window loses focus or goes to the background.
    static void OnFocusLost(engine::Runtime& runtime);

    // Shows the pause screen and pauses; false when there is nothing to pause.
    bool PauseLevel();
    // Resumes the way the pause screen's Resume button does; false when not paused.
    bool ResumeLevel();
};

}  // namespace nebula
