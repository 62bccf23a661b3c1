#include "platform/prefs/PreferenceStore.h"

#include <bit>
#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <type_traits>
#include <unistd.h>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/PrefsFormat.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "prefs.json";
constexpr const char* kBackupSuffix = ".bak";
constexpr const char* kAsideSuffix = ".corrupt-";

// What one candidate file (the store or its backup) turned out to be.
struct Candidate {
    // Partial: readable, but some values could not be used and were left out.
    enum class State { Missing, Good, Partial, Damaged } state = State::Missing;
    std::string bytes;
    PrefsFormat::Values values;
    std::vector<PrefsFormat::Dropped> dropped;  // Partial: the values left out
    std::string reason;                         // Damaged: why nothing in it can be used
    fs::path aside;  // where a damaged file was moved; empty when it could not be moved

    bool usable() const { return state == State::Good || state == State::Partial; }
};

const char* typeName(std::size_t index) {
    static const char* const names[] = {"an int", "a float", "a string"};
    return index < 3 ? names[index] : "a value";
}

// Values of another type than their key's are of no use to the reader: left out like the rest.
void dropMistyped(Candidate& c, const PreferenceStore::KeyTypes& types) {
    for (auto it = c.values.begin(); it != c.values.end();) {
        const auto type = types.find(it->first);
        const std::size_t want = type == types.end() ? it->second.index() : static_cast<std::size_t>(type->second);
        if (it->second.index() == want) {
            ++it;
            continue;
        }
        c.dropped.push_back({it->first, std::string("has the wrong type (") + typeName(it->second.index()) + ", not " +
                                            typeName(want) + ")"});
        it = c.values.erase(it);
    }
}

// Reads and parses one file; a damaged one, or one with values left out, is moved aside at
// once so nothing overwrites it.
Candidate readCandidate(const fs::path& file, const PreferenceStore::KeyTypes& types) {
    Candidate c;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) return c;
    std::string readError;
    if (AtomicFile::readAll(file, c.bytes, readError, PreferenceStore::kMaxFileBytes)) {
        auto parsed = PrefsFormat::read(c.bytes);
        if (parsed.ok) {
            c.values = std::move(parsed.values);
            c.dropped = std::move(parsed.dropped);
            dropMistyped(c, types);
            c.state = c.dropped.empty() ? Candidate::State::Good : Candidate::State::Partial;
            if (c.state == Candidate::State::Good) return c;
        } else {
            c.reason = parsed.reason;
        }
    } else {
        c.reason = readError;
    }
    if (c.state != Candidate::State::Partial) c.state = Candidate::State::Damaged;
    c.aside = AtomicFile::moveAside(file, kAsideSuffix);
    return c;
}

std::string asideText(const Candidate& c) {
    return c.aside.empty() ? "it could not be moved aside, so it is left untouched"
                           : "kept it as " + c.aside.string();
}

std::string countText(std::size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// One line per value left out of `file` and where its value now comes from; a file with
// very many gets a line for the first few and one for the rest.
void reportDropped(const fs::path& file, const std::vector<PrefsFormat::Dropped>& dropped,
                   const std::map<std::string, PreferenceStore::Value>& recovered) {
    constexpr std::size_t kShown = 20;
    for (std::size_t i = 0; i < dropped.size() && i < kShown; ++i) {
        const auto& d = dropped[i];
        const char* from = recovered.count(d.key) ? "using the backup's value" : "using the default";
        logError("Preference " + PrefsFormat::keyForLog(d.key) + " in " + file.string() + " " + d.reason + "; " + from);
    }
    if (dropped.size() > kShown)
        logError("... and " + countText(dropped.size() - kShown, "more unusable value") + " in " + file.string() +
                 ", each left to its default or the backup");
}

template <typename T>
bool holds(const std::map<std::string, PreferenceStore::Value>& values, const std::string& key, const T& value) {
    const auto it = values.find(key);
    if (it == values.end()) return false;
    const T* current = std::get_if<T>(&it->second);
    if (!current) return false;
    if constexpr (std::is_same_v<T, float>) return std::bit_cast<std::uint32_t>(*current) == std::bit_cast<std::uint32_t>(value);
    else return *current == value;
}

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(std::filesystem::path folder, KeyTypes types)
    : folder_(std::move(folder)), types_(std::move(types)) {
    if (!folder_.empty()) load();
}

PreferenceStore::~PreferenceStore() {
    if (!dirty_) return;
    try {
        flush();
    } catch (...) {
        // quitting must not throw; the failed write was already reported
    }
}

fs::path PreferenceStore::filePath() const { return folder_.empty() ? fs::path() : folder_ / kFileName; }

fs::path PreferenceStore::backupPath() const {
    fs::path path = filePath();
    path += kBackupSuffix;
    return path;
}

fs::path PreferenceStore::defaultFolder() {
    // XDG asks that relative paths in the variable be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "nebula-drones";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* entry = ::getpwuid(::getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    const fs::path base = home && *home ? fs::path(home) : fs::temp_directory_path();
    return base / ".local" / "share" / "nebula-drones";
}

void PreferenceStore::load() {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        logError("Cannot create the preferences folder " + folder_.string() + ": " + ec.message() +
                 "; playing on without saving until it can be written");
        failureReported_ = true;  // the failed writes that follow are this same trouble
        return;
    }
    // A temporary file left by a crash mid-write holds nothing the real file lacks.
    const fs::path file = filePath();
    const fs::path backup = backupPath();
    fs::remove(AtomicFile::tempPathFor(file), ec);
    fs::remove(AtomicFile::tempPathFor(backup), ec);
    Candidate main = readCandidate(file, types_);
    if (main.state == Candidate::State::Good) {
        values_ = std::move(main.values);
        // Refresh the backup only from a file that parsed cleanly.
        std::string old, ignored;
        if (!AtomicFile::readAll(backup, old, ignored, kMaxFileBytes) || old != main.bytes) {
            const auto result = AtomicFile::replace(backup, main.bytes);
            if (!result.ok) {
                backupFailureReported_ = true;
                logWarning("Could not refresh the preferences backup " + backup.string() + " (" + result.message() + ")");
            }
        }
        logInfo("Preferences loaded from " + file.string() + " (" + std::to_string(values_.size()) + " values)");
        return;
    }

    Candidate spare;
    if (fs::exists(fs::symlink_status(backup, ec))) spare = readCandidate(backup, types_);
    std::string spareText;
    if (spare.state == Candidate::State::Damaged)
        spareText =
            "the backup " + backup.string() + " is unusable too: " + spare.reason + "; " + asideText(spare) + "; ";
    else if (spare.state == Candidate::State::Partial)
        spareText = "the backup " + backup.string() + " has " + countText(spare.dropped.size(), "unusable value") +
                    " too; " + asideText(spare) + "; ";
    if (main.aside.empty() && main.state != Candidate::State::Missing) writesBlocked_ = failureReported_ = true;

    // One line says what happened to the files and what play goes on from; then one line
    // for each value that could not be used.
    if (main.state == Candidate::State::Partial) {
        // Every good value of the file stays; each unusable one comes from the backup if it can.
        values_ = std::move(main.values);
        const std::size_t kept = values_.size();
        std::map<std::string, Value> recovered;
        for (const auto& d : main.dropped) {
            const auto it = spare.values.find(d.key);
            if (it != spare.values.end()) recovered.insert(*it);
        }
        for (const auto& [key, value] : recovered) values_.insert_or_assign(key, value);
        logError("Preference file " + file.string() + " has " + countText(main.dropped.size(), "unusable value") +
                 "; " + asideText(main) + "; " + spareText + "keeping its other " + countText(kept, "value"));
        reportDropped(file, main.dropped, recovered);
        dirty_ = true;
        flush();
        return;
    }

    const bool recovered = spare.usable();
    if (recovered) values_ = std::move(spare.values);
    const std::string from = recovered ? "continuing from the backup " + backup.string() : "continuing from defaults";
    if (main.state == Candidate::State::Damaged) {
        logError("Preference file " + file.string() + " is unusable: " + main.reason + "; " + asideText(main) + "; " +
                 spareText + from);
    } else if (spare.state == Candidate::State::Damaged || spare.state == Candidate::State::Partial) {
        logError("Preference file " + file.string() + " is missing; " + spareText + from);
    } else if (recovered) {
        logWarning("Preference file " + file.string() + " is missing; " + from);
    }
    if (spare.state == Candidate::State::Partial) reportDropped(backup, spare.dropped, {});

    // Put a good prefs.json back on disk now rather than on the first change.
    if (recovered) {
        dirty_ = true;
        flush();
    }
}

std::int32_t PreferenceStore::getInt(const std::string& key, std::int32_t fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : fallback;
}

float PreferenceStore::getFloat(const std::string& key, float fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* value = std::get_if<float>(&it->second);
    return value ? *value : fallback;
}

std::string PreferenceStore::getString(const std::string& key, const std::string& fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : fallback;
}

bool PreferenceStore::accepts(const std::string& key, const std::string* text) const {
    if (key.size() > kMaxStringBytes) {
        logError("Preference key " + PrefsFormat::keyForLog(key) + " is too long (" + std::to_string(key.size()) +
                 " bytes, at most " + std::to_string(kMaxStringBytes) + "); not stored");
        return false;
    }
    if (text && text->size() > kMaxStringBytes) {
        logError("Preference " + PrefsFormat::keyForLog(key) + " is too long (" + std::to_string(text->size()) +
                 " bytes, at most " + std::to_string(kMaxStringBytes) + "); the old value is kept");
        return false;
    }
    return true;
}

template <typename T>
bool PreferenceStore::set(const std::string& key, const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (!accepts(key, &value)) return false;
    } else {
        if (!accepts(key, nullptr)) return false;
    }
    if (holds(values_, key, value)) return true;
    values_.insert_or_assign(key, Value(value));
    markDirty();
    return true;
}

bool PreferenceStore::setInt(const std::string& key, std::int32_t value) { return set(key, value); }
bool PreferenceStore::setFloat(const std::string& key, float value) { return set(key, value); }
bool PreferenceStore::setString(const std::string& key, const std::string& value) { return set(key, value); }

bool PreferenceStore::hasKey(const std::string& key) const { return values_.count(key) > 0; }

void PreferenceStore::deleteKey(const std::string& key) {
    if (values_.erase(key) > 0) markDirty();
}

void PreferenceStore::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    markDirty();
}

void PreferenceStore::markDirty() {
    if (dirty_) return;
    dirty_ = true;
    dirtySince_ = ticked_ ? lastTick_ : -1.0;
}

void PreferenceStore::reportWriteFailure(const std::string& reason) {
    if (failureReported_) return;
    failureReported_ = true;
    logError("Could not save preferences to " + filePath().string() + " (" + reason +
             "); keeping changes in memory and retrying");
}

bool PreferenceStore::flush() {
    if (!dirty_) return true;
    if (folder_.empty()) {
        dirty_ = false;
        dirtySince_ = -1.0;
        return true;
    }
    writeTried_ = true;
    // A failed write waits a second before the next try instead of hammering a full disk.
    const auto retryLater = [this] { dirtySince_ = ticked_ ? lastTick_ : -1.0; };
    if (writesBlocked_) {
        // Only once the damaged file is safe elsewhere may a new one take its place.
        const fs::path aside = AtomicFile::moveAside(filePath(), kAsideSuffix);
        if (aside.empty()) {
            reportWriteFailure("the unusable file there could not be moved aside");
            retryLater();
            return false;
        }
        writesBlocked_ = false;
        logInfo("Kept the unusable preference file as " + aside.string());
    }
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) fs::create_directories(folder_, ec);
    std::string text;
    try {
        text = PrefsFormat::write(values_);
    } catch (const std::exception& e) {
        reportWriteFailure(std::string("out of memory: ") + e.what());
        retryLater();
        return false;
    }
    // A file the reader would refuse must never replace one it can read.
    if (text.size() > kMaxFileBytes) {
        reportWriteFailure("the values take " + std::to_string(text.size()) + " bytes, more than the " +
                           std::to_string(kMaxFileBytes) + " bytes a preference file may hold");
        retryLater();
        return false;
    }
    // Always the whole file from memory: a second fsync after a failed one proves nothing.
    const auto result = AtomicFile::replace(filePath(), text);
    if (!result.ok) {
        reportWriteFailure(result.message());
        retryLater();
        return false;
    }
    if (failureReported_) {
        failureReported_ = false;
        logInfo("Preferences saved to " + filePath().string() + " again");
    }
    dirty_ = false;
    dirtySince_ = -1.0;

    // The backup follows every good write, so a file damaged later loses nothing flushed.
    // The data is already safe in prefs.json, so a failure here is only a warning.
    const auto spare = AtomicFile::replace(backupPath(), text);
    if (!spare.ok && !backupFailureReported_)
        logWarning("Could not refresh the preferences backup " + backupPath().string() + " (" + spare.message() + ")");
    backupFailureReported_ = !spare.ok;
    if (writeListener_) writeListener_();
    return true;
}

void PreferenceStore::tick(double realSeconds) {
    lastTick_ = realSeconds;
    ticked_ = true;
    if (!dirty_) return;
    if (dirtySince_ < 0.0 || realSeconds < dirtySince_) {
        dirtySince_ = realSeconds;
        return;
    }
    if (realSeconds - dirtySince_ >= 1.0) flush();
}

}  // namespace engine
