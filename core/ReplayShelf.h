#pragma once
// Where the result screen saves the run just played as a replay. The app puts one in the
// runtime (it records every level run); without one there is nothing to save and the result
// screen offers no save.
#include <functional>
#include <string>
#include <utility>

#include "platform/engine/Ref.h"

namespace engine {
class Runtime;
}

namespace nebula {

class ReplayShelf {
public:
    // The replays folder keeps this many, the newest.
    static constexpr int kKept = 10;

    // How a save went: the file written, or why none was.
    struct Saved {
        bool ok = false;
        std::string path;
        std::string problem;
    };
    using Done = std::function<void(const Saved&)>;
    // Takes the request and answers `done` later (once the frame has ended: the replay ends
    // with it); false when it cannot even take it.
    using Saver = std::function<bool(Done)>;

    // The runtime's shelf, or nullptr when the app put none there.
    static ReplayShelf* of(engine::Runtime& runtime);
    static ReplayShelf& install(engine::Runtime& runtime);

    void setSaver(Saver saver) { saver_ = std::move(saver); }
    bool available() const { return static_cast<bool>(saver_); }
    // Saves the run being played, from its level's start to the end of this frame. `done` is
    // heard while `owner` lives. False when there is no saver.
    bool saveLastRun(const engine::Lifetime& owner, Done done);

private:
    Saver saver_;
};

}  // namespace nebula
