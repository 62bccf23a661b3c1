#pragma once
// The nebula command line.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/WallTime.h"

namespace nebula {

struct ScreenshotRequest {
    std::string path;
    double seconds = 0;  // scene time at which the picture is taken
};

// What the desktop's stand-ins for the phone's services do.
enum class AdsSetting { Ready, NotReady, Absent };  // --ads
enum class CallerIdSetting { Absent, Unmet, Met };  // --caller-id

struct Options {
    bool headless = false;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::uint64_t seed = 1;
    std::string dataDir;  // empty: the user's data folder
    std::vector<ScreenshotRequest> screenshots;
    bool showcase = false;
    std::optional<int> level;  // 1-based, as players count
    bool autoplay = false;
    int campaign = 1;          // levels the bot plays back to back in one run (--campaign)
    std::optional<int> power;  // the drone's starting weapon power (hidden option, 1 to 9)
    bool verbose = false;
    int width = 540;
    int height = 960;
    std::string font;  // empty: NEBULA_FONT, else DejaVu Sans
    std::optional<engine::WallTime> now;  // --now: where the wall clock starts
    AdsSetting ads = AdsSetting::Ready;
    CallerIdSetting callerId = CallerIdSetting::Absent;
};

// Parses argv. Returns an exit code when the program should stop now (help, version or a
// bad option, with the message already written to out or err); nothing when it should run.
std::optional<int> parseOptions(int argc, const char* const* argv, Options& options, std::ostream& out,
                                std::ostream& err);

// "shot.png@2.5" -> {"shot.png", 2.5}; nothing when malformed.
std::optional<ScreenshotRequest> parseScreenshot(const std::string& text);

}  // namespace nebula
