// The daily-rewards pictures: all in the catalogue, and what a day pays tells apart at a glance.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "art/DailyArt.h"
#include "art/Image.h"
#include "tests/art/GeneratedArt.h"

namespace {

// Returns a pointer into the shared static set, so it stays valid across later lookups and needs
// no freeing; null means no picture has that name, which callers assert before use.
const art::Picture* find(const std::string& name) {
    for (const art::Picture& p : arttest::generatedOnce())
        if (p.name == name) return &p;
    return nullptr;
}

// Mean absolute difference over the four channels, 0 to 255.
double difference(const art::Image& a, const art::Image& b) {
    double sum = 0;
    // Indexes b by a's length, so callers must first make sure both have the same number of
    // pixels.
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const art::Rgba8 x = art::unpackRgba(a.pixels[i]), y = art::unpackRgba(b.pixels[i]);
        sum += std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b) + std::abs(x.a - y.a);
    }
    return sum / static_cast<double>(a.pixels.size() * 4);
}

TEST(DailyArt, EveryPieceIsInTheCatalogue) {
    for (const art::DailyPieceName& piece : art::kDailyPieces) {
        const art::Picture* p = find(std::string(piece.name));
        ASSERT_TRUE(p) << piece.name;
        EXPECT_EQ(p->pixelsPerUnit, 100.0f) << piece.name;
    }
}

TEST(DailyArt, CoinsGemsBothAndNothingLookDifferent) {
    const char* kinds[] = {"daily_coins", "daily_gems", "daily_both", "daily_empty"};
    for (const char* a : kinds)
        for (const char* b : kinds) {
            // Compares the text, not the pointers, so each unordered pair is tested once and
            // nothing against itself: four names give six pairs, with daily_both against
            // daily_coins kept and the reverse skipped.
            if (std::string(a) >= b) continue;
            const art::Picture* x = find(a);
            const art::Picture* y = find(b);
            ASSERT_TRUE(x && y);
            ASSERT_EQ(x->image.pixels.size(), y->image.pixels.size());
            EXPECT_GT(difference(x->image, y->image), 10.0) << a << " vs " << b;
        }
}

}  // namespace
