/*
 * Turns a Replay into text and back, one JSON object a line, and saves and loads that text as a
 * file. The order of lines is fixed: header, start state, progress, then events mixed with state
 * hashes, and last an end line. Writing merges events and hashes by frame. Reading passes each
 * line through one Reader, which keeps the first problem with its line number and checks values
 * before the Replay is handed out. Writer and reader spell out the same field names and word lists
 * separately, so a change to one needs the same change in the other.
 */
#include "app/ReplayFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <variant>

#include "core/PlayerPreference.h"
#include "platform/prefs/AtomicFile.h"

namespace nebula {

namespace {

using Json = nlohmann::ordered_json;
using engine::InputEvent;
using engine::Key;

// Upper limits the reader holds the clock fields to. At 60 frames a second 1e12 frames last about
// 1.7e10 seconds, so the limits on frames and on seconds are of a similar size.
constexpr double kMaxClockSeconds = 1e10;
constexpr long long kMaxClockFrame = 1'000'000'000'000LL;
constexpr float kMaxFrameSeconds = 3600;
constexpr float kMaxTimeScale = 1000;
// Counted in bytes, not characters. The name limit covers the header's version and build id and
// every word that choice() looks up.
constexpr std::size_t kMaxNameBytes = 64;
constexpr std::size_t kMaxSummaryBytes = 256;

// A replay file's names of the keys, in the order of engine::Key (files already written keep
// the first seven).
constexpr const char* kKeyNames[] = {"Space", "Escape", "Back",  "Pause",  "F11",    "Enter",  "Backspace",
                                     "Up",    "Down",   "Left",  "Right",  "Digit1", "Digit2", "Digit3"};
// Stops the build when a key is added to engine::Key without a name here. It compares only the
// counts, so a reordered enum would still compile and give the keys wrong names.
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count));

// These words are also listed in readStart, which turns a word back into the enum by its position
// in the list. A new value needs both places.
const char* adsName(AdsSetting a) {
    switch (a) {
        case AdsSetting::Ready:
            return "ready";
        case AdsSetting::NotReady:
            return "not-ready";
        case AdsSetting::Absent:
            return "absent";
    }
    return "ready";
}

// Paired with the caller ID list in readStart in the same way. The return after the switch serves
// only a value outside the enum.
const char* callerIdName(CallerIdSetting c) {
    switch (c) {
        case CallerIdSetting::Absent:
            return "absent";
        case CallerIdSetting::Unmet:
            return "unmet";
        case CallerIdSetting::Met:
            return "met";
    }
    return "absent";
}

// The words match the phase list in readStart, where the position in the list becomes the
// TouchPhase.
const char* phaseName(engine::TouchPhase p) {
    switch (p) {
        case engine::TouchPhase::Began:
            return "began";
        case engine::TouchPhase::Moved:
            return "moved";
        case engine::TouchPhase::Stationary:
            return "stationary";
        case engine::TouchPhase::Ended:
            return "ended";
        case engine::TouchPhase::Canceled:
            return "canceled";
    }
    return "ended";
}

// The shortest decimal that reads back as this float, as a double: 270.1 rather than
// 270.100006103515625. Falls back to the float's own value where the two roundings disagree.
double readable(float f) {
    // Without a precision argument to_chars writes the fewest digits that identify the float, and
    // 32 bytes hold any of them.
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return f;
    // strtod, not from_chars: libc++ (Android's C++ library) reads only integers with that.
    const std::string text(buf, end);
    // strtod follows the C locale. Where the decimal mark is a comma it would stop at the dot of
    // "270.1", and the test below then falls back to the float's own value.
    char* stop = nullptr;
    const double d = std::strtod(text.c_str(), &stop);
    // The decimal is kept only if all of it was read and it narrows to exactly the same float.
    // This is what keeps a replay's numbers unchanged through the file.
    if (stop != text.c_str() + text.size() || static_cast<float>(d) != f) return f;
    return d;
}

template <std::size_t N>
Json intRow(const std::array<int, N>& row) {
    Json a = Json::array();
    for (int v : row) a.push_back(v);
    return a;
}

// Kept apart from intRow because each time goes through readable(), which keeps the decimals short
// without changing the float.
Json floatRow(const std::array<float, kLevelCount>& row) {
    Json a = Json::array();
    for (float v : row) a.push_back(readable(v));
    return a;
}

// Writes one input event without its frame, so that event lines and the start's waiting list can
// share it. Down, Move and Up break out to the common ending, which adds the finger and the
// position. The other kinds return early with only the fields they use, and readInputEvent expects
// exactly those.
Json eventJson(const InputEvent& e) {
    Json j;
    switch (e.kind) {
        case InputEvent::Kind::Down:
            j["e"] = "down";
            break;
        case InputEvent::Kind::Move:
            j["e"] = "move";
            break;
        case InputEvent::Kind::Up:
            j["e"] = "up";
            break;
        case InputEvent::Kind::Cancel:
            j["e"] = "cancel";
            return j;
        case InputEvent::Kind::Key: {
            // The index is tested against the table, so a value with no name writes "Space" and
            // does not read past the end.
            const auto k = static_cast<std::size_t>(e.key);
            j["e"] = "key";
            j["key"] = k < std::size(kKeyNames) ? kKeyNames[k] : "Space";
            return j;
        }
        case InputEvent::Kind::Text:
            j["e"] = "text";
            j["text"] = e.text;
            return j;
        case InputEvent::Kind::Hold:
        case InputEvent::Kind::Release: {
            const auto k = static_cast<std::size_t>(e.key);
            j["e"] = e.kind == InputEvent::Kind::Hold ? "hold" : "release";
            j["key"] = k < std::size(kKeyNames) ? kKeyNames[k] : "Space";
            return j;
        }
        // A stick event carries its deflection in the position field, and no finger id goes with
        // it.
        case InputEvent::Kind::Stick:
            j["e"] = "stick";
            j["x"] = readable(e.position.x);
            j["y"] = readable(e.position.y);
            return j;
        case InputEvent::Kind::ReleaseAll:
            j["e"] = "releaseAll";
            return j;
    }
    // Reached only by the three finger events.
    j["id"] = e.fingerId;
    j["x"] = readable(e.position.x);
    j["y"] = readable(e.position.y);
    return j;
}

Json stockJson(const engine::DesktopAdService::StockState& s) {
    return Json{{"ready", s.ready}, {"loading", s.loading}, {"since", s.loadingSince}};
}

// Builds the second line: the state the level run starts from. readStart asks for nearly all of
// these fields by name, so absent values are written as null and not left out.
Json startJson(const RunStart& s) {
    Json j;
    // The file counts levels from 1 and the code from 0: levelNo 4 is written as 5, and readStart
    // takes the 1 off again.
    j["level"] = s.levelNo + 1;
    j["seed"] = s.seed;
    // Hex text in quotes keeps all 64 bits, where a JSON tool that holds numbers as doubles would
    // be exact only up to 2^53.
    j["random"] = Json::array({ReplayFile::hex(s.random.s0), ReplayFile::hex(s.random.s1)});
    // time and realTime are doubles and go out as they are. Only the float fields need readable().
    j["clock"] = {{"frame", s.clock.frameCount},
                  {"time", s.clock.time},
                  {"realTime", s.clock.realTime},
                  {"deltaTime", readable(s.clock.deltaTime)},
                  {"unscaledDeltaTime", readable(s.clock.unscaledDeltaTime)},
                  {"timeScale", readable(s.clock.timeScale)}};
    j["drone"] = {{"number", s.drone}, {"level", s.droneLevel}};
    j["boosts"] = {{"doubleBullets", s.doubleBullets}, {"shield", s.shield}, {"electrocution", s.electrocution}};
    j["score"] = s.score;
    // null says that no power was set, which differs from any power from 1 to 9.
    j["power"] = s.setup.power ? Json(*s.setup.power) : Json(nullptr);
    j["ads"] = adsName(s.setup.ads);
    j["callerId"] = callerIdName(s.setup.callerId);
    // The stock is optional by itself; readStart refuses one that comes together with absent ads.
    if (s.ads) {
        j["adStock"] = {{"video", stockJson(s.ads->video)},
                        {"interstitial", stockJson(s.ads->interstitial)},
                        {"banner", s.ads->banner},
                        {"largeBanner", s.ads->largeBanner}};
    } else {
        j["adStock"] = nullptr;
    }
    // toIso8601 must give a text that WallTime::parse takes, since that is how readStart gets the
    // time back.
    j["wallClock"] = s.wallClock ? Json(s.wallClock->toIso8601()) : Json(nullptr);
    Json fingers = Json::array();
    for (const engine::Input::Raw& r : s.input.fingers) {
        fingers.push_back({{"id", r.fingerId},
                           {"x", readable(r.position.x)},
                           {"y", readable(r.position.y)},
                           {"lastX", readable(r.last.x)},
                           {"lastY", readable(r.last.y)},
                           {"endX", readable(r.endPosition.x)},
                           {"endY", readable(r.endPosition.y)},
                           {"state", r.state},
                           {"endPhase", phaseName(r.endPhase)},
                           {"began", r.began}});
    }
    j["fingers"] = std::move(fingers);
    // Events the input holds but has not yet worked through. They have the form of event lines
    // without the "f" field and keep their order.
    Json waiting = Json::array();
    for (const InputEvent& e : s.input.waiting) waiting.push_back(eventJson(e));
    j["waiting"] = std::move(waiting);
    Json keys = Json::array();
    for (Key k : s.input.keys) keys.push_back(kKeyNames[static_cast<std::size_t>(k)]);
    j["heldKeys"] = std::move(keys);
    // Four numbers known only by their place: the stick's x and y, then the pending stick's x and
    // y. readStart takes them apart in the same order.
    j["stick"] = Json::array({readable(s.input.stick.x), readable(s.input.stick.y),
                              readable(s.input.pendingStick.x), readable(s.input.pendingStick.y)});
    return Json{{"start", std::move(j)}};
}

// Builds the third line from the same RunStart as the second: the stored preferences by key and
// the progress tables as lists.
Json progressJson(const RunStart& s) {
    Json store = Json::object();
    for (const auto& entry : s.store) {
        const std::string& key = entry.first;
        const auto& value = entry.second;
        // No type goes into the file with a value; readProgress takes it from the key table.
        // Floats pass through readable(), the other types are stored as they are.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, float>) {
                    store[key] = readable(v);
                } else {
                    store[key] = v;
                }
            },
            value);
    }
    const ProgressRows& r = s.rows;
    Json rows = {{"allLevelsStars", intRow(r.allLevelsStars)},
                 {"bestScore", intRow(r.bestScore)},
                 {"bestTime", floatRow(r.bestTime)},
                 {"bestStars", intRow(r.bestStars)},
                 {"purchasedDrones", intRow(r.purchasedDrones)},
                 {"dronesLevel", intRow(r.dronesLevel)},
                 {"adsWatchedForDrones", intRow(r.adsWatchedForDrones)},
                 {"adsWatchedForPowers", intRow(r.adsWatchedForPowers)},
                 {"powerUps", intRow(r.powerUps)}};
    // nlohmann makes an object of a braced list when each element is a pair that starts with a
    // string, which is how these nested braces become named fields.
    return Json{{"progress", {{"store", std::move(store)}, {"rows", std::move(rows)}}}};
}

// -1 means no indentation, so a value stays on one line, as the format needs; line breaks inside
// strings are written as escapes. The replace handler puts U+FFFD in place of invalid UTF-8, where
// the default would throw.
std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// ---------------------------------------------------------------- reading

// Reads the fields of one line; the first problem is kept with its line number.
class Reader {
public:
    // Empty as long as nothing has gone wrong.
    std::string error;
    // Counted from 1. parse() raises it before it looks at a line, so that messages name the line
    // being read.
    std::size_t line = 0;

    // Returns false so that a caller can report and leave in one statement. Only the first message
    // is kept, because later ones may be mere consequences of it.
    bool fail(const std::string& what) {
        if (error.empty()) error = "line " + std::to_string(line) + ": " + what;
        return false;
    }

    // Finds a field or records why it cannot, so a caller that gets null just returns. The pointer
    // leads into obj and is good only while obj lives unchanged.
    const Json* field(const Json& obj, const char* key, const char* where) {
        if (!obj.is_object()) {
            fail(std::string(where) + " is not an object");
            return nullptr;
        }
        const auto it = obj.find(key);
        if (it == obj.end()) {
            fail(std::string(where) + " has no \"" + key + "\"");
            return nullptr;
        }
        return &*it;
    }

    // Takes JSON integers only: 2.0 is refused, as are texts and booleans. On failure out keeps
    // its old value, and the message shows the allowed range.
    bool whole(const Json& v, const std::string& what, long long lo, long long hi, long long& out) {
        // Tested first because is_number_integer() is true for unsigned values as well. The
        // comparison with the long long maximum comes before the cast, or 18446744073709551615
        // would turn into -1.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<long long>::max()) &&
                static_cast<long long>(u) >= lo && static_cast<long long>(u) <= hi) {
                out = static_cast<long long>(u);
                return true;
            }
        } else if (v.is_number_integer()) {
            const auto i = v.get<long long>();
            if (i >= lo && i <= hi) {
                out = i;
                return true;
            }
        }
        return fail(what + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                    ", got " + shown(v));
    }
    // The same check for a named field. When the field is missing, field() has already recorded
    // the message.
    bool whole(const Json& obj, const char* key, const std::string& what, long long lo, long long hi, long long& out) {
        const Json* v = field(obj, key, what.c_str());
        return v && whole(*v, what + " \"" + key + "\"", lo, hi, out);
    }
    // The limits are ints, so a value that passed them fits and the cast loses nothing.
    bool integer(const Json& obj, const char* key, const std::string& what, int lo, int hi, int& out) {
        long long v = 0;
        if (!whole(obj, key, what, lo, hi, v)) return false;
        out = static_cast<int>(v);
        return true;
    }

    // Accepts whole numbers too, so a time written as 0 reads as 0.0. Both limits are allowed
    // values.
    bool number(const Json& v, const std::string& what, double lo, double hi, double& out) {
        if (v.is_number()) {
            const double d = v.get<double>();
            if (std::isfinite(d) && d >= lo && d <= hi) {
                out = d;
                return true;
            }
        }
        return fail(what + " must be a number from " + shortNumber(lo) + " to " + shortNumber(hi) + ", got " +
                    shown(v));
    }
    bool number(const Json& obj, const char* key, const std::string& what, double lo, double hi, double& out) {
        const Json* v = field(obj, key, what.c_str());
        return v && number(*v, what + " \"" + key + "\"", lo, hi, out);
    }
    // Checked as a double and narrowed afterwards. As the limits are floats themselves, rounding
    // cannot carry the result outside them.
    bool single(const Json& obj, const char* key, const std::string& what, float lo, float hi, float& out) {
        double d = 0;
        if (!number(obj, key, what, lo, hi, d)) return false;
        out = static_cast<float>(d);
        return true;
    }

    // Takes only true and false; 0 and 1 are refused.
    bool flag(const Json& obj, const char* key, const std::string& what, bool& out) {
        const Json* v = field(obj, key, what.c_str());
        if (!v) return false;
        if (!v->is_boolean()) return fail(what + " \"" + key + "\" must be true or false, got " + shown(*v));
        out = v->get<bool>();
        return true;
    }

    bool text(const Json& obj, const char* key, const std::string& what, std::size_t maxBytes, std::string& out) {
        const Json* v = field(obj, key, what.c_str());
        if (!v) return false;
        if (!v->is_string()) return fail(what + " \"" + key + "\" must be text, got " + shown(*v));
        // Stored before the length test, so after a failure out may hold the overlong text.
        // Callers give up on false and do not use it.
        out = v->get<std::string>();
        if (out.size() > maxBytes)
            return fail(what + " \"" + key + "\" is " + std::to_string(out.size()) + " bytes; at most " +
                        std::to_string(maxBytes) + " are read");
        return true;
    }

    // One of the names; its index.
    template <std::size_t N>
    bool choice(const Json& obj, const char* key, const std::string& what, const char* const (&names)[N], int& out) {
        // Gives back a position and not a word. Callers cast it straight to an enum, so each list
        // of names has to stand in its enum's order.
        std::string name;
        if (!text(obj, key, what, kMaxNameBytes, name)) return false;
        for (std::size_t i = 0; i < N; ++i) {
            if (name == names[i]) {
                out = static_cast<int>(i);
                return true;
            }
        }
        std::string all;
        for (std::size_t i = 0; i < N; ++i) all += std::string(i ? ", " : "") + names[i];
        // The word comes from the file, so it is cut and reduced to printable ASCII before it
        // enters the message.
        return fail(what + " \"" + key + "\" must be one of " + all + ", got \"" + printable(name) + "\"");
    }

    // A plain JSON number is refused even when its digits would do; only a quoted text goes on to
    // fromHex.
    bool hex64(const Json& v, const std::string& what, std::uint64_t& out) {
        if (v.is_string()) {
            if (const auto h = ReplayFile::fromHex(v.get<std::string>())) {
                out = *h;
                return true;
            }
        }
        return fail(what + " must be 1 to 16 hex digits in quotes, got " + shown(v));
    }

    // A JSON value as the message shows it, cut short.
    static std::string shown(const Json& v) {
        // The true argument writes everything beyond ASCII as escapes, so a message holds no raw
        // bytes from the file.
        std::string s = v.dump(-1, ' ', true, Json::error_handler_t::replace);
        // A text of 50 characters keeps its first 37 and gets three dots, 40 in all.
        if (s.size() > 40) s = s.substr(0, 37) + "...";
        return s;
    }
    static std::string shortNumber(double d) {
        char buf[32];
        // %g keeps limits short: -1 prints as "-1" and 1e10 as "1e+10".
        std::snprintf(buf, sizeof buf, "%g", d);
        return buf;
    }
    // Text from the file as a message may show it: printable ASCII only.
    static std::string printable(const std::string& s) {
        std::string out;
        // Works byte by byte, so one accented letter in UTF-8 shows as two question marks. Bytes
        // from 0x80 up fail one of the two comparisons whether char is signed or not.
        for (char c : s.substr(0, 40)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
        return out;
    }
};

// A name the file gives (a version, a build id) that messages print: letters, digits and . _ -.
bool plainName(const std::string& s) {
    if (s.empty() || s.size() > kMaxNameBytes) return false;
    // Explicit ranges are used because isalnum would depend on the locale. A plus sign is accepted
    // as well.
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '_' ||
               c == '-' || c == '+';
    });
}

// Reads what eventJson writes, both for event lines and for the start's waiting list; what names
// the source in messages. The frame, where there is one, is read by parse().
bool readInputEvent(Reader& r, const Json& j, const std::string& what, InputEvent& e) {
    // The position in this list is cast to InputEvent::Kind, so the words must follow the order of
    // that enum.
    static constexpr const char* kKinds[] = {"down", "move", "up",   "cancel",  "key",
                                             "text", "hold", "release", "stick", "releaseAll"};
    int kind = 0;
    if (!r.choice(j, "e", what, kKinds, kind)) return false;
    // Clears every field first, so those a kind does not use hold their defaults and nothing from
    // an earlier read.
    e = InputEvent{};
    e.kind = static_cast<InputEvent::Kind>(kind);
    e.fingerId = -1;  // as the input hears a cancel, a key or text
    switch (e.kind) {
        case InputEvent::Kind::Down:
        case InputEvent::Kind::Move:
        case InputEvent::Kind::Up:
            // Any int is accepted as a finger id. The chain stops at the first bad field, and that
            // is the one reported.
            return r.integer(j, "id", what, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                             e.fingerId) &&
                   r.single(j, "x", what, -ReplayFile::kMaxCoordinate, ReplayFile::kMaxCoordinate, e.position.x) &&
                   r.single(j, "y", what, -ReplayFile::kMaxCoordinate, ReplayFile::kMaxCoordinate, e.position.y);
        case InputEvent::Kind::Cancel:
            return true;
        case InputEvent::Kind::Key: {
            int key = 0;
            if (!r.choice(j, "key", what, kKeyNames, key)) return false;
            e.key = static_cast<Key>(key);
            return true;
        }
        case InputEvent::Kind::Text:
            if (!r.text(j, "text", what, ReplayFile::kMaxTextBytes, e.text)) return false;
            // eventJson writes the text as it is, but an event with nothing to type is refused on
            // reading.
            if (e.text.empty()) return r.fail(what + " types no text");
            return true;
        case InputEvent::Kind::Hold:
        case InputEvent::Kind::Release: {
            int key = 0;
            if (!r.choice(j, "key", what, kKeyNames, key)) return false;
            e.key = static_cast<Key>(key);
            return true;
        }
        case InputEvent::Kind::Stick:
            // A stick reads -1 to 1 on each axis.
            return r.single(j, "x", what, -1, 1, e.position.x) && r.single(j, "y", what, -1, 1, e.position.y);
        case InputEvent::Kind::ReleaseAll:
            return true;
    }
    return true;
}

// Reads one half of the ad stock, "video" or "interstitial"; key serves both as the field's name
// and as part of the messages.
bool readStock(Reader& r, const Json& obj, const char* key, engine::DesktopAdService::StockState& s) {
    const Json* j = r.field(obj, key, "the ad stock");
    if (!j) return false;
    const std::string what = std::string("the ad stock's ") + key;
    return r.flag(*j, "ready", what, s.ready) && r.flag(*j, "loading", what, s.loading) &&
           r.number(*j, "since", what, 0, kMaxClockSeconds, s.loadingSince);
}

// Fills s from the second line, one field after another, and leaves at the first problem. s is
// then half filled, which does no harm because parse() gives up the whole Replay.
bool readStart(Reader& r, const Json& line, RunStart& s) {
    const Json* jp = r.field(line, "start", "the second line");
    if (!jp) return false;
    const Json& j = *jp;
    const std::string what = "the start";
    int level = 0;
    if (!r.integer(j, "level", what, 1, kLevelCount, level)) return false;
    // Back to counting from 0: level 5 in the file is levelNo 4.
    s.levelNo = level - 1;
    const Json* seed = r.field(j, "seed", "the start");
    if (!seed) return false;
    long long ignored = 0;
    // The seed may use all 64 bits, while whole() ends at the long long maximum, so it is read
    // here directly.
    if (seed->is_number_unsigned()) {
        s.seed = seed->get<std::uint64_t>();
    } else if (seed->is_number_integer() && seed->get<long long>() >= 0) {
        s.seed = static_cast<std::uint64_t>(seed->get<long long>());
    } else {
        // Only a negative number or something that is no integer gets here, so whole() is sure to
        // fail. It is called for its message alone.
        return r.whole(*seed, "the start \"seed\"", 0, std::numeric_limits<long long>::max(), ignored);
    }
    const Json* random = r.field(j, "random", "the start");
    if (!random) return false;
    // The size is tested before the two elements are picked by index below.
    if (!random->is_array() || random->size() != 2) return r.fail("the start \"random\" must be two hex numbers");
    if (!r.hex64((*random)[0], "the start \"random\"", s.random.s0) ||
        !r.hex64((*random)[1], "the start \"random\"", s.random.s1))
        return false;
    if (s.random.s0 == 0 && s.random.s1 == 0)
        return r.fail("the start \"random\" is all zero, which no generator holds");

    const Json* clock = r.field(j, "clock", "the start");
    if (!clock) return false;
    const std::string c = "the start's clock";
    double scale = 1;
    // One chain, so reading stops at the first bad clock field and the message names it. Each
    // number has a lower limit of 0, so no clock starts before zero.
    if (!r.whole(*clock, "frame", c, 0, kMaxClockFrame, s.clock.frameCount) ||
        !r.number(*clock, "time", c, 0, kMaxClockSeconds, s.clock.time) ||
        !r.number(*clock, "realTime", c, 0, kMaxClockSeconds, s.clock.realTime) ||
        !r.single(*clock, "deltaTime", c, 0, kMaxFrameSeconds, s.clock.deltaTime) ||
        !r.single(*clock, "unscaledDeltaTime", c, 0, kMaxFrameSeconds, s.clock.unscaledDeltaTime) ||
        !r.number(*clock, "timeScale", c, 0, kMaxTimeScale, scale))
        return false;
    s.clock.timeScale = static_cast<float>(scale);

    const Json* drone = r.field(j, "drone", "the start");
    // Unlike the level number, the drone's number is written and read counting from 0.
    if (!drone || !r.integer(*drone, "number", "the start's drone", 0, kDroneCount - 1, s.drone) ||
        !r.integer(*drone, "level", "the start's drone", 0, kMaxDroneLevel, s.droneLevel))
        return false;
    const Json* boosts = r.field(j, "boosts", "the start");
    if (!boosts || !r.flag(*boosts, "doubleBullets", "the start's boosts", s.doubleBullets) ||
        !r.flag(*boosts, "shield", "the start's boosts", s.shield) ||
        !r.flag(*boosts, "electrocution", "the start's boosts", s.electrocution))
        return false;
    if (!r.integer(j, "score", what, 0, std::numeric_limits<int>::max(), s.score)) return false;
    const Json* power = r.field(j, "power", "the start");
    if (!power) return false;
    // null leaves the optional empty. The range of 1 to 9 is the same as that of --power.
    if (!power->is_null()) {
        long long p = 0;
        if (!r.whole(*power, "the start \"power\"", 1, 9, p)) return false;
        s.setup.power = static_cast<int>(p);
    }
    // Both lists follow their enum's declaration, and the two orders differ: "absent" is 2 for the
    // ads and 0 for caller ID.
    static constexpr const char* kAds[] = {"ready", "not-ready", "absent"};
    static constexpr const char* kCallerIds[] = {"absent", "unmet", "met"};
    int ads = 0, callerId = 0;
    if (!r.choice(j, "ads", what, kAds, ads) || !r.choice(j, "callerId", what, kCallerIds, callerId)) return false;
    s.setup.ads = static_cast<AdsSetting>(ads);
    s.setup.callerId = static_cast<CallerIdSetting>(callerId);
    const Json* stock = r.field(j, "adStock", "the start");
    if (!stock) return false;
    if (!stock->is_null()) {
        // Filled as a local and handed over only when complete, so s.ads is never set from half a
        // stock.
        engine::DesktopAdService::State st;
        if (!readStock(r, *stock, "video", st.video) || !readStock(r, *stock, "interstitial", st.interstitial) ||
            !r.flag(*stock, "banner", "the ad stock", st.banner) ||
            !r.flag(*stock, "largeBanner", "the ad stock", st.largeBanner))
            return false;
        s.ads = st;
    }
    // Needs both values, so it comes after the stock is read. The opposite case, ads without a
    // stock, is accepted.
    if (s.setup.ads == AdsSetting::Absent && s.ads) return r.fail("the start has an ad stock but no ads");
    const Json* wall = r.field(j, "wallClock", "the start");
    if (!wall) return false;
    if (!wall->is_null()) {
        // Anything that is not a text becomes an empty result too, so a wrong type and a bad date
        // share one message.
        const auto t = wall->is_string() ? engine::WallTime::parse(wall->get<std::string>()) : std::nullopt;
        if (!t)
            return r.fail("the start \"wallClock\" must be a date and time such as 2027-01-05T10:00:00, got " +
                          Reader::shown(*wall));
        s.wallClock = *t;
    }

    const Json* fingers = r.field(j, "fingers", "the start");
    if (!fingers) return false;
    // The list's length is checked before the loop, which bounds how much is added to s.
    if (!fingers->is_array() || fingers->size() > ReplayFile::kMaxFingers)
        return r.fail("the start \"fingers\" must be a list of at most " + std::to_string(ReplayFile::kMaxFingers));
    // In the order of TouchPhase, as the position is cast to it below.
    static constexpr const char* kPhases[] = {"began", "moved", "stationary", "ended", "canceled"};
    for (const Json& f : *fingers) {
        engine::Input::Raw raw;
        const std::string fw = "a held finger";
        const float m = ReplayFile::kMaxCoordinate;
        int phase = 0;
        // All fields of a finger are required. The position, the last position and the end
        // position share one coordinate limit, the one event lines have too.
        if (!r.integer(f, "id", fw, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), raw.fingerId) ||
            !r.single(f, "x", fw, -m, m, raw.position.x) || !r.single(f, "y", fw, -m, m, raw.position.y) ||
            !r.single(f, "lastX", fw, -m, m, raw.last.x) || !r.single(f, "lastY", fw, -m, m, raw.last.y) ||
            !r.single(f, "endX", fw, -m, m, raw.endPosition.x) || !r.single(f, "endY", fw, -m, m, raw.endPosition.y) ||
            !r.integer(f, "state", fw, 0, 3, raw.state) || !r.choice(f, "endPhase", fw, kPhases, phase) ||
            !r.flag(f, "began", fw, raw.began))
            return false;
        raw.endPhase = static_cast<engine::TouchPhase>(phase);
        s.input.fingers.push_back(raw);
    }
    const Json* waiting = r.field(j, "waiting", "the start");
    if (!waiting) return false;
    if (!waiting->is_array() || waiting->size() > ReplayFile::kMaxWaiting)
        return r.fail("the start \"waiting\" must be a list of at most " + std::to_string(ReplayFile::kMaxWaiting));
    for (const Json& w : *waiting) {
        InputEvent e;
        // The same reader as for event lines, so a waiting event is held to the same rules.
        if (!readInputEvent(r, w, "a waiting event", e)) return false;
        s.input.waiting.push_back(std::move(e));
    }
    // Held keys and the stick came with keyboards and controllers: older files have none.
    if (const auto held = j.find("heldKeys"); held != j.end()) {
        if (!held->is_array() || held->size() > ReplayFile::kMaxWaiting)
            return r.fail("the start \"heldKeys\" must be a list of at most " + std::to_string(ReplayFile::kMaxWaiting));
        for (const Json& k : *held) {
            int key = 0;
            // choice() looks a word up by field name, so the bare list entry is wrapped in a small
            // object. That object lives until the call is over, as long as the pointer from
            // field() is in use.
            if (!r.choice(Json{{"key", k}}, "key", "a held key", kKeyNames, key)) return false;
            s.input.keys.push_back(static_cast<Key>(key));
        }
    }
    // A missing field leaves the stick as RunStart sets it up, but a field that is there must be
    // complete.
    if (const auto stick = j.find("stick"); stick != j.end()) {
        if (!stick->is_array() || stick->size() != 4) return r.fail("the start \"stick\" must be a list of 4 numbers");
        float v[4];
        // Each number is wrapped in an object for single(), as the held keys are for choice().
        for (std::size_t i = 0; i < 4; ++i)
            if (!r.single(Json{{"v", (*stick)[i]}}, "v", "the start's stick", -1, 1, v[i])) return false;
        s.input.stick = {v[0], v[1]};
        s.input.pendingStick = {v[2], v[3]};
    }
    return true;
}

// The list must have exactly N entries. A file whose table is longer or shorter is refused, not
// padded or cut.
template <std::size_t N>
bool readIntRow(Reader& r, const Json& rows, const char* key, std::array<int, N>& out) {
    const Json* row = r.field(rows, key, "the rows");
    if (!row) return false;
    if (!row->is_array() || row->size() != N)
        return r.fail(std::string("the row \"") + key + "\" must be a list of " + std::to_string(N) + " numbers");
    for (std::size_t i = 0; i < N; ++i) {
        long long v = 0;
        if (!r.whole((*row)[i], std::string("the row \"") + key + "\"", std::numeric_limits<int>::min(),
                     std::numeric_limits<int>::max(), v))
            return false;
        out[i] = static_cast<int>(v);
    }
    return true;
}

// Reads the third line into the same RunStart that readStart filled. The stored values are typed
// by this build's key table, not by what the JSON looks like.
bool readProgress(Reader& r, const Json& line, RunStart& s) {
    const Json* p = r.field(line, "progress", "the third line");
    if (!p) return false;
    const Json* store = r.field(*p, "store", "the progress");
    if (!store) return false;
    if (!store->is_object()) return r.fail("the progress \"store\" is not an object");
    const auto types = PlayerPreference::keyTypes();
    using Type = engine::PreferenceStore::ValueType;
    // Skipped keys are not checked at all, so an odd value under an unknown key does not make the
    // file fail.
    for (const auto& [key, value] : store->items()) {
        const auto type = types.find(key);
        // Keys of another build's table are nothing this build's level reads.
        if (type == types.end() || RunStart::leftOut(key)) continue;
        const std::string what = "the stored \"" + Reader::printable(key) + "\"";
        // The stored value's type must match the table. For an Int key a JSON 1.5 or "1" is an
        // error, while a Float key takes a whole number as well.
        switch (type->second) {
            case Type::Int: {
                long long v = 0;
                if (!r.whole(value, what, std::numeric_limits<std::int32_t>::min(),
                             std::numeric_limits<std::int32_t>::max(), v))
                    return false;
                s.store.emplace(key, static_cast<std::int32_t>(v));
                break;
            }
            case Type::Float: {
                double v = 0;
                // Holding the double to the float's range first keeps the cast below from leaving
                // that range.
                const double m = std::numeric_limits<float>::max();
                if (!r.number(value, what, -m, m, v)) return false;
                s.store.emplace(key, static_cast<float>(v));
                break;
            }
            case Type::String:
                if (!value.is_string()) return r.fail(what + " must be text, got " + Reader::shown(value));
                // get_ref measures the text in place, so nothing is copied before the length is
                // accepted.
                if (value.get_ref<const std::string&>().size() > engine::PreferenceStore::kMaxStringBytes)
                    return r.fail(what + " is longer than a stored text may be");
                s.store.emplace(key, value.get<std::string>());
                break;
        }
    }
    const Json* rows = r.field(*p, "rows", "the progress");
    if (!rows) return false;
    ProgressRows& out = s.rows;
    if (!readIntRow(r, *rows, "allLevelsStars", out.allLevelsStars) ||
        !readIntRow(r, *rows, "bestScore", out.bestScore) || !readIntRow(r, *rows, "bestStars", out.bestStars) ||
        !readIntRow(r, *rows, "purchasedDrones", out.purchasedDrones) ||
        !readIntRow(r, *rows, "dronesLevel", out.dronesLevel) ||
        !readIntRow(r, *rows, "adsWatchedForDrones", out.adsWatchedForDrones) ||
        !readIntRow(r, *rows, "adsWatchedForPowers", out.adsWatchedForPowers) ||
        !readIntRow(r, *rows, "powerUps", out.powerUps))
        return false;
    // The one row of floats, so it cannot go through readIntRow, but it keeps the same rule of an
    // exact length.
    const Json* times = r.field(*rows, "bestTime", "the rows");
    if (!times) return false;
    if (!times->is_array() || times->size() != out.bestTime.size())
        return r.fail("the row \"bestTime\" must be a list of " + std::to_string(out.bestTime.size()) + " numbers");
    for (std::size_t i = 0; i < out.bestTime.size(); ++i) {
        double v = 0;
        const double m = std::numeric_limits<float>::max();
        if (!r.number((*times)[i], "the row \"bestTime\"", -m, m, v)) return false;
        out.bestTime[i] = static_cast<float>(v);
    }
    return true;
}

bool readHeader(Reader& r, const Json& j, Replay& replay) {
    // contains() comes before the index, because operator[] on a const object is undefined for a
    // missing key. The || chain makes sure of that order.
    if (!j.is_object() || !j.contains("replay") || j["replay"] != ReplayFile::kMagic)
        return r.fail("this is not a replay file (its first line is no replay header)");
    long long format = 0;
    const Json* f = r.field(j, "format", "the header");
    if (!f) return false;
    // Only the very same format number is read; higher and lower ones are both refused. A
    // different whole number gets the message about formats, anything else the one from whole().
    if (!f->is_number_integer() || f->get<long long>() != Replay::kFormat) {
        if (f->is_number_integer())
            return r.fail("the replay is format " + std::to_string(f->get<long long>()) + "; this build reads format " +
                          std::to_string(Replay::kFormat));
        // Reached only when the value is not an integer, so this call fails and supplies the
        // message.
        return r.whole(*f, "the header \"format\"", Replay::kFormat, Replay::kFormat, format);
    }
    if (!r.text(j, "game", "the header", kMaxNameBytes, replay.game) ||
        !r.text(j, "build", "the header", kMaxNameBytes, replay.build) ||
        !r.flag(j, "autoplay", "the header", replay.autoplay))
        return false;
    if (!plainName(replay.game) || !plainName(replay.build))
        return r.fail("the header's game version and build id must be letters, digits and . _ - +");
    return true;
}

// Reads the frame count, the final hash and the summary. parse() needs the frame count to check
// the events and hashes that came before.
bool readEnd(Reader& r, const Json& j, Replay& replay) {
    const Json* end = r.field(j, "end", "the last line");
    if (!end) return false;
    // Looked up early and tested for null in the chain below. If it is missing, field() has
    // recorded that already, and fail() keeps the first message.
    const Json* hash = r.field(*end, "hash", "the end");
    if (!r.whole(*end, "frames", "the end", 0, ReplayFile::kMaxFrames, replay.frames) || !hash ||
        !r.hex64(*hash, "the end \"hash\"", replay.finalHash) ||
        !r.text(*end, "summary", "the end", kMaxSummaryBytes, replay.summary))
        return false;
    // It is printed: no control characters.
    if (!std::all_of(replay.summary.begin(), replay.summary.end(), [](char c) { return c >= 0x20 && c < 0x7f; }))
        return r.fail("the end \"summary\" must be printable text");
    return true;
}

}  // namespace

// Writes 16 digits with leading zeros: 255 becomes "00000000000000ff". With the closing zero byte
// that fills the 17 bytes exactly.
std::string ReplayFile::hex(std::uint64_t value) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(value));
    return buf;
}

std::optional<std::uint64_t> ReplayFile::fromHex(std::string_view text) {
    // Sixteen hex digits are 64 bits, so a text within this limit cannot overflow the value.
    // Shorter ones are fine: "ff" reads as 255.
    if (text.empty() || text.size() > 16) return std::nullopt;
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    // from_chars knows no "0x" prefix: in "0x1f" it reads the 0 and stops at the x, so the text is
    // refused.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Writes the lines in the order parse() expects; the first three are told apart by their line
// number alone.
std::string ReplayFile::text(const Replay& replay) {
    std::string out;
    const auto line = [&out](const Json& j) {
        out += dump(j);
        out += '\n';
    };
    line(Json{{"replay", kMagic},
              {"format", Replay::kFormat},
              {"game", replay.game},
              {"build", replay.build},
              {"autoplay", replay.autoplay}});
    line(startJson(replay.start));
    line(progressJson(replay.start));
    // A hash after frame f comes before the events fed after it.
    std::size_t h = 0;
    // Merges two lists that are each in frame order. With hashes at frames 10 and 20 and events at
    // 10 and 15, the lines are hash 10, event 10, event 15, hash 20.
    for (const ReplayEvent& e : replay.events) {
        for (; h < replay.hashes.size() && replay.hashes[h].frame <= e.frame; ++h)
            line(Json{{"f", replay.hashes[h].frame}, {"hash", hex(replay.hashes[h].value)}});
        Json j;
        j["f"] = e.frame;
        switch (e.kind) {
            case ReplayEvent::Kind::Video:
                j["e"] = "video";
                break;
            case ReplayEvent::Kind::FocusLost:
                j["e"] = "focus-lost";
                break;
            case ReplayEvent::Kind::Input:
                // Adds the event's fields to the object that already holds "f". Video and focus
                // loss have no input part and write only their word.
                j.update(eventJson(e.input));
                break;
        }
        line(j);
    }
    // Hashes later than the last event, or all of them when there are no events.
    for (; h < replay.hashes.size(); ++h)
        line(Json{{"f", replay.hashes[h].frame}, {"hash", hex(replay.hashes[h].value)}});
    line(Json{{"end", {{"frames", replay.frames}, {"hash", hex(replay.finalHash)}, {"summary", replay.summary}}}});
    return out;
}

bool ReplayFile::save(const Replay& replay, const std::filesystem::path& path, std::string* error) {
    // The text is built in memory and measured before the disk is touched, so one too large for
    // load() to read back never replaces a file.
    const std::string bytes = text(replay);
    if (bytes.size() > kMaxBytes) {
        if (error)
            *error = "the replay would be " + std::to_string(bytes.size() / (1024 * 1024)) + " MiB; at most " +
                     std::to_string(kMaxBytes / (1024 * 1024)) + " MiB are read back";
        return false;
    }
    const engine::AtomicFile::Result written = engine::AtomicFile::replace(path, bytes);
    if (!written.ok) {
        // error may be null when the caller wants only the result.
        if (error) *error = written.message();
        return false;
    }
    return true;
}

// Gives a Replay only when the whole text is sound; at the first problem it sets error, if there
// is one, and returns nothing. The order of tests in the loop matters: size, end, JSON, the three
// fixed lines, then the kind of line.
std::optional<Replay> ReplayFile::parse(std::string_view text, std::string* error) {
    Reader r;
    Replay replay;
    // Passes on the message the Reader holds, so it has to be called after a fail() or a failed
    // read.
    const auto failed = [&]() -> std::optional<Replay> {
        if (error) *error = r.error;
        return std::nullopt;
    };
    if (text.size() > kMaxBytes) {
        r.fail("the replay is larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MiB");
        return failed();
    }
    std::size_t pos = 0;
    bool ended = false;
    // Events may start at frame 0 and share a frame, so this starts at 0. Hash frames must
    // strictly rise, and -1 lets a hash at frame 0 be the first.
    long long lastEventFrame = 0;
    long long lastHashFrame = -1;
    while (pos < text.size()) {
        std::size_t next = text.find('\n', pos);
        // A last line without a line break runs to the end of the text. pos then becomes size + 1
        // and the loop ends; after a closing line break pos equals size, so no empty line is
        // counted.
        if (next == std::string_view::npos) next = text.size();
        const std::string_view raw = text.substr(pos, next - pos);
        pos = next + 1;
        ++r.line;
        // Tested before the line is handed to the JSON parser.
        if (raw.size() > kMaxLineBytes) {
            r.fail("the line is longer than " + std::to_string(kMaxLineBytes / (1024 * 1024)) + " MiB");
            return failed();
        }
        if (ended) {
            // Blank lines may follow the end line, anything else is refused.
            if (raw.find_first_not_of(" \t\r") == std::string_view::npos) continue;
            r.fail("there is more after the end line");
            return failed();
        }
        const bool unfinished = next == text.size();  // no line break after it
        // The false argument turns exceptions off; malformed text gives a discarded value, which
        // the next test catches.
        const Json j = Json::parse(raw, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            // One failure, three messages: a bad first line means another kind of file, a bad last
            // line without a line break means the writing stopped midway, and any other is a
            // broken line.
            if (r.line == 1) {
                r.fail("this is not a replay file (its first line is no replay header)");
            } else if (unfinished) {
                r.fail("the replay is cut short: its last line is incomplete");
            } else {
                r.fail("the line is not a JSON object");
            }
            return failed();
        }
        // The first three lines are known by their number, all later ones by the fields they hold.
        if (r.line == 1) {
            if (!readHeader(r, j, replay)) return failed();
            continue;
        }
        if (r.line == 2) {
            if (!readStart(r, j, replay.start)) return failed();
            continue;
        }
        if (r.line == 3) {
            if (!readProgress(r, j, replay.start)) return failed();
            continue;
        }
        // Must come before "f" is read, because an end line has no such field.
        if (j.contains("end")) {
            if (!readEnd(r, j, replay)) return failed();
            ended = true;
            continue;
        }
        long long frame = 0;
        if (!r.whole(j, "f", "an event", 0, kMaxFrames, frame)) return failed();
        if (j.contains("hash")) {
            std::uint64_t value = 0;
            if (!r.hex64(j["hash"], "the hash", value)) return failed();
            // Frames must be multiples of kHashEvery and strictly rising, so a repeated hash is
            // refused. Gaps between them are accepted.
            if (frame % Replay::kHashEvery != 0 || frame <= lastHashFrame) {
                r.fail("a hash comes every " + std::to_string(Replay::kHashEvery) + " frames, in order; got frame " +
                       std::to_string(frame));
                return failed();
            }
            lastHashFrame = frame;
            replay.hashes.push_back({frame, value});
            continue;
        }
        // Equal frames are allowed, and the order in the file is then the order within the frame.
        if (frame < lastEventFrame) {
            r.fail("the event's frame " + std::to_string(frame) + " comes before the last one's, " +
                   std::to_string(lastEventFrame));
            return failed();
        }
        // Tested before the event is added, so the list never grows beyond kMaxEvents.
        if (replay.events.size() >= kMaxEvents) {
            r.fail("more than " + std::to_string(kMaxEvents) + " events");
            return failed();
        }
        lastEventFrame = frame;
        ReplayEvent e;
        e.frame = frame;
        const Json* kind = r.field(j, "e", "an event");
        if (!kind) return failed();
        // These two words belong to the replay and are not in readInputEvent's list, so they must
        // be tested first. A value that is not a text matches neither and gets its message there.
        if (*kind == "video") {
            e.kind = ReplayEvent::Kind::Video;
        } else if (*kind == "focus-lost") {
            e.kind = ReplayEvent::Kind::FocusLost;
        } else if (!readInputEvent(r, j, "an event", e.input)) {
            return failed();
        }
        replay.events.push_back(std::move(e));
    }
    // The start or the progress was never read, so the Replay holds only defaults for it.
    if (r.line < 3) {
        r.fail(r.line == 0 ? "the file is empty" : "the replay ends before its start and progress lines");
        return failed();
    }
    // Catches a file cut exactly at a line break, where each line is whole but the end is missing.
    if (!ended) {
        r.fail("the replay is cut short: no end line");
        return failed();
    }
    // Possible only now, because the frame count stands on the end line. The last event is enough,
    // since frames never go down. An event at the very last frame is accepted.
    if (!replay.events.empty() && replay.events.back().frame > replay.frames) {
        r.fail("an event at frame " + std::to_string(replay.events.back().frame) + " comes after the end, frame " +
               std::to_string(replay.frames));
        return failed();
    }
    // With no hashes this is still -1 and passes.
    if (lastHashFrame > replay.frames) {
        r.fail("a hash at frame " + std::to_string(lastHashFrame) + " comes after the end, frame " +
               std::to_string(replay.frames));
        return failed();
    }
    return replay;
}

std::optional<Replay> ReplayFile::load(const std::filesystem::path& path, std::string* error) {
    const std::string tooBig =
        "it is larger than the " + std::to_string(kMaxBytes / (1024 * 1024)) + " MiB a replay may hold";
    std::error_code ec;
    // Refuses a large file before any of it is read. When file_size fails it returns the largest
    // possible number, which would look too big, so !ec must be tested after it; the read below
    // then reports the real trouble.
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > kMaxBytes && !ec) {
        if (error) *error = path.string() + ": " + tooBig;
        return std::nullopt;
    }
    std::string bytes, reason;
    // The limit is passed on as well, because the size test above covers only regular files that
    // could be measured.
    if (!engine::AtomicFile::readAll(path, bytes, reason, kMaxBytes)) {
        // A file still growing meets the limit while it is read.
        if (reason.rfind("it is larger than", 0) == 0) reason = tooBig;
        if (error) *error = path.string() + ": " + reason;
        return std::nullopt;
    }
    std::string problem;
    auto replay = parse(bytes, &problem);
    if (!replay && error) *error = path.string() + ", " + problem;
    return replay;
}

}  // namespace nebula
