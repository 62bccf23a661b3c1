#include "platform/prefs/PreferenceStore.h"

#include <bit>
#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <type_traits>
#include <unistd.h>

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
    enum class State { Missing, Good, Damaged } state = State::Missing;
    std::string bytes;
    PrefsFormat::Values values;
    std::string reason;  // why it is damaged
    fs::path aside;      // where a damaged file was moved; empty when it could not be moved
};

// Reads and parses one file; a damaged one is moved aside at once so nothing overwrites it.
Candidate readCandidate(const fs::path& file) {
    Candidate c;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) return c;
    std::string readError;
    if (AtomicFile::readAll(file, c.bytes, readError)) {
        auto parsed = PrefsFormat::read(c.bytes);
        if (parsed.ok) {
            c.state = Candidate::State::Good;
            c.values = std::move(parsed.values);
            return c;
        }
        c.reason = parsed.reason;
    } else {
        c.reason = "it cannot be read (" + readError + ")";
    }
    c.state = Candidate::State::Damaged;
    c.aside = AtomicFile::moveAside(file, kAsideSuffix);
    return c;
}

std::string asideText(const Candidate& c) {
    return c.aside.empty() ? "it could not be moved aside, so it is left untouched"
                           : "kept it as " + c.aside.string();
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

PreferenceStore::PreferenceStore(std::filesystem::path folder) : folder_(std::move(folder)) {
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
    Candidate main = readCandidate(file);
    if (main.state == Candidate::State::Good) {
        values_ = std::move(main.values);
        // Refresh the backup only from a file that parsed cleanly.
        std::string old, ignored;
        if (!AtomicFile::readAll(backup, old, ignored) || old != main.bytes) {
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
    if (fs::exists(fs::symlink_status(backup, ec))) spare = readCandidate(backup);
    const bool recovered = spare.state == Candidate::State::Good;
    if (recovered) values_ = std::move(spare.values);
    const std::string from = recovered ? "continuing from the backup " + backup.string() : "continuing from defaults";
    const std::string spareText = spare.state == Candidate::State::Damaged
                                      ? "the backup " + backup.string() + " is unusable too: " + spare.reason + "; " +
                                            asideText(spare) + "; "
                                      : "";

    // One line says everything: which file, why, where it went and what play goes on from.
    if (main.state == Candidate::State::Damaged) {
        if (main.aside.empty()) writesBlocked_ = failureReported_ = true;
        logError("Preference file " + file.string() + " is unusable: " + main.reason + "; " + asideText(main) + "; " +
                 spareText + from);
    } else if (spare.state == Candidate::State::Damaged) {
        logError("Preference file " + file.string() + " is missing; " + spareText + from);
    } else if (recovered) {
        logWarning("Preference file " + file.string() + " is missing; " + from);
    }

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

void PreferenceStore::setInt(const std::string& key, std::int32_t value) {
    if (holds(values_, key, value)) return;
    values_.insert_or_assign(key, Value(value));
    markDirty();
}

void PreferenceStore::setFloat(const std::string& key, float value) {
    if (holds(values_, key, value)) return;
    values_.insert_or_assign(key, Value(value));
    markDirty();
}

void PreferenceStore::setString(const std::string& key, const std::string& value) {
    if (holds(values_, key, value)) return;
    values_.insert_or_assign(key, Value(value));
    markDirty();
}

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
