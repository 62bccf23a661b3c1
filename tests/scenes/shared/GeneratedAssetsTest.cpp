// The generated assets through the cache: a warm start gives the very bytes a cold one made,
// and a stale or damaged file is painted again, never used.
#include "scenes/shared/GeneratedAssets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "art/Catalogue.h"
#include "audio/Catalogue.h"
#include "platform/engine/Log.h"

namespace {

namespace fs = std::filesystem;
using nebula::AssetCache;
using nebula::GeneratedAssets;

// Checks the generated pictures and sounds by loading them through a cache in a temporary folder
// and comparing them with one reference set made without a cache. The fixture's load() returns
// once the cache writes are finished, so a test can read or damage the files straight away and
// load again. The last test takes another path: it encodes altered assets itself, stores them
// under the current keys and puts them to the decoders. The whole suite shares the reference,
// which must stay unchanged.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bytes with one bit pattern flipped at `at`.
std::string flip(std::string s, std::size_t at, unsigned char mask) {
    // XOR turns only the bits set in mask: 0x41 with mask 1 becomes 0x40. An offset at or past the
    // end returns the string unchanged.
    if (at < s.size()) s.replace(at, 1, 1, static_cast<char>(static_cast<unsigned char>(s.at(at)) ^ mask));
    return s;
}

void writeAllBytes(const fs::path& path, const std::string& bytes) {
    // The stream closes on return, so the bytes are in the file before the next load. An empty
    // string leaves a file of zero bytes, not a missing one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Painting everything takes a while under the sanitizers: the suite paints once.
const GeneratedAssets& reference() {
    // Made on the first call and kept for the run. With no cache given, nothing on disk can affect
    // what the tests compare with.
    static const std::unique_ptr<GeneratedAssets> made = GeneratedAssets::load(std::nullopt, 4);
    return *made;
}

class GeneratedAssetsTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp needs a writable buffer ending in six X's and puts the folder's real name into
        // it, so root is taken from pattern only after the call.
        std::string pattern = (fs::temp_directory_path() / "generated-assets-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    std::unique_ptr<GeneratedAssets> load() {
        auto g = GeneratedAssets::load(AssetCache(root), 4);
        GeneratedAssets::waitForCacheWrites();
        return g;
    }

    // Every page's pixels, every region and every sample equal the reference's.
    static void expectSameAsReference(const GeneratedAssets& g) {
        const GeneratedAssets& ref = reference();
        // A failed ASSERT leaves only this helper, not the calling test; here it keeps the loop
        // from asking the reference for a page it lacks.
        ASSERT_EQ(g.pageCount(), ref.pageCount());
        for (int p = 0; p < g.pageCount(); ++p) {
            const auto mine = g.page(p), theirs = ref.page(p);
            ASSERT_TRUE(mine && theirs) << p;
            EXPECT_EQ(mine->width, theirs->width);
            EXPECT_EQ(mine->height, theirs->height);
            EXPECT_TRUE(mine->rgba == theirs->rgba) << "page " << p << " differs";
        }
        EXPECT_EQ(g.regions(), ref.regions());
        ASSERT_EQ(g.sounds().size(), ref.sounds().size());
        for (std::size_t i = 0; i < g.sounds().size(); ++i) {
            EXPECT_EQ(g.sounds()[i]->name(), ref.sounds()[i]->name());
            EXPECT_EQ(g.sounds()[i]->sampleRate(), ref.sounds()[i]->sampleRate());
            EXPECT_TRUE(g.sounds()[i]->samples() == ref.sounds()[i]->samples()) << g.sounds()[i]->name();
        }
    }

    fs::path root;
};

TEST_F(GeneratedAssetsTest, AWarmStartGivesTheBytesAColdStartMade) {
    const auto cold = load();
    EXPECT_FALSE(cold->picturesFromCache());
    EXPECT_FALSE(cold->soundsFromCache());
    EXPECT_TRUE(fs::exists(root / GeneratedAssets::kPicturesFile));
    EXPECT_TRUE(fs::exists(root / GeneratedAssets::kSoundsFile));
    expectSameAsReference(*cold);

    engine::LogCapture log;
    const auto warm = load();
    EXPECT_TRUE(warm->picturesFromCache());
    EXPECT_TRUE(warm->soundsFromCache());
    expectSameAsReference(*warm);
    // Read after the comparison has asked for every page, so a warning from a late repaint would
    // show here too.
    EXPECT_EQ(log.entries().size(), 0u);
}

TEST_F(GeneratedAssetsTest, MadeOnOneThreadOrManyTheAssetsAreTheSame) {
    const auto one = GeneratedAssets::load(std::nullopt, 1);
    expectSameAsReference(*one);
    // Agreement with the reference would not notice an entry missing from both, so the counts are
    // held against the catalogues.
    ASSERT_EQ(one->regions().size(), art::catalogue().size());
    ASSERT_EQ(one->sounds().size(), audio::catalogue().size());
}

TEST_F(GeneratedAssetsTest, AStaleOrDamagedFileIsMadeAgainAndRewritten) {
    load();
    const std::string pictures = readAll(root / GeneratedAssets::kPicturesFile);
    const std::string sounds = readAll(root / GeneratedAssets::kSoundsFile);
    struct Damage {
        const char* what;
        const char* file;
        std::function<std::string(std::string)> apply;
    };
    const std::vector<Damage> damages{
        {"pictures cut short", GeneratedAssets::kPicturesFile, [](std::string s) { return s.substr(0, s.size() / 2); }},
        {"pictures of another version", GeneratedAssets::kPicturesFile, [](std::string s) { return flip(std::move(s), 13, 1); }},
        {"a flipped byte in the regions", GeneratedAssets::kPicturesFile, [](std::string s) { return flip(std::move(s), 400, 1); }},
        {"sounds cut short", GeneratedAssets::kSoundsFile, [](std::string s) { return s.substr(0, s.size() - 1); }},
        {"a flipped byte in a tune", GeneratedAssets::kSoundsFile, [](std::string s) { return flip(std::move(s), s.size() - 1000, 1); }},
        {"no file", GeneratedAssets::kSoundsFile, [](std::string) { return std::string(); }},
    };
    for (const Damage& d : damages) {
        const bool isPictures = std::string(d.file) == GeneratedAssets::kPicturesFile;
        // Each case starts from the good bytes saved above, not from what the case before left, so
        // failures do not build on each other.
        writeAllBytes(root / d.file, d.apply(isPictures ? pictures : sounds));
        const auto again = load();
        EXPECT_NE(isPictures ? again->picturesFromCache() : again->soundsFromCache(), true) << d.what;
        expectSameAsReference(*again);
        // load() has waited for the writes, so the new file is complete; equal bytes also mean
        // that assets made again are encoded identically.
        EXPECT_EQ(readAll(root / d.file), isPictures ? pictures : sounds) << d.what << ": not rewritten";
    }
}

TEST_F(GeneratedAssetsTest, APageFoundDamagedWhenFirstDrawnIsPaintedAgain) {
    load();
    const fs::path file = root / GeneratedAssets::kPicturesFile;
    const std::string good = readAll(file);
    writeAllBytes(file, flip(good, good.size() - 5000, 0x40));  // inside the last page's pixels
    engine::LogCapture log;
    const auto warm = load();
    EXPECT_TRUE(warm->picturesFromCache());  // the layout holds; the pixels are checked on use
    // Asking for each page finds the bad one and starts its rewrite after load() has already
    // waited, hence the second wait below before the file is read.
    expectSameAsReference(*warm);
    GeneratedAssets::waitForCacheWrites();
    EXPECT_EQ(log.lines(engine::LogLevel::Warning).size(), 1u);
    EXPECT_EQ(readAll(file), good);
}

// Files whose checksums hold but whose numbers do not fit this build's catalogue.
TEST_F(GeneratedAssetsTest, ANumberThatDoesNotFitTheCatalogueIsRefused) {
    const AssetCache cache(root);
    GeneratedAssets::Pictures pictures = GeneratedAssets::makePictures(4);
    struct Change {
        const char* what;
        std::function<void(GeneratedAssets::Pictures&)> apply;
    };
    // Each entry spoils one thing. An x equal to the page width is already one column too far:
    // with a width of 1024 the columns run from 0 to 1023.
    const std::vector<Change> changes{
        {"a picture off its page", [](auto& p) { p.regions[3].x = p.sizes[0].width; }},
        {"a page that does not exist", [](auto& p) { p.regions[0].page = 7; }},
        {"a renamed picture", [](auto& p) { p.regions[1].name += "x"; }},
        {"a missing picture", [](auto& p) { p.regions.pop_back(); }},
        {"a scale of zero", [](auto& p) { p.regions[2].pixelsPerUnit = 0; }},
        {"a page taller than its pixels", [](auto& p) { p.sizes[0].height += 1; }},
    };
    for (const Change& c : changes) {
        GeneratedAssets::Pictures changed = pictures;
        c.apply(changed);
        ASSERT_TRUE(cache.write(GeneratedAssets::kPicturesFile, GeneratedAssets::picturesKey(),
                                GeneratedAssets::encode(changed).sections));
        EXPECT_FALSE(GeneratedAssets::decodePictures(cache.open(GeneratedAssets::kPicturesFile, GeneratedAssets::picturesKey())))
            << c.what;
    }
    // The same route with unchanged pictures must succeed; otherwise the refusals above would
    // prove nothing about the changes.
    ASSERT_TRUE(cache.write(GeneratedAssets::kPicturesFile, GeneratedAssets::picturesKey(),
                            GeneratedAssets::encode(pictures).sections));
    EXPECT_TRUE(GeneratedAssets::decodePictures(cache.open(GeneratedAssets::kPicturesFile, GeneratedAssets::picturesKey())));

    GeneratedAssets::Sounds sounds = reference().sounds();
    std::swap(sounds[0], sounds[1]);  // the catalogue's order matters
    ASSERT_TRUE(cache.write(GeneratedAssets::kSoundsFile, GeneratedAssets::soundsKey(), GeneratedAssets::encode(sounds).sections));
    const auto file = cache.open(GeneratedAssets::kSoundsFile, GeneratedAssets::soundsKey());
    // The file itself opens, so the refusal is down to the order of the sounds; the assertion also
    // guards the dereference below.
    ASSERT_TRUE(file);
    EXPECT_FALSE(GeneratedAssets::decodeSounds(*file));
}

}  // namespace
