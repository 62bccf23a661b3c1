#pragma once
// Whole-file replacement that a crash or a full disk can never leave half written.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The steps of one replacement, in order; tests can fail or pause any of them.
enum class WriteStep { Open, Write, SyncFile, Close, Rename, SyncFolder };

const char* writeStepName(WriteStep step);

// Writes through a temporary file in the target's folder, then renames it over the target.
class AtomicFile {
public:
    // Called before each step; a non-zero errno makes that step fail as if the system said
    // so (a failed Write still writes half the bytes, like a disk that fills up mid-way).
    using FaultHook = std::function<int(WriteStep step, const std::filesystem::path& target)>;

    struct Result {
        bool ok = true;
        WriteStep step = WriteStep::Open;
        int error = 0;
        std::string message() const;  // "writing: No space left on device"
    };

    // Temporary file, fsync, rename over target, fsync of the folder. On failure the target
    // is untouched (unless only the folder sync failed) and the temporary file is removed.
    static Result replace(const std::filesystem::path& target, std::string_view bytes);

    // Moves file to the first free "<file><suffix><n>" (n from 1), never replacing anything
    // already there. Returns the new path, or empty when the file could not be moved.
    static std::filesystem::path moveAside(const std::filesystem::path& file, const std::string& suffix);

    // Reads a whole regular file of at most maxBytes (following links). Anything else, a
    // folder, a device, a FIFO or a larger file, is refused without reading or waiting on it.
    // False with the reason ("it is not a regular file (a folder)") when it cannot be read.
    static bool readAll(const std::filesystem::path& file, std::string& out, std::string& reason,
                        std::size_t maxBytes);

    static std::filesystem::path tempPathFor(const std::filesystem::path& target);

    // Returns the previous hook; an empty hook turns injection off.
    static FaultHook setFaultHook(FaultHook hook);
};

}  // namespace engine
