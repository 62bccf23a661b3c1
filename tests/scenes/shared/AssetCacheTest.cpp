// The asset cache's files: what is written comes back, and a file that is not exactly what
// this build wrote is never handed out.
#include "scenes/shared/AssetCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace {

namespace fs = std::filesystem;
using nebula::AssetCache;

// Writes a sample file of two sections through the cache, then opens it again by name and key to
// see what is handed back. Helpers turn text into bytes and back, and rewrite the file with chosen
// damage; a bad file must fail either on opening or when the damaged section is asked for. Each
// fixture test works in its own temporary folder, removed afterwards. The last two tests need no
// files: they check the default folder against the environment and the checksum against small
// changes.
std::vector<std::byte> bytesOf(const std::string& text) {
    std::vector<std::byte> out;
    for (char c : text) out.push_back(static_cast<std::byte>(c));
    return out;
}

std::string textOf(AssetCache::Bytes bytes) {
    std::string out;
    for (std::byte b : bytes) out.push_back(static_cast<char>(b));
    return out;
}

// Read in binary so that offsets into the string are offsets into the file. A file that cannot be
// opened reads as an empty string.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bytes with one bit pattern flipped at `at`.
std::string flip(std::string s, std::size_t at, unsigned char mask) {
    // An offset past the end returns the text unchanged. Otherwise the masked bits are inverted:
    // 'k' (0x6B) with mask 1 becomes 'j' (0x6A).
    if (at < s.size()) s.replace(at, 1, 1, static_cast<char>(static_cast<unsigned char>(s.at(at)) ^ mask));
    return s;
}

// Truncates first, so a shorter damaged version leaves no tail of the longer one before it.
void writeAllBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class AssetCacheTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp needs the six trailing X's and overwrites them in place, which is why the path
        // is held in a modifiable string.
        std::string pattern = (fs::temp_directory_path() / "asset-cache-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    // Two sections of different lengths, the second not a multiple of the alignment.
    bool writeSample(const AssetCache& cache, const std::string& key = "key 1") {
        const std::vector<std::byte> a = bytesOf("the first section"), b = bytesOf(std::string(1000, 'x') + "end");
        return cache.write("sample.bin", key, {AssetCache::Bytes(a), AssetCache::Bytes(b)});
    }

    fs::path root;
};

TEST_F(AssetCacheTest, GivesBackWhatWasWrittenUnderTheSameKeyAndNothingUnderAnother) {
    const AssetCache cache(root / "cache");
    ASSERT_TRUE(writeSample(cache));  // the folder is made on the way
    const auto file = cache.open("sample.bin", "key 1");
    ASSERT_TRUE(file);
    // Stops here on a wrong count, since the next lines dereference sections 0 and 1.
    ASSERT_EQ(file->sections(), 2u);
    EXPECT_EQ(textOf(*file->section(0)), "the first section");
    EXPECT_EQ(textOf(*file->section(1)), std::string(1000, 'x') + "end");
    // An index past the last section gives no value.
    EXPECT_FALSE(file->section(2).has_value());

    EXPECT_FALSE(cache.open("sample.bin", "key 2"));  // the painters changed: stale
    // "key" is the beginning of "key 1", so comparing just the shared prefix would wrongly accept
    // it.
    EXPECT_FALSE(cache.open("sample.bin", "key"));
    EXPECT_FALSE(cache.open("other.bin", "key 1"));
    // No temporary file is left behind.
    int files = 0;
    // Adds 1 for each regular file; the single one expected is sample.bin itself.
    for (const auto& e : fs::directory_iterator(root / "cache")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(AssetCacheTest, AFileDamagedAnywhereIsNotUsed) {
    const AssetCache cache(root);
    ASSERT_TRUE(writeSample(cache));
    const std::string good = readAll(root / "sample.bin");
    // The last section is 1000 x's plus "end", 1003 bytes, so counting back from the file's end
    // gives its start. Adding 500 below lands among the x's.
    const std::size_t lastSection = good.size() - 1003;
    struct Damage {
        const char* what;
        std::function<std::string(std::string)> apply;
        bool opens;  // the header still holds; only a section's checksum catches it
    };
    // The fixed offsets depend on the sample's key: 12 falls inside it, and the 5 in 8 + 4 + 5 + 4
    // + 8 = 29 is the length of "key 1". Changing that key's length means working them out again.
    const std::vector<Damage> damages{
        {"empty", [](std::string) { return std::string(); }, false},
        {"cut short", [](std::string s) { return s.substr(0, s.size() - 10); }, false},
        {"cut inside the header", [](std::string s) { return s.substr(0, 20); }, false},
        {"longer", [](std::string s) { return s + "more"; }, false},
        {"another magic", [](std::string s) { s[0] = 'X'; return s; }, false},
        {"a flipped key byte", [](std::string s) { return flip(std::move(s), 12, 1); }, false},
        {"a section length changed", [](std::string s) { return flip(std::move(s), 8 + 4 + 5 + 4 + 8, 0x80); }, false},
        {"a flipped byte in the last section", [=](std::string s) { return flip(std::move(s), lastSection + 500, 0x10); }, true},
        {"text in place of the file", [](std::string) { return std::string("not a cache file at all\n"); }, false},
    };
    for (const Damage& d : damages) {
        // Each case damages a fresh copy of the good bytes, so damage never adds up from one case
        // to the next.
        writeAllBytes(root / "sample.bin", d.apply(good));
        const auto file = cache.open("sample.bin", "key 1");
        EXPECT_EQ(static_cast<bool>(file), d.opens) << d.what;
        if (file) {
            // Sections are checked separately: the intact first one is still given while the
            // damaged second one is refused.
            EXPECT_TRUE(file->section(0).has_value()) << d.what;
            EXPECT_FALSE(file->section(1).has_value()) << d.what;
        }
    }
    // A folder in the file's place is no file either.
    fs::remove(root / "sample.bin");
    fs::create_directory(root / "sample.bin");
    EXPECT_FALSE(cache.open("sample.bin", "key 1"));
}

TEST_F(AssetCacheTest, AnUnwritableFolderIsReportedOnceAndReadsAsEmpty) {
    writeAllBytes(root / "a-file", "x");
    const AssetCache cache(root / "a-file" / "cache");  // a folder cannot be made under a file
    // Captures from here on, so the count below covers the failed write and must be exactly one
    // warning.
    engine::LogCapture log;
    EXPECT_FALSE(writeSample(cache));
    EXPECT_EQ(log.lines(engine::LogLevel::Warning).size(), 1u);
    EXPECT_FALSE(cache.open("sample.bin", "key 1"));
    EXPECT_EQ(readAll(root / "a-file"), "x");

    // A cache with an empty folder path stays usable as an object: writing and opening both just
    // report failure.
    const AssetCache none{fs::path()};
    EXPECT_FALSE(writeSample(none));
    EXPECT_FALSE(none.open("sample.bin", "key 1"));
}

TEST_F(AssetCacheTest, RewritingReplacesTheFileWhole) {
    const AssetCache cache(root);
    ASSERT_TRUE(writeSample(cache, "old"));
    // Kept open across the rewrite, so the check at the end reads through a file that has since
    // been replaced.
    const auto old = cache.open("sample.bin", "old");
    ASSERT_TRUE(old);
    // The sections are the same as before; the key is what tells the two versions apart.
    ASSERT_TRUE(writeSample(cache, "new"));
    EXPECT_TRUE(cache.open("sample.bin", "new"));
    EXPECT_FALSE(cache.open("sample.bin", "old"));
    // A reader that opened the old file keeps reading it whole.
    EXPECT_EQ(textOf(*old->section(0)), "the first section");
}

TEST(AssetCacheFolder, FollowsXdgCacheHomeThenHomeAndIgnoresRelativePaths) {
    // Copies the value, because the pointer from getenv may not survive a later setenv. An unset
    // variable is kept apart from one set to nothing.
    auto keep = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto xdg = keep("XDG_CACHE_HOME"), home = keep("HOME");
    struct Case {
        // Null means the variable is unset for that case.
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An absolute XDG_CACHE_HOME wins; a relative one is passed over for .cache under HOME. If
    // HOME is relative or unset too, there is no folder at all.
    const Case cases[] = {
        {"/c", "/h", "/c/nebula-drones"},
        {"relative", "/h", "/h/.cache/nebula-drones"},
        {"", "/h", "/h/.cache/nebula-drones"},
        {nullptr, "/h", "/h/.cache/nebula-drones"},
        {nullptr, "relative", ""},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        c.xdg ? ::setenv("XDG_CACHE_HOME", c.xdg, 1) : ::unsetenv("XDG_CACHE_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        // A failed case does not leave the test, so the two lines that restore the environment are
        // still reached.
        EXPECT_EQ(AssetCache::defaultFolder(), fs::path(c.expected)) << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
    // The variables belong to the whole process, so later tests would otherwise see the last
    // case's values.
    xdg ? ::setenv("XDG_CACHE_HOME", xdg->c_str(), 1) : ::unsetenv("XDG_CACHE_HOME");
    home ? ::setenv("HOME", home->c_str(), 1) : ::unsetenv("HOME");
}

TEST(AssetCacheChecksum, DependsOnEveryByteAndTheLength) {
    std::vector<std::byte> data(203);
    // Values wrap at 256, so index 37 holds 259 - 256 = 3.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::byte>(i * 7);
    const std::uint64_t sum = AssetCache::checksum(data);
    // 203 is 6 * 32 + 8 + 3. The indexes take the first byte, both sides of the 32-byte mark, the
    // last of the 8 bytes after 192, and the very last byte.
    for (std::size_t i : {std::size_t{0}, std::size_t{31}, std::size_t{32}, std::size_t{199}, std::size_t{202}}) {
        auto changed = data;
        changed[i] ^= std::byte{1};
        EXPECT_NE(AssetCache::checksum(changed), sum) << i;
    }
    auto longer = data;
    // A zero byte is the hard case: a sum that padded its tail with zeros and left out the length
    // would not change.
    longer.push_back(std::byte{0});
    EXPECT_NE(AssetCache::checksum(longer), sum);
}

}  // namespace
