/*
 * Writes generated assets to one file per name and maps them back at a later start. The write and
 * open methods must agree on one layout: a header with the key and a table of sections, then the
 * sections at aligned offsets. Opening checks the header and the table without reading the
 * sections' contents; these are summed only when File::section asks for them. The returned File
 * owns the mapping, so each view it gives out is valid only while a shared pointer to it is held.
 */
#include "scenes/shared/AssetCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/engine/Log.h"

namespace nebula {

namespace {

namespace fs = std::filesystem;

// magic, key length, key, section count, (offset, size, checksum) per section, padding, the
// sections, each starting on a 64-byte boundary so that its numbers can be read in place.
constexpr std::array<char, 8> kMagic{'N', 'D', 'C', 'A', 'C', 'H', 'E', '2'};
// Part of the file format: open works out the expected offsets with it, so files written with
// another value are turned down.
constexpr std::size_t kAlign = 64;
// Larger than anything the game makes by far; a bigger file is not ours.
constexpr std::uint64_t kMaxFile = 256ull << 20;
// Limits for what a file may claim about itself, tested before its key is compared or its table is
// read.
constexpr std::uint32_t kMaxKey = 4096;
constexpr std::uint32_t kMaxSections = 256;

// The shift must be from 1 to 63; with 0 the right shift would be by 64, which C++ leaves
// undefined.
std::uint64_t rotl(std::uint64_t v, int s) { return (v << s) | (v >> (64 - s)); }

constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;

// Multiplying and rotating spread each word over the lane, and the result depends on the order of
// the words, so swapped data gives another sum.
std::uint64_t mixWord(std::uint64_t acc, std::uint64_t word) { return rotl(acc + word * kP2, 31) * kP1; }

// Copies instead of casting, because the bytes need not be aligned for a 64-bit read. The value
// follows the machine's byte order.
std::uint64_t load64(const std::byte* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Rounds up to the next multiple of 64 and leaves exact multiples alone: 65 becomes 128, 64 stays
// 64.
std::size_t alignUp(std::size_t v) { return (v + kAlign - 1) / kAlign * kAlign; }

// One write may take only part of the data, so this goes on from where it stopped. Zero or an
// error ends it with false; a size of 0 succeeds without a call.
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

AssetCache::File::~File() {
    if (data_) ::munmap(const_cast<std::byte*>(data_), size_);
}

// The sum is worked out again at every call, so keep the result rather than ask twice. A section
// of length 0 can be valid and gives an empty view, which is not the same as nothing.
std::optional<AssetCache::Bytes> AssetCache::File::section(std::size_t index) const {
    if (index >= sections_.size()) return std::nullopt;
    const Section& s = sections_[index];
    const Bytes bytes(data_ + s.offset, s.size);
    if (checksum(bytes) != s.checksum) return std::nullopt;
    return bytes;
}

fs::path AssetCache::defaultFolder() {
    // The XDG rule: a relative path in the variable is ignored.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "nebula-drones";
    const char* home = std::getenv("HOME");
    if (home && *home && fs::path(home).is_absolute()) return fs::path(home) / ".cache" / "nebula-drones";
    return {};
}

AssetCache::AssetCache(fs::path folder) : folder_(std::move(folder)) {}

// Any change to this arithmetic makes the sections of files already on disk fail their check. For
// 70 bytes, two rounds take 64 through the lanes and the last 6 go in one by one; below 32 bytes
// the lanes keep their starting values.
std::uint64_t AssetCache::checksum(Bytes bytes) {
    // Four independent lanes over 8-byte words, so a start's megabytes cost little to check.
    const std::byte* data = bytes.data();
    const std::size_t size = bytes.size();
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
    // The last shifts and the multiplication carry differences in the high bits down to the low
    // ones.
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    return h;
}

std::shared_ptr<const AssetCache::File> AssetCache::open(const std::string& name, const std::string& key) const {
    if (folder_.empty()) return nullptr;
    const int fd = ::open((folder_ / name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    void* map = MAP_FAILED;
    // An empty file cannot be mapped, and a folder or device must not be, so only regular files
    // within the size limit get this far. The mapping outlives the descriptor, which is closed
    // either way.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        static_cast<std::uint64_t>(st.st_size) <= kMaxFile)
        map = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED) return nullptr;
    // From here the File owns the mapping, so each early return below also unmaps it. The
    // constructor is private to File and its friend, which rules out make_shared.
    std::shared_ptr<File> file(new File());
    file->data_ = static_cast<const std::byte*>(map);
    file->size_ = static_cast<std::size_t>(st.st_size);

    const std::byte* f = file->data_;
    const std::size_t size = file->size_;
    std::size_t at = 0;
    auto take = [&](void* out, std::size_t n) {
        // The position never passes the size, so this subtraction cannot wrap; a short file fails
        // here instead of being read past its end.
        if (size - at < n) return false;
        std::memcpy(out, f + at, n);
        at += n;
        return true;
    };
    std::array<char, 8> magic{};
    std::uint32_t keyLength = 0, count = 0;
    // The order of the tests counts: the key's length is matched and the remaining bytes are
    // counted before the key itself is compared.
    if (!take(magic.data(), magic.size()) || magic != kMagic || !take(&keyLength, 4) || keyLength != key.size() ||
        keyLength > kMaxKey || size - at < keyLength || std::memcmp(f + at, key.data(), keyLength) != 0)
        return nullptr;
    at += keyLength;
    if (!take(&count, 4) || count > kMaxSections) return nullptr;
    std::size_t expected = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t offset = 0, length = 0, sum = 0;
        if (!take(&offset, 8) || !take(&length, 8) || !take(&sum, 8)) return nullptr;
        file->sections_.push_back({static_cast<std::size_t>(offset), static_cast<std::size_t>(length), sum});
    }
    // The sections follow the header one after another, each aligned, and end the file.
    expected = alignUp(at);
    // The size is tested before it is subtracted, so a huge value cannot wrap around. With a
    // header of 84 bytes the first section must start at 128; if it is 100 long it ends at 228,
    // and the next must start at 256.
    for (const File::Section& s : file->sections_) {
        if (s.offset != expected || s.size > size || s.offset > size - s.size) return nullptr;
        expected = alignUp(s.offset + s.size);
    }
    // The last section has no padding after it, so a single extra or missing byte turns the file
    // down. Without sections the header must be the whole file.
    const std::size_t end = file->sections_.empty() ? at : file->sections_.back().offset + file->sections_.back().size;
    if (end != size) return nullptr;
    return file;
}

// With no folder set this returns false without a warning, since the cache is then simply off.
// Other failures go through fail, which logs the reason.
bool AssetCache::write(const std::string& name, const std::string& key, const std::vector<Bytes>& sections) const {
    if (folder_.empty()) return false;
    std::error_code ec;
    // An error here is not looked at; if the folder is still missing, opening the temporary file
    // fails and gives the reason.
    fs::create_directories(folder_, ec);
    const fs::path target = folder_ / name;
    // The process id keeps two running games from writing into the same temporary file. It lies
    // beside the target, so the rename stays within one file system.
    const fs::path temp = folder_ / (name + ".tmp-" + std::to_string(::getpid()));
    auto fail = [&](const std::string& why) {
        engine::logWarning("The generated " + name + " cannot be kept in " + folder_.string() + " (" + why +
                           "); they are made again at the next start");
        return false;
    };
    if (sections.size() > kMaxSections) return fail("too many parts");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::strerror(errno));

    std::vector<std::byte> header;
    auto put = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const std::byte*>(p);
        header.insert(header.end(), b, b + n);
    };
    const auto keyLength = static_cast<std::uint32_t>(key.size());
    const auto count = static_cast<std::uint32_t>(sections.size());
    put(kMagic.data(), kMagic.size());
    put(&keyLength, 4);
    put(key.data(), key.size());
    put(&count, 4);
    // Each table entry takes 24 bytes, three numbers of 8. The offsets are worked out before
    // anything is written and must match the padding added in the write loop below.
    std::size_t offset = alignUp(header.size() + sections.size() * 24);
    for (const Bytes& s : sections) {
        const std::uint64_t o = offset, n = s.size(), sum = checksum(s);
        put(&o, 8);
        put(&n, 8);
        put(&sum, 8);
        offset = alignUp(offset + s.size());
    }
    static constexpr std::array<std::byte, kAlign> kZeros{};
    bool written = writeAll(fd, header.data(), header.size());
    std::size_t at = header.size();
    for (const Bytes& s : sections) {
        if (!written) break;
        // The gap before a section is at most 63 bytes, so the block of 64 zeros is enough.
        written = writeAll(fd, kZeros.data(), alignUp(at) - at) && writeAll(fd, s.data(), s.size());
        at = alignUp(at) + s.size();
    }
    // Kept now, because close may overwrite errno. The close is checked too, as a late write error
    // can show up only there.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const std::string why = std::strerror(written ? errno : writeError);
        fs::remove(temp, ec);
        return fail(why);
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
