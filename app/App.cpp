#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <system_error>

#include "app/AutoplayRun.h"
#include "app/DataFolder.h"
#include "app/FrameLoop.h"
#include "app/JourneyRun.h"
#include "app/PlatformServices.h"
#include "app/ReplayFile.h"
#include "app/ReplayRecorder.h"
#include "app/ReplayRun.h"
#include "app/WindowLoop.h"
#include "core/PlayerPreference.h"
#include "menus/PauseKeyHandler.h"
#include "platform/audio/AudioOutput.h"
#include "platform/backend/RenderSettings.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/services/WallClock.h"
#include "scenes/GameScenes.h"
#include "scenes/shared/AssetCache.h"
#include "scenes/shared/DebugPanels.h"
#include "scenes/shared/GameAssets.h"
#include "scenes/showcase/ShowcaseScene.h"
#include "services/ConsentSettings.h"

#if defined(__SANITIZE_ADDRESS__)
#define NEBULA_ASAN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NEBULA_ASAN_HEAP 1
#endif
#endif
#ifdef NEBULA_ASAN_HEAP
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__) || defined(__ANDROID__)
#include <malloc.h>
#endif

namespace nebula {

namespace {

void preparePrefs(engine::Runtime& runtime, const Options& options) {
    const std::filesystem::path folder = chooseDataFolder(options.dataDir);
    // The store creates the folder and reports, once, when it cannot (--data-dir naming a
    // file never gets here); it checks each known key holds its own type. Progress it cannot write ends the run with kProgressLost; the
    // file in the way is never written.
    runtime.setPrefs(std::make_unique<engine::PreferenceStore>(folder, PlayerPreference::keyTypes()));
}

// --font naming a file that is not a font we can open: the default face, with one warning.
std::string checkedFont(const std::string& font) {
    if (font.empty() || engine::FontSettings::canOpen(font)) return font;
    engine::logWarning("Font " + font + " cannot be opened; using the default font " +
                       engine::FontSettings::kDefaultRegular);
    return {};
}

// The last word on unsaved progress: one line saying what was lost and where.
bool progressSaved(engine::Runtime& runtime) {
    engine::PreferenceStore& store = runtime.prefs();
    store.flush();
    if (!store.dirty()) return true;
    engine::logError("Progress not saved: this run's changes to coins, levels and settings could not be written to " +
                     store.filePath().string() + "; exit status 4");
    return false;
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

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

double heapMegabytes() {
#ifdef NEBULA_ASAN_HEAP
    const double bytes = static_cast<double>(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    const double bytes = static_cast<double>(info.uordblks + info.hblkhd);
#elif defined(__ANDROID__)
    const struct mallinfo info = mallinfo();  // bionic's fields are already size_t
    const double bytes = static_cast<double>(info.uordblks + info.hblkhd);
#else
    const double bytes = -1024.0 * 1024.0;  // unknown here: -1 MB, as resident memory does
#endif
    return bytes / (1024.0 * 1024.0);
}

std::string runLine(const RunReport& r) {
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", static_cast<double>(r.frames) * FrameLoop::kFrame);
    return "scene=" + std::to_string(r.sceneIndex) + " name=\"" + r.sceneName + "\" time=" + time +
           " taps=" + std::to_string(r.taps) + " types=" + std::to_string(r.types);
}

int runApp(const Options& options) {
    if (!options.showcase) return runGame(options, std::cout);
    AppHooks hooks;
    hooks.setup = [](engine::Runtime& runtime, const Options&) {
        runtime.registerScene(0, "Showcase", buildShowcaseScene);
        runtime.loadScene(0);
    };
    RunReport report;
    const int code = runApp(options, hooks, &report);
    if (report.headless) std::cout << runLine(report) << std::endl;
    return code;
}

namespace {

// --record's file: everything from the first level start. False (logged) when none was written.
bool writeRecording(ReplayRecorder& recorder, const std::string& path, const std::optional<std::string>& summary) {
    const std::optional<Replay> replay = recorder.wholeRecording(summary);
    if (!replay) {
        engine::logError("Replay " + path + " not written: " +
                         (recorder.problem().empty() ? std::string("no level was played") : recorder.problem()));
        return false;
    }
    std::string error;
    if (!ReplayFile::save(*replay, path, &error)) {
        engine::logError("Replay " + path + " not written: " + error);
        return false;
    }
    engine::logInfo("Replay " + path + " written: " + std::to_string(replay->events.size()) + " events, " +
                    std::to_string(replay->frames) + " frames, final hash " + ReplayFile::hex(replay->finalHash));
    return true;
}

// One run of the game; an autoplay run writes its summary line to `out` at the end.
int playGame(const Options& options, std::ostream& out) {
    AppHooks hooks;
    std::unique_ptr<AutoplayRun> run;
    std::unique_ptr<ReplayRecorder> recorder;  // always: the result screen can save the run
    RunSummary summary;
    bool recordFailed = false;
    hooks.setup = [&](engine::Runtime& runtime, const Options& opts) {
        GameAssets::of(runtime);
        ConsentSettings::install(runtime, opts.consent);
        DebugPanels::show(runtime, opts.debugPanels);
        registerGameScenes(runtime);
        ReplayRecorder::Settings recording;
        recording.setup = {opts.ads, opts.callerId, opts.power};
        recording.keepAll = !opts.record.empty();
        recording.autoplay = opts.autoplay;
        recorder = std::make_unique<ReplayRecorder>(runtime, recording);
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
    hooks.onFocusLost = [&](engine::Runtime& runtime) {
        if (recorder) recorder->focusLost();
        PauseKeyHandler::OnFocusLost(runtime);
    };
    hooks.beforeStep = [&](engine::Runtime&) {
        if (run) run->beforeStep();
        if (recorder) recorder->beforeStep();
    };
    hooks.afterStep = [&](engine::Runtime&) {
        if (recorder) recorder->afterStep();
    };
    hooks.autoplayOver = [&](engine::Runtime&) { return run && run->over(); };
    hooks.afterRun = [&](engine::Runtime&) {
        if (run) summary = run->summary();
        if (recorder && !options.record.empty())
            recordFailed = !writeRecording(*recorder, options.record,
                                           options.autoplay ? std::optional(summaryLine(summary)) : std::nullopt);
        recorder.reset();
        run.reset();
    };
    RunReport report;
    int code = runApp(options, hooks, &report);
    if (recordFailed) code = std::max(code, exitcode::kOutputFailed);
    if (options.autoplay) {
        out << summaryLine(summary) << std::endl;
    } else if (report.headless) {
        out << runLine(report) << std::endl;
    }
    return code;
}

}  // namespace

int runGame(const Options& options, std::ostream& out) {
    if (!options.replay.empty()) return runReplay(options, out);
    if (options.journey) return runJourney(options, out);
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

int runApp(const Options& given, const AppHooks& hooks, RunReport* report) {
    engine::setLogVerbose(given.verbose);
    Options options = given;
    options.font = checkedFont(given.font);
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
    if (options.now) engine::WallClock::of(runtime).startAt(*options.now);
    // Sound card in a window; headless runs stay silent and repeatable.
    const bool windowed = !options.headless && engine::SdlWindow::displayConfigured();
    engine::AudioOutput audio(runtime, windowed ? std::make_unique<engine::SdlAudioDevice>() : nullptr);
    installPlatformServices(runtime, options, windowed);

    if (hooks.setup) hooks.setup(runtime, options);
    if (runtime.activeSceneIndex() < 0 && runtime.hasScene(0)) runtime.loadScene(0);

    // The window is opened after set-up: its first frame then already has pictures.
    auto window = openWindow(options);
    FrameLoop loop(runtime, options, window == nullptr);
    if (hooks.beforeStep) loop.setBeforeStep([&] { hooks.beforeStep(runtime); });
    if (hooks.autoplayOver) loop.setAutoplayOver([&] { return hooks.autoplayOver(runtime); });
    if (hooks.afterStep) loop.setAfterStep([&] { hooks.afterStep(runtime); });
    if (window) {
        runWindowLoop(*window, runtime, loop, hooks);
    } else {
        while (!loop.finished()) loop.step();
    }
    if (hooks.afterRun) hooks.afterRun(runtime);
    if (report) {
        report->headless = loop.headless();
        report->frames = loop.steps();
        report->sceneIndex = runtime.activeSceneIndex();
        report->sceneName = runtime.activeSceneName();
        report->taps = loop.tapsDone();
        report->types = loop.typesDone();
    }
    const int code = loop.finish();
    // Before the store's own quiet flush at the end: a lost save is never a success.
    return progressSaved(runtime) ? code : exitcode::kProgressLost;
}

}  // namespace nebula
