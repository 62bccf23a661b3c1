#pragma once
// The data folder's replays/ folder, where the result screen saves runs: numbered files
// (replay-000007-level05.jsonl), of which the newest few are kept.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nebula {

struct Replay;

class ReplayLibrary {
public:
    static constexpr const char* kFolder = "replays";

    // Writes the replay as the next number in dataFolder/replays (made when missing), then
    // removes the oldest beyond `kept`. The path written, or nothing with the reason.
    static std::optional<std::filesystem::path> save(const std::filesystem::path& dataFolder, const Replay& replay,
                                                     int kept, std::string* error);
    // The folder's replays, oldest first; other files are not ours and are left out (and alone).
    static std::vector<std::filesystem::path> list(const std::filesystem::path& folder);
    // The number in a name save gives, or nothing for any other name.
    static std::optional<long long> numberOf(const std::string& fileName);
    static std::string nameFor(long long number, int levelNo);
};

}  // namespace nebula
