#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <ostream>
#include <system_error>

#include "app/AutoplayRun.h"
#include "app/FrameLoop.h"
#include "app/WindowLoop.h"
#include "core/PlayerPreference.h"
#include "menus/PauseKeyHandler.h"
#include "platform/audio/AudioOutput.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "scenes/GameScenes.h"
#include "scenes/shared/AssetCache.h"
#include "scenes/shared/GameAssets.h"
#include "scenes/showcase/ShowcaseScene.h"

#if defined(__SANITIZE_ADDRESS__)
#define NEBULA_ASAN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NEBULA_ASAN_HEAP 1
#endif
#endif
#ifdef NEBULA_ASAN_HEAP
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace nebula {

namespace {

void preparePrefs(engine::Runtime& runtime, const Options& options) {
    const std::filesystem::path folder =
        options.dataDir.empty() ? engine::PreferenceStore::defaultFolder() : std::filesystem::path(options.dataDir);
    std::error_code ec;
    if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec)) {
        // Writing there would only fail again and again; the file itself stays untouched.
        engine::logError("The data folder " + folder.string() +
                         " is a file, not a folder; playing on without saving, progress is kept in memory only");
        runtime.setPrefs(std::make_unique<engine::PreferenceStore>());
        return;
    }
    // The store creates the folder and reports, once, when it cannot.
    runtime.setPrefs(std::make_unique<engine::PreferenceStore>(folder));
}

// Resident memory of this process in MB (VmRSS), or -1 where /proc is missing.
double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

// Bytes the program holds on the heap, in MB: unlike resident memory, free blocks the
// allocator keeps for later do not count.
double heapMegabytes() {
#ifdef NEBULA_ASAN_HEAP
    const double bytes = static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    const double bytes = static_cast<double>(info.uordblks + info.hblkhd);
#endif
    return bytes / (1024.0 * 1024.0);
}

std::unique_ptr<engine::SdlWindow> openWindow(const Options& options) {
    if (options.headless || !engine::SdlWindow::displayConfigured()) return nullptr;
    engine::WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.fonts.path = options.font;
    std::string error;
    auto window = engine::SdlWindow::open(settings, &error);
    if (!window) engine::logWarning("No window (" + error + "); running headless");
    return window;
}

}  // namespace

int runApp(const Options& options) {
    if (!options.showcase) return runGame(options, std::cout);
    AppHooks hooks;
    hooks.setup = [](engine::Runtime& runtime, const Options&) {
        runtime.registerScene(0, "Showcase", buildShowcaseScene);
        runtime.loadScene(0);
    };
    return runApp(options, hooks);
}

namespace {

// One run of the game; an autoplay run writes its summary line to `out` at the end.
int playGame(const Options& options, std::ostream& out) {
    AppHooks hooks;
    std::unique_ptr<AutoplayRun> run;
    RunSummary summary;
    hooks.setup = [&](engine::Runtime& runtime, const Options& opts) {
        GameAssets::of(runtime);
        registerGameScenes(runtime);
        if (opts.autoplay || opts.power) {
            AutoplayRun::Settings settings;
            settings.autoplay = opts.autoplay;
            settings.power = opts.power;
            settings.capSeconds = FrameLoop::kAutoplayCapSeconds;
            run = std::make_unique<AutoplayRun>(runtime, settings);
        }
        bool started = false;
        if (opts.level) {
            started = startLevelDirectly(runtime, *opts.level - 1);
        } else if (opts.autoplay) {
            // The bot plays where the player left off.
            started = startLevelDirectly(runtime, PlayerPreference::levelNo());
        }
        if (!started) runtime.loadScene(0);
    };
    hooks.onFocusLost = [](engine::Runtime& runtime) { PauseKeyHandler::OnFocusLost(runtime); };
    hooks.beforeStep = [&](engine::Runtime&) {
        if (run) run->beforeStep();
    };
    hooks.stopWhen = [&](engine::Runtime&, bool headless) { return headless && options.autoplay && run && run->over(); };
    hooks.afterRun = [&](engine::Runtime&) {
        if (run) summary = run->summary();
        run.reset();
    };
    const int code = runApp(options, hooks);
    if (options.autoplay) out << summaryLine(summary) << std::endl;
    return code;
}

}  // namespace

int runGame(const Options& options, std::ostream& out) {
    // --campaign: each level gets a runtime of its own, as a fresh start of the program would,
    // so a level plays the same whatever was played before it; only the process carries over.
    const int count = options.level ? options.campaign : 1;
    int code = 0;
    Options one = options;
    for (int k = 0; k < count && code == 0; ++k) {
        if (options.level) one.level = *options.level + k;
        code = playGame(one, out);
        if (!options.autoplay || !options.level) continue;
        char text[128];
        std::snprintf(text, sizeof text, "Level %d done: resident memory %.1f MB, heap in use %.1f MB", *one.level,
                      residentMegabytes(), heapMegabytes());
        engine::logInfo(text);
    }
    return code;
}

int runApp(const Options& options, const AppHooks& hooks) {
    engine::setLogVerbose(options.verbose);
    GameAssets::useCacheFolder(AssetCache::defaultFolder());
    engine::Runtime runtime(options.seed);
    preparePrefs(runtime, options);
    // Saving keeps to wall-clock seconds: a headless run at a thousand times real time would
    // otherwise write (and sync) the file a thousand times a second.
    runtime.setPrefsClock([start = std::chrono::steady_clock::now()] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    runtime.setService(std::make_shared<engine::Screen>());
    runtime.setService(std::make_shared<engine::TextureStore>());
    engine::Input::of(runtime);
    // Sound card in a window; headless runs stay silent and repeatable.
    const bool windowed = !options.headless && engine::SdlWindow::displayConfigured();
    engine::AudioOutput audio(runtime, windowed ? std::make_unique<engine::SdlAudioDevice>() : nullptr);

    if (hooks.setup) hooks.setup(runtime, options);
    if (runtime.activeSceneIndex() < 0 && runtime.hasScene(0)) runtime.loadScene(0);

    // The window is opened after set-up: its first frame then already has pictures.
    auto window = openWindow(options);
    FrameLoop loop(runtime, options, window == nullptr);
    if (hooks.beforeStep) loop.setBeforeStep([&] { hooks.beforeStep(runtime); });
    const bool headless = window == nullptr;
    if (hooks.stopWhen) loop.setStopWhen([&] { return hooks.stopWhen(runtime, headless); });
    if (window) {
        runWindowLoop(*window, runtime, loop, hooks);
    } else {
        while (!loop.finished()) loop.step();
    }
    if (hooks.afterRun) hooks.afterRun(runtime);
    runtime.prefs().flush();
    return loop.finish();
}

}  // namespace nebula
