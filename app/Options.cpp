#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cmath>
#include <ostream>

namespace nebula {

std::optional<ScreenshotRequest> parseScreenshot(const std::string& text) {
    const auto at = text.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 >= text.size()) return std::nullopt;
    const std::string number = text.substr(at + 1);
    // Plain decimal seconds only: no spaces, signs, hex or "inf".
    if (!(std::isdigit(static_cast<unsigned char>(number[0])) || number[0] == '.') ||
        number.find_first_not_of("0123456789.eE+-") != std::string::npos)
        return std::nullopt;
    std::size_t used = 0;
    double seconds = 0;
    try {
        seconds = std::stod(number, &used);
    } catch (...) {
        return std::nullopt;
    }
    if (used != number.size() || !std::isfinite(seconds) || seconds < 0) return std::nullopt;
    return ScreenshotRequest{text.substr(0, at), seconds};
}

std::optional<int> parseOptions(int argc, const char* const* argv, Options& options, std::ostream& out,
                                std::ostream& err) {
    CLI::App app{"Nebula Drones: a vertical space shoot-'em-up."};
    app.set_version_flag("--version", std::string("nebula ") + NEBULA_VERSION);
    app.add_flag("--headless", options.headless, "Run without a window (no display needed)");
    long long frames = 0;
    double seconds = 0;
    auto* framesOpt = app.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
    auto* secondsOpt =
        app.add_option("--seconds", seconds, "Stop after S seconds of game time")->check(CLI::PositiveNumber);
    framesOpt->excludes(secondsOpt);
    app.add_option("--seed", options.seed, "Seed of the random generator (a run repeats exactly)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", options.dataDir, "Folder of the saved progress (default: the user's data folder)");
    std::vector<std::string> shots;
    app.add_option("--screenshot", shots, "Save a PNG of the screen at a moment of scene time, FILE.png@SECONDS")
        ->each([](const std::string&) {})
        ->check([](const std::string& v) {
            return parseScreenshot(v) ? std::string() : std::string("expected FILE.png@SECONDS, got '" + v + "'");
        });
    app.add_flag("--showcase", options.showcase, "Show every generated picture and the UI pieces");
    int level = 0;
    auto* levelOpt = app.add_option("--level", level, "Start level N (1 to 50)")->check(CLI::Range(1, 50));
    app.add_flag("--autoplay", options.autoplay, "Let the bot play");
    app.add_flag("--verbose", options.verbose, "Print the developer log lines too");
    app.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(120, 8192));
    app.add_option("--height", options.height, "Window height in pixels")->check(CLI::Range(120, 8192));
    app.add_option("--font", options.font, "TrueType font for the text (default: NEBULA_FONT, else DejaVu Sans)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "nebula: " << e.what() << "\nRun 'nebula --help' for the options.\n";
        return e.get_exit_code() == 0 ? 2 : e.get_exit_code();
    }
    if (*framesOpt) options.frames = frames;
    if (*secondsOpt) options.seconds = seconds;
    if (*levelOpt) options.level = level;
    for (const auto& s : shots) options.screenshots.push_back(*parseScreenshot(s));
    return std::nullopt;
}

}  // namespace nebula
