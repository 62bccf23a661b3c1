#pragma once
// Sets the game up for the options given, picks the backend and runs it to the end.
//
// The game plugs in through AppHooks. Before setup runs, the runtime already holds its
// services: engine::Screen (540x960 logical pixels), engine::Input, engine::TextureStore
// (the backends upload from it) and the preference store of the data folder. setup
// registers the scenes and loads the first one (when it loads none, scene 0 is loaded).
//
//     nebula::AppHooks hooks;
//     hooks.setup = [](engine::Runtime& rt, const nebula::Options&) {
//         rt.registerScene(0, "Splash", buildSplash);
//         rt.loadScene(0);
//     };
//     hooks.onFocusLost = [](engine::Runtime& rt) { pauseTheGame(rt); };
//     return nebula::runApp(options, hooks);
#include <functional>
#include <iosfwd>
#include <string>

#include "app/Options.h"

namespace engine {
class Runtime;
}

namespace nebula {

// The game's part of a run.
struct AppHooks {
    // Registers the scenes and loads the first one.
    std::function<void(engine::Runtime&, const Options&)> setup;
    // The window lost focus or the app went to the background: the game pauses here.
    // The preference store is flushed right after.
    std::function<void(engine::Runtime&)> onFocusLost;
    // After the last frame, before the store's final flush.
    std::function<void(engine::Runtime&)> afterRun;
    // Before each fixed step, before the input's frame begins (where the bot's finger goes in).
    std::function<void(engine::Runtime&)> beforeStep;
    // Whether the bot's run is over (with --autoplay); the run then ends by FrameLoop::runEnds.
    std::function<bool(engine::Runtime&)> autoplayOver;
    // After each fixed step (the replay recorder's hashes).
    std::function<void(engine::Runtime&)> afterStep;
    // A replay plays: the window's own touches and keys are dropped (its close still works).
    bool replaying = false;
};

// What a run did, for the line a headless run without the bot prints.
struct RunReport {
    bool headless = false;
    long long frames = 0;
    int sceneIndex = -1;
    std::string sceneName;
    int taps = 0;
    int types = 0;
};

// `scene=1 name="MainMenu" time=3.0 taps=2 types=0`
std::string runLine(const RunReport& report);

// The exit status (see exitcode): 0 on success; 1 when a screenshot or UI dump was not
// saved; 3 when a --tap or --type could not be done; 4 when progress could not be saved
// (one error line says what and where). The gravest wins.
int runApp(const Options& options, const AppHooks& hooks, RunReport* report = nullptr);
// The showcase when --showcase is given, else the game (see runGame).
int runApp(const Options& options);
// The game: scene 0 (consent on a first start, the splash, then the launcher), or level --level N at once. With
// --autoplay the bot plays (the saved current level when no --level is given) and the run
// writes summaryLine() as the last line of `out`; a headless run without the bot writes
// runLine() instead. --campaign COUNT plays COUNT levels from --level N on, each in a
// runtime of its own (one summary line each, and a verbose line of resident memory after
// each). When a headless run ends: FrameLoop::runEnds. Every run records its level runs for
// the result screen's save (ReplayRecorder); --record FILE writes them at the end, and
// --replay FILE plays one back instead (runReplay).
// --journey N plays through the menus instead (runJourney).
int runGame(const Options& options, std::ostream& out);

// Resident memory of this process in MB (VmRSS), or -1 where /proc is missing.
double residentMegabytes();
// Bytes the program holds on the heap, in MB (free blocks the allocator keeps do not count).
double heapMegabytes();

}  // namespace nebula
