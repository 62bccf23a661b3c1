/*
 * Packs pictures into atlas pages and checks the result down to single pixels. Each test hands
 * packAtlas a list of pictures, a page size and a padding, then reads the regions, which stand in
 * the same order as the pictures. expectSoundPacking does the common checks where every picture
 * should have been placed; the cases for padding, full pages, oversized pictures and an empty list
 * add their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/Atlas.h"
#include "art/Catalogue.h"
#include "tests/art/GeneratedArt.h"

namespace {

// Not one flat colour: the low 24 bits count up from a start set by the seed, wrapping on
// overflow, and the top byte is forced to 0xFF.
art::Picture solid(const std::string& name, int w, int h, std::uint32_t seed) {
    art::Picture p;
    p.name = name;
    p.image = art::Image(w, h);
    // Distinct pixel values everywhere, so a misplaced copy shows.
    for (std::size_t i = 0; i < p.image.pixels.size(); ++i) p.image.pixels[i] = (seed * 2654435761u + static_cast<std::uint32_t>(i)) | 0xFF000000u;
    return p;
}

// Both boxes are grown by the padding, so neighbours need twice that between them: with pad 2, a
// box at x 2 and 5 wide ends at 7, and the next may start at 11 but not at 10.
bool overlaps(const art::AtlasRegion& a, const art::AtlasRegion& b, int pad) {
    return a.page == b.page && a.x - pad < b.x + b.w + pad && b.x - pad < a.x + a.w + pad && a.y - pad < b.y + b.h + pad &&
           b.y - pad < a.y + a.h + pad;
}

// Every region lies on its page, clear of the others, and holds exactly its picture.
void expectSoundPacking(const std::vector<art::Picture>& pictures, const art::Atlas& atlas, int pad) {
    ASSERT_EQ(atlas.regions.size(), pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const art::AtlasRegion& r = atlas.regions[i];
        const art::Image& img = pictures[i].image;
        EXPECT_EQ(r.name, pictures[i].name);
        // An unplaced picture has page -1 and would index outside the pages, so the check has to
        // stop here.
        ASSERT_GE(r.page, 0) << r.name;
        ASSERT_LT(r.page, static_cast<int>(atlas.pages.size()));
        const art::Image& page = atlas.pages[static_cast<std::size_t>(r.page)];
        EXPECT_EQ(r.w, img.width);
        EXPECT_EQ(r.h, img.height);
        ASSERT_GE(r.x - pad, 0) << r.name;
        ASSERT_GE(r.y - pad, 0) << r.name;
        ASSERT_LE(r.x + r.w + pad, page.width) << r.name;
        ASSERT_LE(r.y + r.h + pad, page.height) << r.name;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) ASSERT_EQ(page.at(r.x + x, r.y + y), img.at(x, y)) << r.name;
        for (std::size_t j = i + 1; j < pictures.size(); ++j) EXPECT_FALSE(overlaps(r, atlas.regions[j], pad)) << r.name << " / " << atlas.regions[j].name;
    }
}

TEST(ArtAtlas, PacksTheWholeCatalogueWithoutOverlap) {
    const std::vector<art::Picture>& all = arttest::generatedOnce();
    const art::Atlas atlas = art::packAtlas(all, 2048, 2);
    EXPECT_TRUE(atlas.unplaced.empty());
    for (const art::Image& page : atlas.pages) {
        EXPECT_LE(page.width, 2048);
        EXPECT_LE(page.height, 2048);
    }
    expectSoundPacking(all, atlas, 2);
}

TEST(ArtAtlas, ExtrudesEdgesIntoThePadding) {
    const std::vector<art::Picture> pics = {solid("a", 5, 3, 1), solid("b", 4, 4, 2)};
    const art::Atlas atlas = art::packAtlas(pics, 64, 2);
    expectSoundPacking(pics, atlas, 2);
    const art::AtlasRegion& r = atlas.regions[0];
    const art::Image& page = atlas.pages[static_cast<std::size_t>(r.page)];
    const art::Image& img = pics[0].image;
    EXPECT_EQ(page.at(r.x - 1, r.y), img.at(0, 0));
    EXPECT_EQ(page.at(r.x - 2, r.y - 2), img.at(0, 0));
    // The second padding column still repeats the last picture column: the picture is 5 by 3, so
    // its bottom right pixel is (4, 2).
    EXPECT_EQ(page.at(r.x + r.w + 1, r.y + r.h - 1), img.at(4, 2));
    EXPECT_EQ(page.at(r.x + 2, r.y + r.h + 1), img.at(2, 2));
}

TEST(ArtAtlas, OpensMorePagesWhenOneIsFull) {
    std::vector<art::Picture> pics;
    for (int i = 0; i < 12; ++i) {
        std::string name = "p";
        name += std::to_string(i);
        pics.push_back(solid(name, 30, 20 + i, static_cast<std::uint32_t>(i)));
    }
    // With padding the twelve need 32 by 330 pixels in all, 10560, and a page holds 64 by 64,
    // 4096.
    const art::Atlas atlas = art::packAtlas(pics, 64, 1);
    EXPECT_GT(atlas.pages.size(), 1u);
    expectSoundPacking(pics, atlas, 1);
}

TEST(ArtAtlas, LeavesOutPicturesLargerThanAPageAndKeepsTheRest) {
    const std::vector<art::Picture> pics = {solid("small", 8, 8, 1), solid("huge", 80, 10, 2), solid("other", 10, 6, 3)};
    const art::Atlas atlas = art::packAtlas(pics, 64, 2);
    ASSERT_EQ(atlas.unplaced, std::vector<std::string>{"huge"});
    // The picture left out keeps its slot, so later regions still match their pictures by index.
    EXPECT_EQ(atlas.regions[1].page, -1);
    EXPECT_EQ(atlas.find("huge"), nullptr);
    EXPECT_EQ(atlas.find("missing"), nullptr);
    ASSERT_NE(atlas.find("other"), nullptr);
    EXPECT_EQ(atlas.find("other")->w, 10);
    EXPECT_GE(atlas.regions[0].page, 0);
    EXPECT_GE(atlas.regions[2].page, 0);
    EXPECT_FALSE(overlaps(atlas.regions[0], atlas.regions[2], 2));
}

TEST(ArtAtlas, NoPicturesMakeNoPages) {
    const art::Atlas atlas = art::packAtlas({}, 256, 2);
    EXPECT_TRUE(atlas.pages.empty());
    EXPECT_TRUE(atlas.regions.empty());
}

} // namespace
