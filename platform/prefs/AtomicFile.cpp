/*
 * Replaces, sets aside and reads whole files through POSIX calls. The replacement path writes a
 * sibling temporary file, syncs and closes it, renames it over the target and then syncs the
 * folder; that order lets a crash leave either the old content or the new. A process-wide fault
 * hook is consulted before each of those steps, and the first error ends the sequence through one
 * shared cleanup path. Setting aside never overwrites an existing name, and reading checks type
 * and size both before and after opening. Failures are returned to the caller, not logged.
 */
#include "platform/prefs/AtomicFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

// Built on first use and returned by reference, so setFaultHook can swap the one hook that
// injected consults.
AtomicFile::FaultHook& faultHook() {
    static AtomicFile::FaultHook hook;
    return hook;
}

// With no hook set this yields 0, which replace takes as "carry on"; any other value is treated as
// the errno of that step.
int injected(WriteStep step, const std::filesystem::path& target) {
    const auto& hook = faultHook();
    return hook ? hook(step, target) : 0;
}

// Writes everything, riding out short writes and signals.
int writeFully(int fd, const char* data, std::size_t size) {
    // A short write advances data and shrinks size: if 4 of 10 bytes are accepted, the next pass
    // writes the other 6. Size 0 succeeds without a system call.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // The error is copied before close, which may overwrite errno.
    int error = 0;
    if (::fsync(fd) != 0 && errno != EINVAL) error = errno;  // some file systems cannot sync folders
    ::close(fd);
    return error;
}

// Renames without ever replacing an existing file.
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
    // The kernel refuses an existing target in one step, with no gap between check and rename.
    // EINVAL or ENOSYS means the flag or call is unsupported, so only those fall through to the
    // link; EEXIST must reach moveAside, which then tries the next number.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // Hard links fail on an existing name, so link then unlink is just as safe.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

}  // namespace

const char* writeStepName(WriteStep step) {
    switch (step) {
        case WriteStep::Open: return "creating the temporary file";
        case WriteStep::Write: return "writing";
        case WriteStep::SyncFile: return "syncing the file";
        case WriteStep::Close: return "closing the file";
        case WriteStep::Rename: return "renaming into place";
        case WriteStep::SyncFolder: return "syncing the folder";
    }
    // Reached only by a value outside the enumerators.
    return "writing";
}

std::string AtomicFile::Result::message() const {
    // Meaningful only when ok is false, since a default Result carries step Open and error 0.
    return std::string(writeStepName(step)) + ": " + std::strerror(error);
}

// The suffix is appended, so prefs.json gives prefs.json.tmp in the same folder, which keeps the
// rename within one directory. PreferenceStore::load removes leftovers by this name, so it must
// stay predictable.
std::filesystem::path AtomicFile::tempPathFor(const std::filesystem::path& target) {
    std::filesystem::path temp = target;
    temp += ".tmp";
    return temp;
}

AtomicFile::FaultHook AtomicFile::setFaultHook(FaultHook hook) { return std::exchange(faultHook(), std::move(hook)); }

AtomicFile::Result AtomicFile::replace(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path temp = tempPathFor(target);
    // Callers pass errno by value, so it is captured before close or unlink can change it. An fd
    // of -1 means nothing is open. After the rename the temporary name is gone, so a SyncFolder
    // failure has nothing to remove.
    const auto fail = [&](WriteStep step, int error, int fd) {
        if (fd >= 0) ::close(fd);
        if (step != WriteStep::SyncFolder) ::unlink(temp.c_str());
        return Result{false, step, error};
    };

    int error = injected(WriteStep::Open, target);
    if (error) return fail(WriteStep::Open, error, -1);
    // O_TRUNC empties a temporary file left by an earlier crash, so none of its old bytes can
    // trail the new ones.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(WriteStep::Open, errno, -1);

    if ((error = injected(WriteStep::Write, target)) != 0) {
        // The result is ignored because the injected error is the one reported; 101 bytes would
        // leave 50 in the temporary file.
        writeFully(fd, bytes.data(), bytes.size() / 2);
        return fail(WriteStep::Write, error, fd);
    }
    if ((error = writeFully(fd, bytes.data(), bytes.size())) != 0) return fail(WriteStep::Write, error, fd);

    if ((error = injected(WriteStep::SyncFile, target)) != 0) return fail(WriteStep::SyncFile, error, fd);
    // The data must be on disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    if (::fsync(fd) != 0) return fail(WriteStep::SyncFile, errno, fd);

    // An injected error does not return here: the descriptor still has to be closed. The failure
    // below then passes -1 so it is not closed twice.
    error = injected(WriteStep::Close, target);
    // close can report a delayed write error (network and some flash file systems)
    if (::close(fd) != 0 && !error) error = errno;
    if (error) return fail(WriteStep::Close, error, -1);

    if ((error = injected(WriteStep::Rename, target)) != 0) return fail(WriteStep::Rename, error, -1);
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(WriteStep::Rename, errno, -1);

    // From here the target already holds the new bytes, so a failure only means the rename may not
    // survive a crash.
    if ((error = injected(WriteStep::SyncFolder, target)) != 0) return fail(WriteStep::SyncFolder, error, -1);
    std::filesystem::path folder = target.parent_path();
    // A bare name such as prefs.json has an empty parent path, which open would reject.
    if (folder.empty()) folder = ".";
    if ((error = syncFolder(folder)) != 0) return fail(WriteStep::SyncFolder, error, -1);
    return Result{};
}

std::filesystem::path AtomicFile::moveAside(const std::filesystem::path& file, const std::string& suffix) {
    for (int n = 1; n <= 10000; ++n) {
        // Each try starts again from the original name, so a taken prefs.json.corrupt-1 leads to
        // prefs.json.corrupt-2 instead of piling up suffixes.
        std::filesystem::path aside = file;
        aside += suffix + std::to_string(n);
        const int error = renameNoReplace(file, aside);
        if (error == 0) {
            std::filesystem::path folder = file.parent_path();
            // The sync result is ignored: the move has already happened, and the caller needs the
            // new path.
            syncFolder(folder.empty() ? std::filesystem::path(".") : folder);
            return aside;
        }
        // Only a taken name is worth another number; a missing source or a denied rename would
        // fail the same way each time.
        if (error != EEXIST) return {};
    }
    return {};
}

namespace {

// Called only after S_ISREG has failed, so a plain file never reaches the last line.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

}  // namespace

bool AtomicFile::readAll(const std::filesystem::path& file, std::string& out, std::string& reason,
                         std::size_t maxBytes) {
    out.clear();
    const std::string limit = "it is larger than the " + std::to_string(maxBytes) + " bytes a preference file may hold";
    // Empty when the file may be read.
    const auto refusal = [&](const struct stat& info) -> std::string {
        if (!S_ISREG(info.st_mode)) return std::string("it is not a regular file (") + kindOf(info.st_mode) + ")";
        // A file of exactly maxBytes is accepted.
        if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return limit;
        return {};
    };
    // Reads errno when called, so it has to run before the descriptor is closed.
    const auto cannot = [&] { return std::string("it cannot be read (") + std::strerror(errno) + ")"; };

    // Anything but a plain file is turned down before it is even opened (opening a device
    // can do things of its own); the check after opening covers a swap in between.
    struct stat info {};
    // A failing stat is not reported here; the open that follows fails or succeeds by itself and
    // supplies the reason.
    if (::stat(file.c_str(), &info) == 0 && !(reason = refusal(info)).empty()) return false;
    // Non-blocking, so a FIFO swapped in cannot hang the open; plain files ignore it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        reason = cannot();
        return false;
    }
    if (::fstat(fd, &info) != 0) {
        reason = cannot();
        ::close(fd);
        return false;
    }
    if (!(reason = refusal(info)).empty()) {
        ::close(fd);
        return false;
    }
    // The size passed the limit check just above, so this reservation cannot exceed maxBytes.
    out.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = cannot();
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        // The size said above may be stale: a file still growing stops at the limit too.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            reason = limit;
            out.clear();
            ::close(fd);
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace engine
