#pragma once
// Files of generated assets kept between runs in the user's cache folder, so a start does not
// paint every picture again. A file read back is outside input: its key, length and checksum
// are checked before a byte of it is handed out, and anything wrong reads as "not cached".
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nebula {

class AssetCache {
public:
    // $XDG_CACHE_HOME/nebula-drones, else $HOME/.cache/nebula-drones; empty (no cache) when
    // neither is set to an absolute path. Never the folder of the saved progress.
    static std::filesystem::path defaultFolder();

    explicit AssetCache(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return folder_; }

    // The bytes kept under `name` for exactly this key, or nothing: no file, another key (the
    // painters changed), a short, long or damaged file.
    std::optional<std::vector<std::byte>> read(const std::string& name, const std::string& key) const;
    // Replaces the file whole (a temporary file renamed over it), so a reader never sees half
    // of one. False, with one warning line, when the folder cannot be written.
    bool write(const std::string& name, const std::string& key, const std::vector<std::byte>& payload) const;

    // The checksum a file carries of its payload.
    static std::uint64_t checksum(const std::byte* data, std::size_t size);

private:
    std::filesystem::path folder_;
};

}  // namespace nebula
