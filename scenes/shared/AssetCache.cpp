#include "scenes/shared/AssetCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/engine/Log.h"

namespace nebula {

namespace {

namespace fs = std::filesystem;

constexpr std::array<char, 8> kMagic{'N', 'D', 'C', 'A', 'C', 'H', 'E', '1'};
// Larger than anything the game makes by far; a bigger file is not ours.
constexpr std::uint64_t kMaxPayload = 256ull << 20;
constexpr std::uint32_t kMaxKey = 4096;

std::uint64_t rotl(std::uint64_t v, int s) { return (v << s) | (v >> (64 - s)); }

constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;

std::uint64_t mixWord(std::uint64_t acc, std::uint64_t word) { return rotl(acc + word * kP2, 31) * kP1; }

std::uint64_t load64(const std::byte* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Reads the whole of a file, or nothing when it is missing, unreadable or too large.
std::optional<std::vector<std::byte>> readFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::vector<std::byte>> out;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) <= kMaxPayload + 4096) {
        std::vector<std::byte> bytes(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got == bytes.size()) out = std::move(bytes);
    }
    ::close(fd);
    return out;
}

bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

fs::path AssetCache::defaultFolder() {
    // The XDG rule: a relative path in the variable is ignored.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "nebula-drones";
    const char* home = std::getenv("HOME");
    if (home && *home && fs::path(home).is_absolute()) return fs::path(home) / ".cache" / "nebula-drones";
    return {};
}

AssetCache::AssetCache(fs::path folder) : folder_(std::move(folder)) {}

std::uint64_t AssetCache::checksum(const std::byte* data, std::size_t size) {
    // Four independent lanes over 8-byte words: the checksum of a start's 20 MB costs a few
    // milliseconds, not tens.
    std::uint64_t a = kP1 + kP2, b = kP2, c = 0, d = 0 - kP1;
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        a = mixWord(a, load64(data + i));
        b = mixWord(b, load64(data + i + 8));
        c = mixWord(c, load64(data + i + 16));
        d = mixWord(d, load64(data + i + 24));
    }
    std::uint64_t h = rotl(a, 1) + rotl(b, 7) + rotl(c, 12) + rotl(d, 18) + static_cast<std::uint64_t>(size);
    for (; i < size; ++i) h = rotl(h ^ (static_cast<std::uint64_t>(data[i]) * kP1), 11) * kP2;
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    return h;
}

std::optional<std::vector<std::byte>> AssetCache::read(const std::string& name, const std::string& key) const {
    if (folder_.empty()) return std::nullopt;
    std::optional<std::vector<std::byte>> file = readFile(folder_ / name);
    if (!file) return std::nullopt;
    const std::vector<std::byte>& f = *file;
    // magic, key length, key, payload length, checksum, payload
    std::size_t at = 0;
    auto take = [&](void* out, std::size_t n) {
        if (f.size() - at < n) return false;
        std::memcpy(out, f.data() + at, n);
        at += n;
        return true;
    };
    std::array<char, 8> magic{};
    std::uint32_t keyLength = 0;
    if (!take(magic.data(), magic.size()) || magic != kMagic || !take(&keyLength, 4) || keyLength != key.size() ||
        keyLength > kMaxKey)
        return std::nullopt;
    if (f.size() - at < keyLength || std::memcmp(f.data() + at, key.data(), keyLength) != 0) return std::nullopt;
    at += keyLength;
    std::uint64_t length = 0, sum = 0;
    if (!take(&length, 8) || !take(&sum, 8) || length > kMaxPayload || f.size() - at != length) return std::nullopt;
    if (checksum(f.data() + at, static_cast<std::size_t>(length)) != sum) return std::nullopt;
    return std::vector<std::byte>(f.begin() + static_cast<std::ptrdiff_t>(at), f.end());
}

bool AssetCache::write(const std::string& name, const std::string& key, const std::vector<std::byte>& payload) const {
    if (folder_.empty()) return false;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const fs::path target = folder_ / name;
    const fs::path temp = folder_ / (name + ".tmp-" + std::to_string(::getpid()));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    auto fail = [&](const std::string& why) {
        engine::logWarning("The generated " + name + " cannot be kept in " + folder_.string() + " (" + why +
                           "); they are made again at the next start");
        return false;
    };
    if (fd < 0) return fail(std::strerror(errno));
    const auto keyLength = static_cast<std::uint32_t>(key.size());
    const auto length = static_cast<std::uint64_t>(payload.size());
    const std::uint64_t sum = checksum(payload.data(), payload.size());
    const bool written = writeAll(fd, kMagic.data(), kMagic.size()) && writeAll(fd, &keyLength, 4) &&
                         writeAll(fd, key.data(), key.size()) && writeAll(fd, &length, 8) && writeAll(fd, &sum, 8) &&
                         writeAll(fd, payload.data(), payload.size());
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        fs::remove(temp, ec);
        return fail(std::strerror(written ? errno : writeError));
    }
    fs::rename(temp, target, ec);
    if (ec) {
        const std::string why = ec.message();
        fs::remove(temp, ec);
        return fail(why);
    }
    return true;
}

}  // namespace nebula
