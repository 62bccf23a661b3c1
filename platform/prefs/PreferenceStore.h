#pragma once
// The persistent key-value store: typed values in memory, written atomically to prefs.json.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

class PreferenceStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;
    // The kinds of Value, in the variant's order.
    enum class ValueType { Int, Float, String };
    // The type each known key must hold; a file value of another type is unusable.
    using KeyTypes = std::map<std::string, ValueType, std::less<>>;

    // Longest string value (and key), in bytes: a longer one is refused on write and left
    // out on read, never cut.
    static constexpr std::size_t kMaxStringBytes = 64 * 1024;
    // Largest prefs.json the store reads or writes.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;

    // A store with no file: nothing reaches the disk (tests, benchmarks).
    PreferenceStore();
    // A store backed by folder/prefs.json; reads it (or its backup) at once. A value that
    // cannot be used is taken from the backup when the backup has a good one, else left out
    // (its reader's default), with one log line per value.
    explicit PreferenceStore(std::filesystem::path folder, KeyTypes types = {});
    ~PreferenceStore();  // writes out pending changes
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Every read names its default; a key of another type reads as missing.
    std::int32_t getInt(const std::string& key, std::int32_t fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;

    // False (with one log line, the old value kept) for a key or string over kMaxStringBytes.
    bool setInt(const std::string& key, std::int32_t value);
    bool setFloat(const std::string& key, float value);
    bool setString(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes the whole store to disk now. False (and one log line) when the write failed;
    // the store stays dirty and the next flush or tick rewrites everything from memory.
    bool flush();
    // Called once a frame with the real time in seconds: writes out when a change is
    // a second old.
    void tick(double realSeconds);

    // Heard after every write that replaced prefs.json: a test that stands for a kill between
    // two writes reads the file there.
    void setWriteListener(std::function<void()> listener) { writeListener_ = std::move(listener); }

    bool dirty() const { return dirty_; }
    // True from a failed write (or a folder that cannot be made) until a write succeeds.
    bool writeFailing() const { return failureReported_; }
    // A write to the file has been tried (it may have failed).
    bool writeTried() const { return writeTried_; }
    std::size_t size() const { return values_.size(); }
    const std::map<std::string, Value>& values() const { return values_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path filePath() const;

    // XDG data home (or ~/.local/share) / nebula-drones.
    static std::filesystem::path defaultFolder();

private:
    void markDirty();
    bool accepts(const std::string& key, const std::string* text) const;
    template <typename T>
    bool set(const std::string& key, const T& value);
    void load();
    // Reports a failed write once, until a write succeeds again.
    void reportWriteFailure(const std::string& reason);
    std::filesystem::path backupPath() const;

    std::filesystem::path folder_;
    KeyTypes types_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    double dirtySince_ = -1.0;
    double lastTick_ = 0.0;
    bool ticked_ = false;
    bool failureReported_ = false;
    bool writeTried_ = false;
    bool backupFailureReported_ = false;
    // Set when a damaged file could not be moved aside: writing would destroy it.
    bool writesBlocked_ = false;
    std::function<void()> writeListener_;
};

}  // namespace engine
