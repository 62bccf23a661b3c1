#include "app/App.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/prefs/PreferenceStore.h"

namespace nebula {

int runApp(const Options& options) {
    engine::setLogVerbose(options.verbose);
    engine::Runtime runtime(options.seed);

    const std::filesystem::path folder =
        options.dataDir.empty() ? engine::PreferenceStore::defaultFolder() : std::filesystem::path(options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) engine::logError("Cannot create the data folder " + folder.string() + ": " + ec.message());
    runtime.setPrefs(std::make_unique<engine::PreferenceStore>(folder));

    runtime.registerScene(0, "Empty", [](engine::Runtime&) {});
    runtime.loadScene(0);

    const double frame = engine::Runtime::kDefaultFrame;
    long long frames = 600;
    if (options.frames) frames = *options.frames;
    if (options.seconds) frames = static_cast<long long>(*options.seconds / frame + 0.5);
    runtime.runFrames(frames, frame);
    runtime.prefs().flush();
    return 0;
}

}  // namespace nebula
