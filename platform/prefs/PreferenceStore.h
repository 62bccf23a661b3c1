#pragma once
// The persistent key-value store: typed values in memory, written atomically to prefs.json.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

class PreferenceStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    // A store with no file: nothing reaches the disk (tests, benchmarks).
    PreferenceStore();
    // A store backed by folder/prefs.json; reads it (or its backup) at once.
    explicit PreferenceStore(std::filesystem::path folder);
    ~PreferenceStore();  // writes out pending changes
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Every read names its default; a key of another type reads as missing.
    std::int32_t getInt(const std::string& key, std::int32_t fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;

    void setInt(const std::string& key, std::int32_t value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes the whole store to disk now. False (and one log line) when the write failed;
    // the store stays dirty and the next flush or tick rewrites everything from memory.
    bool flush();
    // Called once a frame with the real time in seconds: writes out when a change is
    // a second old.
    void tick(double realSeconds);

    bool dirty() const { return dirty_; }
    // True from a failed write (or a folder that cannot be made) until a write succeeds.
    bool writeFailing() const { return failureReported_; }
    std::size_t size() const { return values_.size(); }
    const std::map<std::string, Value>& values() const { return values_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path filePath() const;

    // XDG data home (or ~/.local/share) / nebula-drones.
    static std::filesystem::path defaultFolder();

private:
    void markDirty();
    void load();
    // Reports a failed write once, until a write succeeds again.
    void reportWriteFailure(const std::string& reason);
    std::filesystem::path backupPath() const;

    std::filesystem::path folder_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    double dirtySince_ = -1.0;
    double lastTick_ = 0.0;
    bool ticked_ = false;
    bool failureReported_ = false;
    bool backupFailureReported_ = false;
    // Set when a damaged file could not be moved aside: writing would destroy it.
    bool writesBlocked_ = false;
};

}  // namespace engine
