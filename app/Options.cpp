/*
 * Turns the command line into an Options object and refuses bad input before the run starts. CLI11
 * validators check each value's shape, range and target folder while the line is parsed, and
 * combinations that CLI11 is not told about are tested by hand afterwards. The small parsers for
 * moments (WHAT@SECONDS) do double duty: they serve as validators during the parse and as
 * converters after it, so both steps agree on what is valid. Values that need a conversion or a
 * "was it given" test wait in locals of parseOptions and reach options after a successful parse,
 * while the others are bound to options and written during it.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>
#include <system_error>
#include <utility>

#include "platform/services/UrlOpener.h"
#include "app/BuildInfo.h"

namespace nebula {

namespace {

// Moments and run lengths beyond this (about 115 days of game time) are typos; below it the
// frame counts made from them fit a long long with room to spare.
constexpr double kMaxSeconds = 1e7;

// A whole number in plain decimal between lo and hi; CLI11's own checks let overflow and
// "nan" through, and word their range in doubles. CLI11 leaves a hidden option's name out of
// its errors, so such an option passes its name to go into the message.
template <class T>
CLI::Validator wholeNumber(T lo, T hi, const std::string& hiddenName = "") {
    // The range text is built once and captured by value, because the validator outlives this call
    // and runs later, inside app.parse.
    const std::string range = "from " + std::to_string(lo) + " to " + std::to_string(hi);
    // CLI11 reads an empty string from a validator as "accepted" and anything else as the error
    // message; all the validators below follow that.
    return CLI::Validator(
        [lo, hi, range, hiddenName](std::string& text) {
            T value{};
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars stops at the first character it cannot use, so the end test is what
            // refuses "12x" and "3.5". Overflow shows up in ec, a leading space or '+' is refused,
            // and for an unsigned T so is '-', which keeps "-1" from wrapping to a huge seed.
            if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi)
                return (hiddenName.empty() ? "" : hiddenName + ": ") + "expected a whole number " + range + ", got '" +
                       text + "'";
            return std::string();
        },
        "");
}

// Plain decimal notation, a whole finite number: no spaces, signs, hex, "inf" or "nan".
// (Not from_chars: libc++, the C++ library of Android builds, has long had it for integers only.)
std::optional<double> plainDecimal(const std::string& number) {
    // The first character must be a digit or a dot, which shuts out signs, leading spaces (stod
    // would skip them), "inf" and "nan". The allowed set has no 'x', so hex fails too; '+' and '-'
    // stay in it for exponents such as "1e-3".
    if (number.empty() || !(std::isdigit(static_cast<unsigned char>(number[0])) || number[0] == '.') ||
        number.find_first_not_of("0123456789.eE+-") != std::string::npos)
        return std::nullopt;
    // stod reports here how many characters it used. "1-2" passes the character test above, but
    // stod stops after the "1", so used is 1 against a length of 3 and the text is refused.
    std::size_t used = 0;
    double value = 0;
    try {
        // Throws for text without a number, such as ".", and for values out of range, such as
        // "1e999"; both count as not a number here.
        value = std::stod(number, &used);
    } catch (...) {
        return std::nullopt;
    }
    if (used != number.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Zero is refused for a run length, whereas parseMoment accepts it as a moment. The text itself is
// left as it was, and CLI11 converts it to the double afterwards.
CLI::Validator secondsValue() {
    return CLI::Validator(
        [](std::string& text) {
            const std::optional<double> value = plainDecimal(text);
            if (!value || *value <= 0 || *value > kMaxSeconds)
                return "expected seconds above 0 and up to " + std::to_string(static_cast<long long>(kMaxSeconds)) +
                       ", got '" + text + "'";
            return std::string();
        },
        "");
}

// Checks for an empty value and nothing more: whether the named file exists or can be read is not
// looked at here.
CLI::Validator nonEmpty(const std::string& what) {
    return CLI::Validator(
        [what](std::string& text) { return text.empty() ? "expected " + what + ", got an empty name" : std::string(); },
        "");
}

// Built during static initialisation, so parseOptions must not be called from another file's
// static initialiser, where this string may not exist yet.
const std::string kMomentRange = "SECONDS from 0 to " + std::to_string(static_cast<long long>(kMaxSeconds));

// "WHAT@SECONDS" -> {WHAT, SECONDS}: the last '@' splits, so WHAT may hold '@' itself.
std::optional<std::pair<std::string, double>> parseMoment(const std::string& text) {
    const auto at = text.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 >= text.size()) return std::nullopt;
    const std::optional<double> seconds = plainDecimal(text.substr(at + 1));
    if (!seconds || *seconds < 0 || *seconds > kMaxSeconds) return std::nullopt;
    return std::make_pair(text.substr(0, at), *seconds);
}

// Ignores case, so "SHOT.PNG" matches ".png". The text must be longer than the suffix: that
// refuses a bare ".png" and also keeps the backward comparison from running past the start of
// text. The casts matter because tolower is undefined for negative char values.
bool endsWith(const std::string& text, const std::string& suffix) {
    if (text.size() <= suffix.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// A path of names from a canvas, or one name: no empty names.
bool validTarget(const std::string& target) {
    // The empty test has to come first, since front() and back() are undefined on an empty string.
    // Together with the "//" test this leaves no empty name at the start, middle or end of a path.
    if (target.empty() || target.front() == '/' || target.back() == '/') return false;
    return target.find("//") == std::string::npos;
}

// Why a file cannot be written where it is named, before the run starts; empty when it can.
std::string folderProblem(const std::string& file) {
    // A bare file name has no parent path and means the current folder, which is taken as present.
    // The error_code overload keeps a failed lookup from throwing; it then counts as a folder that
    // does not exist.
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    if (folder.empty()) return {};
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return {};
    return "the folder " + folder.string() + " does not exist";
}

// One validator for every scheduled option: the shape first, then, for a file it saves,
// the folder, so a typo fails before the run instead of after it.
template <class Parse>
CLI::Validator scheduled(const std::string& shape, Parse parse) {
    // Both captures are copies, as the validator is kept by CLI11 beyond this call. The parsed
    // request is dropped after the check; parseOptions parses the same text again once the whole
    // line is accepted.
    return CLI::Validator(
        [shape, parse](std::string& text) {
            const auto request = parse(text);
            if (!request) return "expected " + shape + ", got '" + text + "' (" + kMomentRange + ")";
            // Decided at compile time by the request type: one without a path member skips the
            // folder check, so a new request that saves a file gets the check by naming its field
            // path.
            if constexpr (requires { request->path; }) {
                if (std::string problem = folderProblem(request->path); !problem.empty())
                    return "cannot save " + request->path + ": " + problem;
            }
            return std::string();
        },
        "");
}

// A link the consent screen opens: http or https with a host, as the link opener demands, so
// a typo fails here instead of when the player taps the link.
CLI::Validator webAddress() {
    return CLI::Validator(
        [](std::string& text) {
            // refusal gives the reason a link would be turned down, and an empty reason means it
            // is accepted. Asking the opener itself keeps this check and the later opening under
            // one rule.
            if (engine::UrlOpener::refusal(text).empty()) return std::string();
            return "expected an https:// or http:// address with a host, got '" + text + "'";
        },
        "");
}

// --record names a file to write in a folder that is there.
CLI::Validator recordFile() {
    return CLI::Validator(
        [](std::string& text) {
            // The explicit std::string here and in the last return is needed: a lambda with a
            // deduced return type must return the same type everywhere, and a plain literal would
            // not match.
            if (text.empty()) return std::string("expected a file name, got an empty name");
            std::error_code ec;
            // Tested before the parent folder, because an existing folder named without a path,
            // such as "replays", has an empty parent and would pass folderProblem.
            if (std::filesystem::is_directory(text, ec)) return "'" + text + "' is a folder, not a file";
            if (std::string problem = folderProblem(text); !problem.empty())
                return "cannot save " + text + ": " + problem;
            return std::string();
        },
        "");
}

// --data-dir must be a folder or a place one can be made: never a file, nor below one.
CLI::Validator dataFolder() {
    return CLI::Validator(
        [](std::string& text) {
            if (text.empty()) return std::string("expected a folder, got an empty name");
            std::error_code ec;
            // Climbs from the full path towards the root, and the nearest ancestor that exists
            // decides. With "a/b/c" and only "a" present, a folder "a" is accepted, while a file
            // "a" gives "'a/b/c' cannot be a folder: 'a' is a file". A relative path with nothing
            // present runs out of parents and is accepted, to be made below the current folder.
            for (std::filesystem::path p = text; !p.empty(); p = p.parent_path()) {
                const auto status = std::filesystem::status(p, ec);
                if (std::filesystem::exists(status)) {
                    if (std::filesystem::is_directory(status)) return std::string();
                    return p == std::filesystem::path(text)
                               ? "'" + text + "' is a file, not a folder"
                               : "'" + text + "' cannot be a folder: '" + p.string() + "' is a file";
                }
                // The root is its own parent, so without this stop the loop would not end when
                // even the root is reported as missing.
                if (p == p.parent_path()) break;
            }
            return std::string();
        },
        "");
}

}  // namespace

// Splits at the last '@' and then tests the ending of the file name, so "shot.png@2" passes and
// "shot.jpg@2" gives nullopt. The folder is not checked here but in scheduled.
std::optional<ScreenshotRequest> parseScreenshot(const std::string& text) {
    const auto moment = parseMoment(text);
    if (!moment || !endsWith(moment->first, ".png")) return std::nullopt;
    return ScreenshotRequest{moment->first, moment->second};
}

// Checks the form of the target alone; whether such an element is on the screen at that moment
// can't be known before the run.
std::optional<TapRequest> parseTap(const std::string& text) {
    const auto moment = parseMoment(text);
    if (!moment || !validTarget(moment->first)) return std::nullopt;
    return TapRequest{moment->first, moment->second};
}

// The moment is cut off at the last '@' first, and then the first '=' splits target from text. So
// the text may hold both signs, but the target cannot hold '=': "Panel/Name=a=b@c@3" gives target
// "Panel/Name", text "a=b@c" and moment 3. Empty text is refused by the length test, an empty
// target by validTarget.
std::optional<TypeRequest> parseType(const std::string& text) {
    const auto moment = parseMoment(text);
    if (!moment) return std::nullopt;
    const auto eq = moment->first.find('=');
    if (eq == std::string::npos || eq + 1 >= moment->first.size()) return std::nullopt;
    TypeRequest request{moment->first.substr(0, eq), moment->first.substr(eq + 1), moment->second};
    if (!validTarget(request.target)) return std::nullopt;
    return request;
}

// The key name is looked up by the engine, so the names accepted are those keyFromName knows; the
// list in the --key help text is typed by hand and has to be kept in step with it.
std::optional<KeyRequest> parseKey(const std::string& text) {
    const auto moment = parseMoment(text);
    if (!moment) return std::nullopt;
    const auto key = engine::keyFromName(moment->first);
    if (!key) return std::nullopt;
    return KeyRequest{*key, moment->second};
}

// Like parseScreenshot, but for names ending in ".json" in either case.
std::optional<DumpRequest> parseDump(const std::string& text) {
    const auto moment = parseMoment(text);
    if (!moment || !endsWith(moment->first, ".json")) return std::nullopt;
    return DumpRequest{moment->first, moment->second};
}

// Returns nullopt when the run should go on, or the exit status when the program should end now: 0
// after help or version, exitcode::kUsage or 2 after a bad line. On an error options may already
// be partly filled, because CLI11 writes bound values as it parses, so the caller should not use
// it then.
std::optional<int> parseOptions(int argc, const char* const* argv, Options& options, std::ostream& out,
                                std::ostream& err) {
    CLI::App app{"Nebula Drones: a vertical space shoot-'em-up."};
    app.set_version_flag("--version", std::string("nebula ") + gameVersion() + " (build " + buildId() + ")");
    // The "8 times" here and in the --journey help, and the "3 levels" there, are typed by hand;
    // they must change along with kJourneyLossLimit and kJourneyLevelsPerVisit.
    app.footer(
        "Exit status: 0 done; 1 a screenshot or UI dump not saved; 2 a bad command line; 3 a --tap or --type not "
        "done (with --journey: a tap of the bot missed); 4 progress not saved; 5 a replay played differently from its "
        "recording; 6 a --journey level lost 8 times in a row, or a visit that played no level.");
    auto* headlessOpt = app.add_flag("--headless", options.headless, "Run without a window (no display needed)");
    long long frames = 0;
    double seconds = 0;
    auto* framesOpt = app.add_option("--frames", frames, "Run at most N frames (without --autoplay: exactly N)")
                          ->check(wholeNumber(1LL, std::numeric_limits<long long>::max()));
    auto* secondsOpt =
        app.add_option("--seconds", seconds, "Run at most S seconds (without --autoplay: exactly S)")->check(secondsValue());
    // CLI11 makes an exclusion mutual, so stating it on one of the two options is enough whichever
    // comes first on the line.
    framesOpt->excludes(secondsOpt);
    // The type is spelled out because the bounds, an int 0 and a 64-bit maximum, would make
    // template deduction fail.
    auto* seedOpt = app.add_option("--seed", options.seed, "Seed of the random generator (a run repeats exactly)")
                        ->check(wholeNumber<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max()));
    auto* dataDirOpt =
        app.add_option("--data-dir", options.dataDir, "Folder of the saved progress (default: the user's data folder)")
            ->check(dataFolder());
    // Scheduled on the run's clock: seconds since the first frame, on through pauses and loads.
    std::vector<std::string> shots, taps, types, dumps, keys;
    // A vector option may be repeated, and the check runs on every value, so one malformed moment
    // refuses the whole line.
    auto* shotsOpt =
        app.add_option("--screenshot", shots, "Save a PNG of the screen at a moment of the run, FILE.png@SECONDS")
            ->check(scheduled("FILE.png@SECONDS", parseScreenshot));
    auto* tapsOpt = app.add_option("--tap", taps,
                                   "Tap the centre of a UI element at a moment of the run, TARGET@SECONDS (TARGET: "
                                   "a path from its canvas such as PausePanel/Panel/Resume, or a unique name)")
                        ->check(scheduled("TARGET@SECONDS", parseTap));
    auto* typesOpt = app.add_option("--type", types, "Tap a text field and type into it, TARGET=TEXT@SECONDS")
                         ->check(scheduled("TARGET=TEXT@SECONDS", parseType));
    auto* dumpsOpt =
        app.add_option("--dump-ui", dumps, "Write the screen's UI elements as JSON at a moment, FILE.json@SECONDS")
            ->check(scheduled("FILE.json@SECONDS", parseDump));
    auto* keysOpt = app.add_option("--key", keys,
                                   "Press a key for one frame at a moment of the run, KEY@SECONDS (KEY: up, down, "
                                   "left, right, enter, escape, back, space, pause, 1, 2, 3)")
                        ->check(scheduled("KEY@SECONDS", parseKey));
    auto* showcaseOpt = app.add_flag("--showcase", options.showcase, "Show every generated picture and the UI pieces");
    int level = 0;
    auto* levelOpt = app.add_option("--level", level, "Start level N (1 to 50)")->check(wholeNumber(1, 50));
    auto* autoplayOpt = app.add_flag("--autoplay", options.autoplay, "Let the bot play");
    // The count is checked here on its own; whether level and count together stay within 50 needs
    // both values and is tested after the parse.
    auto* campaignOpt =
        app.add_option("--campaign", options.campaign,
                       "Play COUNT levels back to back from --level N in one process (headless autoplay): "
                       "each as a fresh start of the program would, with one summary line each")
            ->type_name("COUNT")
            ->check(wholeNumber(1, 50))
            ->needs(autoplayOpt, headlessOpt, levelOpt)
            ->excludes(shotsOpt, tapsOpt, typesOpt, dumpsOpt, keysOpt);
    int power = 0;
    // Hidden: for screenshots and measurements of a busy screen.
    auto* powerOpt = app.add_option("--power", power, "Starting weapon power of the drone (1 to 9)")
                         ->check(wholeNumber(1, 9, "--power"))
                         ->group("");
    app.add_flag("--verbose", options.verbose, "Print the developer log lines too");
    app.add_option("--width", options.width, "Window width in pixels")->check(wholeNumber(120, 8192));
    app.add_option("--height", options.height, "Window height in pixels")->check(wholeNumber(120, 8192));
    app.add_option("--font", options.font, "TrueType font for the text (default: NEBULA_FONT, else DejaVu Sans)")
        ->check(nonEmpty("a font file"));
    std::string now;
    // Carries no validator: the text is parsed once, after app.parse, where a bad value gets its
    // own message.
    auto* nowOpt = app.add_option("--now", now,
                                  "Start the wall clock at this local date and time, ISO 8601 such as "
                                  "2027-01-05T10:00:00 (optionally .fffffff and Z or +hh:mm); later reads "
                                  "add the run's time")
                       ->type_name("DATETIME");
    // The initial value is what stands when the option is left out. It does not count as given, so
    // --replay conflicts with --ads only when --ads is really on the line.
    std::string ads = "ready";
    auto* adsOpt =
        app.add_option(
               "--ads", ads,
               "The stand-in ad network: ready, not-ready (the first ad of each kind is still loading) or absent")
            ->type_name("MODE")
            ->check(CLI::IsMember({"ready", "not-ready", "absent"}));
    std::string callerId = "absent";
    auto* callerIdOpt =
        app.add_option("--caller-id", callerId,
                       "The stand-in caller ID set-up: unmet (launching it shows a sample set-up), met, or absent (the "
                       "default: none on this device)")
            ->type_name("MODE")
            ->check(CLI::IsMember({"unmet", "met", "absent"}));
    app.add_option("--privacy-url", options.consent.privacyPolicyLink,
                   std::string("The consent screen's privacy policy link, https or http (default: ") +
                       ConsentSettings::kPrivacyPolicyLink + ")")
        ->type_name("URL")
        ->check(webAddress());
    app.add_option("--terms-url", options.consent.termConditionsLink,
                   std::string("The consent screen's terms and conditions link, https or http (default: ") +
                       ConsentSettings::kTermConditionsLink + ")")
        ->type_name("URL")
        ->check(webAddress());
    // Starts from the account already in options, so leaving the option out keeps that account as
    // long as parsePublisher reads back what publisherName writes.
    std::string publisher = publisherName(options.consent.account);
    app.add_option("--publisher", publisher,
                   std::string("Whose pages the consent links open: none (ours) or harrowfen (both links open ") +
                       ConsentSettings::kHarrowfenPrivacyLink + ")")
        ->type_name("ACCOUNT")
        ->check(CLI::IsMember({"none", "harrowfen"}));
    app.add_flag("--debug-panels", options.debugPanels,
                 "Show the test panels (the daily rewards' one-day-on and reset buttons)");
    auto* recordOpt = app.add_option("--record", options.record,
                                     "Write what decides the level run to FILE as a replay when the program ends "
                                     "(from the first level started)")
                          ->type_name("FILE")
                          ->check(recordFile())
                          ->excludes(campaignOpt, showcaseOpt);
    // Screenshots, UI dumps and the --frames and --seconds limits are not excluded and may go with
    // a replay. The conflicts with --journey and --power are tested after the parse.
    app.add_option("--replay", options.replay,
                   "Play a replay FILE back in a scratch data folder (the saved progress is never touched), then "
                   "print its summary line and final state hash")
        ->type_name("FILE")
        ->check(nonEmpty("a replay file"))
        ->excludes(levelOpt, autoplayOpt, seedOpt, dataDirOpt, campaignOpt, recordOpt, tapsOpt, typesOpt, adsOpt,
                   callerIdOpt, nowOpt, showcaseOpt, keysOpt);
    int journey = 0;
    // --seed and --data-dir stay allowed, as the journey derives its visits' seeds from the one
    // and plays on the save in the other. The visits have wall clocks of their own (journeyClock),
    // so --now has no place beside it.
    auto* journeyOpt =
        app.add_option("--journey", journey,
                       "Play through the menus from what the save holds until level N is won (headless), as daily "
                       "visits of up to 3 levels each; one line per level, purchase and daily claim, then a summary "
                       "line. A level lost 8 times in a row ends it with status 6. --screenshot moments count in its first visit")
            ->type_name("N")
            ->check(wholeNumber(1, 50))
            ->needs(headlessOpt)
            ->excludes(levelOpt, autoplayOpt, campaignOpt, recordOpt, tapsOpt, typesOpt, dumpsOpt, keysOpt,
                       showcaseOpt, nowOpt);
    std::string videos = "never";
    app.add_option("--videos", videos,
                                     "What the --journey bot does with the videos it is offered: never (the default) "
                                     "or watch (with --ads ready)")
                          ->type_name("POLICY")
                          ->check(CLI::IsMember({"watch", "never"}))
                          ->needs(journeyOpt);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        // rfind with position 0 tests whether the text starts with ": ". For "--power 12" the
        // hidden name comes out blank, and after the cut the message reads "--power: expected a
        // whole number from 1 to 9, got '12'".
        if (what.rfind(": ", 0) == 0) what.erase(0, 2);  // a hidden option's error (see wholeNumber)
        err << "nebula: " << what << "\nRun 'nebula --help' for the options.\n";
        return exitcode::kUsage;  // one status for every kind of bad line
    }
    // An option pointer's target tests true when the option was given, so the 0 in an unused local
    // is not mistaken for a request.
    if (*framesOpt) options.frames = frames;
    if (*secondsOpt) options.seconds = seconds;
    if (*levelOpt) options.level = level;
    // The last level played is level + campaign - 1: from 48, a campaign of 3 ends at 50 and
    // passes, while 4 would end at 51 and is refused. Both numbers are at most 50 here, so the sum
    // cannot overflow.
    if (*levelOpt && *campaignOpt && level + options.campaign - 1 > 50) {
        err << "nebula: --campaign: " << options.campaign << " levels from level " << level
            << " go past level 50\nRun 'nebula --help' for the options.\n";
        return exitcode::kUsage;
    }
    if (*journeyOpt) options.journey = journey;
    options.watchVideos = videos == "watch";
    if (*journeyOpt && !options.replay.empty()) {
        err << "nebula: --journey excludes --replay\nRun 'nebula --help' for the options.\n";
        return exitcode::kUsage;
    }
    // "not-ready" passes, since there the ads are still to come; "absent" has no videos to watch
    // at all.
    if (options.watchVideos && ads == "absent") {
        err << "nebula: --videos watch needs ads (--ads ready or not-ready), not --ads absent\nRun 'nebula --help' for the "
               "options.\n";
        return exitcode::kUsage;
    }
    if (*powerOpt) options.power = power;
    // Hidden options stay out of CLI11's lists of exclusions (they would show blank there).
    if (*powerOpt && !options.replay.empty()) {
        err << "nebula: --power excludes --replay (a replay brings its own)\nRun 'nebula --help' for the options.\n";
        return exitcode::kUsage;
    }
    // The condition also stores the parsed time, so options.now is set in the same step that tests
    // it.
    if (*nowOpt && !(options.now = engine::WallTime::parse(now))) {
        err << "nebula: --now: expected a local date and time such as 2027-01-05T10:00:00 (seconds may carry up to "
               "seven decimals, then Z or +hh:mm may follow), got '"
            << now << "'\nRun 'nebula --help' for the options.\n";
        return 2;
    }
    // IsMember has already limited the words, so the last branch can only mean "ready". A new mode
    // must be added both to that list and here, or it would silently count as ready.
    options.ads = ads == "absent" ? AdsSetting::Absent : ads == "not-ready" ? AdsSetting::NotReady : AdsSetting::Ready;
    options.callerId = callerId == "met"     ? CallerIdSetting::Met
                       : callerId == "unmet" ? CallerIdSetting::Unmet
                                             : CallerIdSetting::Absent;
    options.consent.account = parsePublisher(publisher).value_or(Publisher::None);
    // Dereferencing without a test relies on scheduled having run the same parser on the same
    // text, so the check and the conversion for an option must keep using one function. The
    // entries are appended in command line order, not sorted by their moments.
    for (const auto& s : shots) options.screenshots.push_back(*parseScreenshot(s));
    for (const auto& t : taps) options.taps.push_back(*parseTap(t));
    for (const auto& t : types) options.types.push_back(*parseType(t));
    for (const auto& d : dumps) options.dumps.push_back(*parseDump(d));
    for (const auto& k : keys) options.keys.push_back(*parseKey(k));
    return std::nullopt;
}

}  // namespace nebula
