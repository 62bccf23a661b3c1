// The program's icon: a round badge with the drone on it, painted at every size asked for.
#include <gtest/gtest.h>

#include <cmath>

#include "art/AppIconArt.h"
#include "art/Image.h"

namespace {

// Rec. 709 weights, which sum to 1, so the result runs from 0 for black to 1 for white; alpha is
// not looked at.
float luminance(art::Rgba8 c) { return (0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b) / 255.0f; }

class AppIcon : public ::testing::TestWithParam<int> {};

TEST_P(AppIcon, IsARoundOpaqueBadgeWithTheDroneOnIt) {
    const int size = GetParam();
    const art::Image icon = art::makeAppIcon(size);
    ASSERT_TRUE(icon.valid());
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    const float s = static_cast<float>(size), centre = s * 0.5f;
    int inside = 0, bright = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from the middle of the pixel, hence the half: at size 16 the centre is 8
            // and the two middle columns lie at 7.5 and 8.5, equally far from it.
            const float d = std::hypot(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre);
            const art::Rgba8 c = art::unpackRgba(icon.at(x, y));
            // The ring between the two radii is checked by neither branch, which leaves room for a
            // soft rim: at size 16 it runs from 6.2 to 8 pixels.
            if (d > s * 0.5f) {
                ASSERT_EQ(c.a, 0) << "outside the badge at " << x << "," << y;
            } else if (d < s * 0.45f - 1.0f) {
                ASSERT_EQ(c.a, 255) << "a hole in the badge at " << x << "," << y;
                ++inside;
                bright += luminance(c) > 0.55f;
            }
        }
    // The badge is deep space; the drone's light hull stands out on it without covering it.
    const double share = static_cast<double>(bright) / inside;
    EXPECT_GT(share, 0.04) << "no drone on the badge";
    EXPECT_LT(share, 0.5) << "the badge is washed out";
}

TEST_P(AppIcon, TheSameSizeGivesTheSamePixels) {
    EXPECT_EQ(art::makeAppIcon(GetParam()).pixels, art::makeAppIcon(GetParam()).pixels);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AppIcon, ::testing::Values(16, 24, 32, 48, 64, 128, 256, 512));

TEST(AppIconSizes, OutsideTheRangeGiveNothing) {
    // Both limits are inclusive: one step beyond either gives an invalid image, while the limits
    // themselves still paint.
    for (int size : {-1, 0, art::kAppIconMinSize - 1, art::kAppIconMaxSize + 1})
        EXPECT_FALSE(art::makeAppIcon(size).valid()) << size;
    EXPECT_TRUE(art::makeAppIcon(art::kAppIconMinSize).valid());
    EXPECT_TRUE(art::makeAppIcon(art::kAppIconMaxSize).valid());
}

}  // namespace
