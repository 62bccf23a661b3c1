#pragma once
// The nebula command line.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/services/WallTime.h"
#include "services/ConsentSettings.h"

namespace nebula {

// What the command line schedules happens at a moment of the run's clock: seconds since the
// run's first frame, 1/60 s a frame, running on through pauses and scene loads.
struct ScreenshotRequest {
    std::string path;
    double seconds = 0;
};

// A finger down on the centre of a UI element, up on the next frame (--tap).
struct TapRequest {
    std::string target;  // a path from its canvas ("PausePanel/Panel/Resume") or a unique name
    double seconds = 0;
};

// Text typed into a text field as the keyboard would (--type); the field is tapped first.
struct TypeRequest {
    std::string target;
    std::string text;
    double seconds = 0;
};

// A key pressed for one frame, as the keyboard or a pad would (--key).
struct KeyRequest {
    engine::Key key = engine::Key::Enter;
    double seconds = 0;
};

// The UI as JSON (--dump-ui).
struct DumpRequest {
    std::string path;
    double seconds = 0;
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
    std::vector<TapRequest> taps;
    std::vector<TypeRequest> types;
    std::vector<DumpRequest> dumps;
    std::vector<KeyRequest> keys;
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
    ConsentSettings consent;  // --privacy-url, --terms-url, --publisher
    bool debugPanels = false;  // --debug-panels: the screens' test buttons are shown
    std::string record;  // --record: the replay file written at the end (empty: none)
    std::string replay;  // --replay: the replay file to play back (empty: none)
    std::optional<int> journey;  // --journey: play through the menus until this level is won
    bool watchVideos = false;    // --videos watch: the menu bot watches the videos it is offered
};

// Exit statuses of the program.
namespace exitcode {
inline constexpr int kOk = 0;
inline constexpr int kOutputFailed = 1;  // a screenshot or a UI dump was not saved (or never came due)
inline constexpr int kUsage = 2;         // a bad command line
inline constexpr int kTapFailed = 3;     // a --tap or --type found no element a finger could use
inline constexpr int kProgressLost = 4;  // progress could not be written to the data folder
inline constexpr int kReplayDiverged = 5;  // a replay played differently from its recording
inline constexpr int kJourneyStalled = 6;  // a --journey level lost too often in a row, or a visit played none
}  // namespace exitcode

// Parses argv. Returns an exit code when the program should stop now (help or version: 0;
// a bad option: exitcode::kUsage, with the message already written to out or err);
// nothing when it should run.
std::optional<int> parseOptions(int argc, const char* const* argv, Options& options, std::ostream& out,
                                std::ostream& err);

// "shot.png@2.5" -> {"shot.png", 2.5}; nothing when malformed or not a .png name.
std::optional<ScreenshotRequest> parseScreenshot(const std::string& text);
// "PausePanel/Panel/Resume@3" -> {"PausePanel/Panel/Resume", 3}.
std::optional<TapRequest> parseTap(const std::string& text);
// "NameField=Ada@2" -> {"NameField", "Ada", 2}: the target ends at the first '=', the text at
// the last '@'.
std::optional<TypeRequest> parseType(const std::string& text);
// "down@2.5" -> {Key::Down, 2.5}: a key by its name (engine::keyName).
std::optional<KeyRequest> parseKey(const std::string& text);
// "ui.json@2" -> {"ui.json", 2}.
std::optional<DumpRequest> parseDump(const std::string& text);

}  // namespace nebula
