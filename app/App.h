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
    // The run also ends when this returns true; headless tells which backend runs.
    std::function<bool(engine::Runtime&, bool headless)> stopWhen;
};

// 0 on success; 1 when the run could not do what was asked (a screenshot not saved).
int runApp(const Options& options, const AppHooks& hooks);
// The showcase when --showcase is given, else the game (see runGame).
int runApp(const Options& options);
// The game: scene 0 (the splash, then the launcher), or level --level N at once. With
// --autoplay the bot plays (the saved current level when no --level is given); a headless
// autoplay run ends a second after the result screen and writes summaryLine() as the last
// line of `out`. --campaign COUNT plays COUNT levels from --level N on, each in a runtime of
// its own (one summary line each, and a verbose line of resident memory after each).
int runGame(const Options& options, std::ostream& out);

}  // namespace nebula
