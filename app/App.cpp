#include "app/App.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "app/DemoScene.h"
#include "app/FrameLoop.h"
#include "app/WindowLoop.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "scenes/ShowcaseScene.h"

namespace nebula {

namespace {

void preparePrefs(engine::Runtime& runtime, const Options& options) {
    const std::filesystem::path folder =
        options.dataDir.empty() ? engine::PreferenceStore::defaultFolder() : std::filesystem::path(options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) engine::logError("Cannot create the data folder " + folder.string() + ": " + ec.message());
    runtime.setPrefs(std::make_unique<engine::PreferenceStore>(folder));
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

AppHooks demoHooks() {
    AppHooks hooks;
    hooks.setup = [](engine::Runtime& runtime, const Options&) {
        runtime.registerScene(0, "Demo", buildDemoScene);
        runtime.loadScene(0);
    };
    return hooks;
}

int runApp(const Options& options) {
    if (!options.showcase) return runApp(options, demoHooks());
    AppHooks hooks;
    hooks.setup = [](engine::Runtime& runtime, const Options&) {
        runtime.registerScene(0, "Showcase", buildShowcaseScene);
        runtime.loadScene(0);
    };
    return runApp(options, hooks);
}

int runApp(const Options& options, const AppHooks& hooks) {
    engine::setLogVerbose(options.verbose);
    engine::Runtime runtime(options.seed);
    preparePrefs(runtime, options);
    runtime.setService(std::make_shared<engine::Screen>());
    runtime.setService(std::make_shared<engine::TextureStore>());
    engine::Input::of(runtime);

    if (hooks.setup) hooks.setup(runtime, options);
    if (runtime.activeSceneIndex() < 0 && runtime.hasScene(0)) runtime.loadScene(0);

    // The window is opened after set-up: its first frame then already has pictures.
    auto window = openWindow(options);
    FrameLoop loop(runtime, options, window == nullptr);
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
