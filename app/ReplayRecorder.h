#pragma once
// Records level runs while the game plays, without touching them: it notes the state each
// level starts from (RunStart, when scene 2 is about to be built), then every input event,
// video report and focus loss with its frame, and the state hash every second. It answers
// two asks: the result screen's save of the run being played (through the runtime's
// ReplayShelf, into the data folder's replays/), and --record's file of everything since the
// first level start, written when the program ends.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AutoplayRun.h"
#include "app/ReplayFile.h"
#include "app/RunStart.h"
#include "core/ReplayShelf.h"

namespace engine {
class Runtime;
}

namespace nebula {

class ReplayRecorder {
public:
    struct Settings {
        RunStart::Setup setup;
        // Keep everything from the first level start (--record); otherwise only the level run
        // being played is kept, and nothing once another scene loads.
        bool keepAll = false;
        bool autoplay = false;  // the bot plays; written in the header
        // The summary line's safety cap, as the run that prints it has it.
        double summaryCapSeconds = 1e12;
    };

    // Listens to the runtime's scene loads, input and ad service, and installs its shelf.
    ReplayRecorder(engine::Runtime& runtime, Settings settings);
    // Stops listening; the runtime must still be alive.
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Once a frame, before the input's frame begins: the answers to last frame's saves.
    void beforeStep();
    // After each fixed step: the second's hash, then the saves asked for in the frame. Their
    // answers wait for the next frame, so a replay that ends with the frame of a save ends in
    // the state the saved one did.
    void afterStep();
    // The window lost focus (the game pauses right after).
    void focusLost();

    // Everything from the first level start to now (keepAll only); `summary` overrides the
    // watcher's line (the bot's own run, whose cap counts from the program's start).
    std::optional<Replay> wholeRecording(const std::optional<std::string>& summary = std::nullopt);
    // The level run being played, from its level's start to now; nothing once another scene
    // has loaded.
    std::optional<Replay> lastRun();
    // The summary line of the run being watched.
    std::string summary() const;
    // Why the recording stopped early (too many events), or empty.
    const std::string& problem() const { return problem_; }

private:
    struct Start {
        RunStart start;
        long long frame = 0;  // the clock's frame count when the level was about to be built
    };
    // An event at the clock's frame count `at` (fed after frame `at`, or taking effect at
    // the start of frame `at` + 1).
    struct Stamped {
        long long at = 0;
        ReplayEvent event;
    };

    void levelLoading(int index);
    void levelBuilt(int index);
    void add(ReplayEvent::Kind kind, long long at, const engine::InputEvent* input);
    void hashNow();
    Replay build(const Start& from, const std::string& summary);
    void saveAsked();

    engine::Runtime& runtime_;
    Settings settings_;
    AutoplayRun watcher_;
    ReplayShelf* shelf_ = nullptr;  // the runtime's
    std::optional<Start> first_;
    std::optional<Start> last_;
    bool startHashDue_ = false;
    std::vector<Stamped> events_;
    std::vector<ReplayHash> hashes_;  // at the clock's frame counts
    std::vector<ReplayShelf::Done> saves_;
    std::vector<std::pair<ReplayShelf::Done, ReplayShelf::Saved>> answers_;
    std::string problem_;
};

}  // namespace nebula
