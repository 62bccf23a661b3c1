#pragma once
// Tells the player, once a run, that progress cannot be saved: a small banner along the top
// of the screen, above every other canvas, that takes no touches and goes after a few
// seconds. It watches the preference store after each frame.
#include "platform/engine/Ref.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace nebula {

class SaveNotice {
public:
    static constexpr const char* kMessage = "Progress cannot be saved: the data folder cannot be written.";
    static constexpr double kShowSeconds = 6;  // real time, so a paused game still loses it

    explicit SaveNotice(engine::Runtime& runtime) : runtime_(runtime) {}

    void afterFrame();
    bool shown() const { return shown_; }

private:
    void show();

    engine::Runtime& runtime_;
    engine::Ref<engine::SceneObject> banner_;
    bool shown_ = false;
    double shownAt_ = 0;
};

}  // namespace nebula
