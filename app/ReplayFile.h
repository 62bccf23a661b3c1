#pragma once
// A recorded level run as a text file of JSON lines, one object a line:
//   {"replay":"nebula-drones","format":1,"game":"0.1.0","build":"…","autoplay":true}
//   {"start":{…}}        what the level read when it started (RunStart)
//   {"progress":{…}}     the saved progress it read: the store's values and the cached rows
//   {"f":12,"e":"down","id":3,"x":270.5,"y":100.25}   an event, with its frame
//   {"f":60,"hash":"…"}                               the state hash after that frame
//   {"end":{"frames":8874,"hash":"…","summary":"level=5 result=won …"}}
// An event's frame is the number of the run's frames done before it took effect: input goes
// into the next frame, a video report lands at that frame's start. Frames count from the
// level's start. Reading checks every line, size and number: a replay file is outside input,
// and a bad one is refused with one message naming the line and what is wrong.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/RunStart.h"
#include "platform/input/Input.h"

namespace nebula {

struct ReplayEvent {
    enum class Kind { Input, Video, FocusLost };
    Kind kind = Kind::Input;
    long long frame = 0;
    engine::InputEvent input;  // Kind::Input
};

// The state hash (StateHash) after `frame` frames of the run.
struct ReplayHash {
    long long frame = 0;
    std::uint64_t value = 0;
};

struct Replay {
    static constexpr int kFormat = 1;
    // A hash is taken every this many frames (one second) and after the last frame.
    static constexpr long long kHashEvery = 60;

    std::string game;       // the version that recorded it
    std::string build;      // its build id
    bool autoplay = false;  // the bot played: its summary line ends a capped run as a timeout
    RunStart start;
    std::vector<ReplayEvent> events;  // by frame, in the order they came
    std::vector<ReplayHash> hashes;   // by frame, every kHashEvery frames from 0
    long long frames = 0;             // the run's length from the level's start
    std::uint64_t finalHash = 0;      // after the last frame
    std::string summary;              // the summary line of the run
};

class ReplayFile {
public:
    static constexpr const char* kMagic = "nebula-drones";
    static constexpr std::size_t kMaxBytes = 64u * 1024 * 1024;
    static constexpr std::size_t kMaxLineBytes = 4u * 1024 * 1024;
    static constexpr std::size_t kMaxEvents = 1'500'000;
    static constexpr long long kMaxFrames = 60LL * 60 * 60 * 24;  // a day of play
    static constexpr std::size_t kMaxTextBytes = 4096;            // one typed text event
    static constexpr std::size_t kMaxFingers = 64;
    static constexpr std::size_t kMaxWaiting = 4096;
    static constexpr float kMaxCoordinate = 1e6f;  // logical pixels, far off any screen

    // The file's text.
    static std::string text(const Replay& replay);
    // Written whole or not at all (AtomicFile); false with the reason.
    static bool save(const Replay& replay, const std::filesystem::path& path, std::string* error);
    // Nothing, with the reason ("line 9: …"), for anything but a whole, valid replay.
    static std::optional<Replay> parse(std::string_view text, std::string* error);
    // Reads a regular file of at most kMaxBytes; the reason names the file.
    static std::optional<Replay> load(const std::filesystem::path& path, std::string* error);

    // 16 lowercase hex digits, and back (1 to 16 digits; nothing for anything else).
    static std::string hex(std::uint64_t value);
    static std::optional<std::uint64_t> fromHex(std::string_view text);
};

}  // namespace nebula
