/*
 * Files replays under a data folder by a rising number held in each file's name, so the folder
 * itself is the only index. Saving lists the folder, takes the highest number plus one, writes the
 * new file, then lists again and trims from the front. The listing accepts just the names that the
 * name parser can read, and both numbering and trimming rest on that: foreign files neither affect
 * the next number nor get deleted.
 */
#include "app/ReplayLibrary.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "app/ReplayFile.h"
#include "platform/engine/Log.h"

namespace nebula {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "replay-";
constexpr std::string_view kLevelPart = "-level";
constexpr std::string_view kExtension = ".jsonl";

bool digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string ReplayLibrary::nameFor(long long number, int levelNo) {
    char name[64];
    // Levels count from 0 in the code and from 1 in the name: number 7 with levelNo 4 gives
    // replay-000007-level05.jsonl.
    std::snprintf(name, sizeof name, "replay-%06lld-level%02d.jsonl", number, levelNo + 1);
    return name;
}

std::optional<long long> ReplayLibrary::numberOf(const std::string& fileName) {
    std::string_view s = fileName;
    if (!s.starts_with(kPrefix) || !s.ends_with(kExtension)) return std::nullopt;
    s.remove_prefix(kPrefix.size());
    s.remove_suffix(kExtension.size());
    const auto level = s.find(kLevelPart);
    if (level == std::string_view::npos) return std::nullopt;
    const std::string_view number = s.substr(0, level);
    const std::string_view levelNo = s.substr(level + kLevelPart.size());
    // Twelve digits fit a long long with room to spare, which is why the from_chars result below
    // goes unchecked.
    if (!digits(number) || number.size() > 12 || !digits(levelNo) || levelNo.size() > 2) return std::nullopt;
    long long n = 0;
    std::from_chars(number.data(), number.data() + number.size(), n);
    return n;
}

std::vector<fs::path> ReplayLibrary::list(const fs::path& folder) {
    std::vector<std::pair<long long, fs::path>> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (const auto n = numberOf(it->path().filename().string())) found.emplace_back(*n, it->path());
    }
    // Sorts by the number, not the text: as text, 1000000 would come before 999999.
    std::sort(found.begin(), found.end());
    std::vector<fs::path> out;
    for (auto& [n, p] : found) out.push_back(std::move(p));
    return out;
}

std::optional<fs::path> ReplayLibrary::save(const fs::path& dataFolder, const Replay& replay, int kept,
                                            std::string* error) {
    const auto failed = [&](const std::string& why) -> std::optional<fs::path> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (dataFolder.empty()) return failed("this run has no data folder");
    const fs::path folder = dataFolder / kFolder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return failed("the folder " + folder.string() + " cannot be made");
    const std::vector<fs::path> existing = list(folder);
    // The dereference holds because list keeps only names numberOf can read. Gaps are not filled:
    // with 3 and 7 present, the next is 8.
    const long long next = existing.empty() ? 1 : *numberOf(existing.back().filename().string()) + 1;
    const fs::path path = folder / nameFor(next, replay.start.levelNo);
    std::string why;
    if (!ReplayFile::save(replay, path, &why)) return failed(path.string() + ": " + why);
    // Only after the new one is safe do the oldest go.
    std::vector<fs::path> all = list(folder);
    // At least one is kept, so a `kept` of 0 cannot delete the file just written. With 12 files
    // and keep at 10, indexes 0 and 1 go.
    const std::size_t keep = static_cast<std::size_t>(std::max(kept, 1));
    for (std::size_t i = 0; i + keep < all.size(); ++i) {
        fs::remove(all[i], ec);
        if (ec) engine::logWarning("Old replay " + all[i].string() + " could not be removed: " + ec.message());
    }
    return path;
}

}  // namespace nebula
