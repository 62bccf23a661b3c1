#pragma once
// Files of generated assets kept between runs in the user's cache folder, so a start does not
// paint every picture again. A file read back is outside input: its key and layout are
// checked when it is opened and each section's checksum before that section is used, and
// anything wrong reads as "not cached".
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nebula {

class AssetCache {
public:
    using Bytes = std::span<const std::byte>;

    // An opened cache file, mapped read-only: sections are handed out as views into it.
    class File {
    public:
        File(const File&) = delete;
        File& operator=(const File&) = delete;
        ~File();
        std::size_t sections() const { return sections_.size(); }
        // The section's bytes when its checksum holds; empty otherwise (or out of range).
        std::optional<Bytes> section(std::size_t index) const;
        // Its length in bytes, unchecked (0 out of range).
        std::size_t sectionSize(std::size_t index) const { return index < sections_.size() ? sections_[index].size : 0; }

    private:
        friend class AssetCache;
        File() = default;
        struct Section {
            std::size_t offset = 0, size = 0;
            std::uint64_t checksum = 0;
        };
        const std::byte* data_ = nullptr;
        std::size_t size_ = 0;
        std::vector<Section> sections_;
    };

    // $XDG_CACHE_HOME/nebula-drones, else $HOME/.cache/nebula-drones; empty (no cache) when
    // neither is set to an absolute path. Never the folder of the saved progress.
    static std::filesystem::path defaultFolder();

    explicit AssetCache(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return folder_; }

    // The file kept under `name` for exactly this key, or nothing: no file, another key (the
    // painters changed), a short, long or malformed file.
    std::shared_ptr<const File> open(const std::string& name, const std::string& key) const;
    // Replaces the file whole (a temporary file renamed over it), so a reader never sees half
    // of one. False, with one warning line, when the folder cannot be written.
    bool write(const std::string& name, const std::string& key, const std::vector<Bytes>& sections) const;

    // The checksum a file carries of each section.
    static std::uint64_t checksum(Bytes bytes);

private:
    std::filesystem::path folder_;
};

}  // namespace nebula
