/*
 * Generates the art catalogue once and checks it from several sides: names, visible content, world
 * sizes, tiling skies, variety within a series and repeatability. The fixture holds a pointer to
 * that one shared set, and the tests read pictures from it by name or walk it in order. Two small
 * metrics, the mean difference between images and between rows, turn "looks different" and "tiles
 * smoothly" into numbers with thresholds. The shared set is made with seed 1, so the repeatability
 * test has to use the same seed when it compares fresh pictures with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "art/Catalogue.h"
#include "art/Image.h"
#include "tests/art/GeneratedArt.h"

namespace {

class ArtCatalogueTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test. The pointer stays good because generatedOnce()
    // returns a function-local static, so nothing here owns or frees the pictures.
    static void SetUpTestSuite() { all_ = &arttest::generatedOnce(); }

    static const art::Picture& picture(const std::string& name) {
        for (const art::Picture& p : *all_)
            if (p.name == name) return p;
        // FAIL() cannot be used in a function that returns a value, so the failure is recorded and
        // the test goes on with an empty picture. That picture is static so the returned reference
        // does not dangle.
        ADD_FAILURE() << "no picture " << name;
        static const art::Picture none;
        return none;
    }

    static const std::vector<art::Picture>* all_;
};

const std::vector<art::Picture>* ArtCatalogueTest::all_ = nullptr;

std::vector<std::string> expectedNames() {
    std::vector<std::string> n;
    // Numbers run from 0 to count - 1: series("drone_", 12) adds drone_0 to drone_11. The enemy
    // loop calls it once per set, giving 15 names from enemy_p0_0 to enemy_p4_2.
    auto series = [&](const std::string& prefix, int count) {
        for (int i = 0; i < count; ++i) n.push_back(prefix + std::to_string(i));
    };
    series("drone_", 12);
    for (int p = 0; p < 5; ++p) series("enemy_p" + std::to_string(p) + "_", 3);
    series("boss_", 5);
    series("pickup_", 8);
    series("planet_", 6);
    series("background_", 5);
    series("explosion_", 8);
    series("avatar_", 6);
    for (const char* s : {"bullet_player", "bullet_player_power", "bullet_enemy", "bullet_boss", "bullet_outline", "bomb_patty", "bomb_mayyo",
                          "bomb_burger", "shield", "spark", "muzzle_flash", "helper_drone", "ui_panel", "ui_button",
                          "ui_button_green", "ui_button_red", "ui_coin", "ui_gem", "ui_star", "ui_star_empty", "ui_tick",
                          "ui_plus", "ui_lock", "ui_pause", "ui_pip", "ui_wave_banner", "ui_boss_banner", "ui_white",
                          "ui_slider_bar", "ui_slider_knob", "map_node", "map_node_boss", "map_halo", "map_trail",
                          "map_badge"})
        n.push_back(s);
    return n;
}

// Returns int rather than a byte so that callers can subtract two channels and get a negative
// result before taking abs. The index i must be 0 to 3, in the order r, g, b, a.
int channel(std::uint32_t v, int i) {
    const art::Rgba8 c = art::unpackRgba(v);
    const std::uint8_t b[4] = {c.r, c.g, c.b, c.a};
    return b[i];
}

// Mean absolute difference over all four channels, 0..255.
double meanDifference(const art::Image& a, const art::Image& b) {
    // The loop is bounded by a alone, so b must have at least as many pixels, and a must not be
    // empty or the division gives NaN.
    double sum = 0.0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        for (int k = 0; k < 4; ++k) sum += std::abs(channel(a.pixels[i], k) - channel(b.pixels[i], k));
    return sum / static_cast<double>(a.pixels.size() * 4);
}

// Alpha is left out, hence the division by width * 3: in an opaque picture it would add only zeros
// and water down the mean.
double rowDifference(const art::Image& img, int ya, int yb) {
    double sum = 0.0;
    for (int x = 0; x < img.width; ++x)
        for (int k = 0; k < 3; ++k) sum += std::abs(channel(img.at(x, ya), k) - channel(img.at(x, yb), k));
    return sum / static_cast<double>(img.width * 3);
}

TEST_F(ArtCatalogueTest, EveryExpectedNameIsGeneratedExactlyOnce) {
    std::map<std::string, int> seen;
    for (const art::Picture& p : *all_) ++seen[p.name];
    // Looking up a missing name inserts it with a count of 0, so it fails here and again in the
    // next loop. That second loop also catches duplicates among names the expected list lacks.
    for (const std::string& name : expectedNames()) EXPECT_EQ(seen[name], 1) << name;
    for (const auto& [name, count] : seen) EXPECT_EQ(count, 1) << name;

    std::vector<std::string> generated;
    for (const art::Picture& p : *all_) generated.push_back(p.name);
    // Comparing vectors checks order as well as content, so generation must follow the order of
    // art::catalogue().
    EXPECT_EQ(generated, art::catalogue());
}

TEST_F(ArtCatalogueTest, EveryPictureHasVisibleContent) {
    for (const art::Picture& p : *all_) {
        ASSERT_TRUE(p.image.valid()) << p.name;
        std::size_t visible = 0;
        for (std::uint32_t v : p.image.pixels)
            if (art::unpackRgba(v).a >= 64) ++visible;
        // At least a few percent of the picture is solid enough to see.
        EXPECT_GE(static_cast<double>(visible), 0.02 * static_cast<double>(p.image.pixels.size())) << p.name;
        EXPECT_GT(p.pixelsPerUnit, 0.0f) << p.name;
        EXPECT_GE(p.pivotX, 0.0f);
        EXPECT_LE(p.pivotX, 1.0f);
    }
}

TEST_F(ArtCatalogueTest, SpritesHaveTheirWorldSizes) {
    struct Row {
        const char* name;
        float minWidth, maxWidth; // world units
    };
    const Row rows[] = {{"drone_0", 1.1f, 1.3f},  {"drone_11", 1.1f, 1.3f},     {"enemy_p0_0", 0.9f, 1.1f},
                        {"enemy_p4_2", 0.9f, 1.1f}, {"boss_0", 3.0f, 3.5f},       {"boss_4", 3.0f, 3.5f},
                        {"bullet_player", 0.15f, 0.25f}, {"background_0", 9.9f, 10.1f}};
    for (const Row& r : rows) {
        const art::Picture& p = picture(r.name);
        // Pixels divided by pixels per unit give world units: a picture 120 pixels wide at 100 per
        // unit would measure 1.2.
        const float w = static_cast<float>(p.image.width) / p.pixelsPerUnit;
        EXPECT_GE(w, r.minWidth) << r.name;
        EXPECT_LE(w, r.maxWidth) << r.name;
    }
    const art::Picture& bullet = picture("bullet_player");
    EXPECT_NEAR(static_cast<float>(bullet.image.height) / bullet.pixelsPerUnit, 0.5f, 0.05f);
    const art::Picture& sky = picture("background_0");
    EXPECT_GE(static_cast<float>(sky.image.height) / sky.pixelsPerUnit, 17.7f);
}

TEST_F(ArtCatalogueTest, BackgroundsAreOpaqueAndTileVertically) {
    for (int i = 0; i < 5; ++i) {
        const art::Image& img = picture("background_" + std::to_string(i)).image;
        ASSERT_TRUE(img.valid());
        EXPECT_TRUE(std::all_of(img.pixels.begin(), img.pixels.end(), [](std::uint32_t v) { return art::unpackRgba(v).a == 255; }));
        // The last row must run on into the first as smoothly as any two neighbouring rows.
        const double seam = rowDifference(img, img.height - 1, 0);
        double neighbours = 0.0;
        for (int y = 1; y < img.height; ++y) neighbours += rowDifference(img, y - 1, y);
        neighbours /= static_cast<double>(img.height - 1);
        // The added 1.0 keeps a nearly flat sky, whose neighbouring rows hardly differ, from
        // failing on a tiny seam. With a neighbour mean of 2 the limit is 7.
        EXPECT_LT(seam, neighbours * 3.0 + 1.0) << i;
        // A far-apart pair of rows differs clearly more, so the check above means something.
        EXPECT_GT(rowDifference(img, 0, img.height / 2), seam) << i;
    }
}

TEST_F(ArtCatalogueTest, DronesAreClearlyDifferent) {
    for (int a = 0; a < 12; ++a) {
        for (int b = a + 1; b < 12; ++b) {
            const art::Image& x = picture("drone_" + std::to_string(a)).image;
            const art::Image& y = picture("drone_" + std::to_string(b)).image;
            // Must come before meanDifference, which walks both pixel arrays by the same index.
            ASSERT_EQ(x.pixels.size(), y.pixels.size());
            EXPECT_GT(meanDifference(x, y), 12.0) << a << " vs " << b;
        }
    }
}

TEST_F(ArtCatalogueTest, EnemySetsDifferFromEachOther) {
    for (int p = 0; p < 5; ++p) {
        for (int v = 0; v < 3; ++v) {
            for (int q = p; q < 5; ++q) {
                // Within one set w starts after v, so no picture meets itself and each pair is
                // compared once. For p = q = 1 and v = 2 it starts at 3 and the loop is skipped.
                for (int w = (q == p ? v + 1 : 0); w < 3; ++w) {
                    const art::Image& x = picture("enemy_p" + std::to_string(p) + "_" + std::to_string(v)).image;
                    const art::Image& y = picture("enemy_p" + std::to_string(q) + "_" + std::to_string(w)).image;
                    EXPECT_GT(meanDifference(x, y), 8.0) << p << v << " vs " << q << w;
                }
            }
        }
    }
}

TEST_F(ArtCatalogueTest, SameSeedGivesSamePixelsOnAnyNumberOfThreadsAndOtherSeedsVaryTheSky) {
    const std::vector<art::Picture> again = art::generateAll(1);
    // Fatal on purpose, since the loop below indexes both sets together.
    ASSERT_EQ(again.size(), all_->size());
    for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].image.pixels, (*all_)[i].image.pixels) << again[i].name;

    const std::vector<art::Picture> shared = art::generateAll(1, 4);
    ASSERT_EQ(shared.size(), all_->size());
    for (std::size_t i = 0; i < shared.size(); ++i) {
        EXPECT_EQ(shared[i].name, (*all_)[i].name);
        EXPECT_EQ(shared[i].image.pixels, (*all_)[i].image.pixels) << shared[i].name;
    }

    // A picture made alone must match the one made with the whole catalogue, so its pixels may not
    // depend on what was drawn before it.
    const std::optional<art::Picture> one = art::generatePicture("background_2", 1);
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(one->image.pixels, picture("background_2").image.pixels);
    const std::optional<art::Picture> other = art::generatePicture("background_2", 7);
    ASSERT_TRUE(other.has_value());
    EXPECT_NE(other->image.pixels, one->image.pixels);
}

TEST_F(ArtCatalogueTest, UnknownNameGivesNothing) {
    // The series ends at drone_11, so this is the first number past the end.
    EXPECT_FALSE(art::generatePicture("drone_12").has_value());
    EXPECT_FALSE(art::generatePicture("").has_value());
}

} // namespace
