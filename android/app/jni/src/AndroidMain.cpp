// The game's entry point on Android: SDL's Java activity loads libmain.so and runs SDL_main
// on a thread of its own. Log lines go to logcat, where a phone's developer reads them.
#include <iostream>

#include "app/App.h"
#include "app/Options.h"
#include "platform/engine/Log.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

extern "C" __attribute__((visibility("default"))) int SDL_main(int argc, char* argv[]) {
#ifdef __ANDROID__
    engine::setLogSink([](const engine::LogEntry& entry) {
        const int priority = entry.level == engine::LogLevel::Error     ? ANDROID_LOG_ERROR
                             : entry.level == engine::LogLevel::Warning ? ANDROID_LOG_WARN
                                                                        : ANDROID_LOG_INFO;
        __android_log_write(priority, "NebulaDrones", entry.text.c_str());
    });
#endif
    nebula::Options options;
    if (auto code = nebula::parseOptions(argc, argv, options, std::cout, std::cerr)) return *code;
    return nebula::runApp(options);
}
