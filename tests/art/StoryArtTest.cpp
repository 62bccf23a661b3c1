// The story's pictures: three portraits that cannot be mistaken for one another, each in its
// rounded frame, and the carrier, nose up like every ship of the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "art/Catalogue.h"
#include "art/Image.h"
#include "art/StoryArt.h"

namespace {

art::Picture picture(const std::string& name) {
    auto p = art::generatePicture(name);
    EXPECT_TRUE(p.has_value()) << name;
    return p.value_or(art::Picture{});
}

int alpha(const art::Image& img, int x, int y) { return art::unpackRgba(img.at(x, y)).a; }

double meanDifference(const art::Image& a, const art::Image& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const art::Rgba8 x = art::unpackRgba(a.pixels[i]), y = art::unpackRgba(b.pixels[i]);
        sum += std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b);
    }
    return sum / static_cast<double>(a.pixels.size() * 3);
}

TEST(StoryArt, PortraitsAreFramedAndClearlyDifferent) {
    for (int i = 0; i < art::kStoryPortraitCount; ++i) {
        const art::Image img = picture("story_portrait_" + std::to_string(i)).image;
        ASSERT_EQ(img.width, 128);
        ASSERT_EQ(img.height, 128);
        EXPECT_EQ(alpha(img, 0, 0), 0) << i;  // the frame's corners are round
        EXPECT_EQ(alpha(img, 127, 127), 0) << i;
        EXPECT_EQ(alpha(img, 64, 64), 255) << i;  // the face fills the window
        EXPECT_EQ(alpha(img, 64, 2), 255) << i;   // inside the frame's edge
        for (int j = i + 1; j < art::kStoryPortraitCount; ++j)
            EXPECT_GT(meanDifference(img, picture("story_portrait_" + std::to_string(j)).image), 20.0)
                << i << " vs " << j;
    }
}

TEST(StoryArt, TheCarrierPointsUpWithItsEnginesAtTheStern) {
    const art::Picture carrier = picture("story_carrier");
    const art::Image& img = carrier.image;
    ASSERT_EQ(img.width, 200);
    ASSERT_EQ(img.height, 400);
    // Narrow at the nose (top), wide across the pods.
    auto width = [&](int y) {
        int n = 0;
        for (int x = 0; x < img.width; ++x) n += alpha(img, x, y) > 128;
        return n;
    };
    EXPECT_LT(width(20), width(280) / 4);
    // The engines burn cyan at the stern.
    const art::Rgba8 engine = art::unpackRgba(img.at(100, 372));
    EXPECT_GT(engine.b, 200);
    EXPECT_GT(engine.g, 200);
    const art::Rgba8 exhaust = art::unpackRgba(img.at(100, 392));
    EXPECT_GT(exhaust.b, exhaust.r + 40);
    EXPECT_GT(exhaust.a, 60);
}

}  // namespace
