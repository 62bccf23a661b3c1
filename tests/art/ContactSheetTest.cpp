/*
 * Sorts the generated pictures into themed sheets by name prefix and writes each sheet that has
 * pictures as a PNG, but only when an environment variable names a folder; otherwise the test is
 * skipped. A second variable adds one file per picture. Both kinds of output go through one helper
 * that repacks an image for the engine's PNG writer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "art/Catalogue.h"
#include "art/ContactSheet.h"
#include "platform/backend/headless/PngFile.h"
#include "tests/art/GeneratedArt.h"

namespace {

// Our pictures are RGBA bytes already, as the engine's images are.
bool savePng(const art::Image& image, const std::string& path) {
    engine::PixelImage pixels;
    pixels.width = image.width;
    pixels.height = image.height;
    // Each packed pixel is four bytes, and the buffer must have its full size before the copy
    // writes into it.
    pixels.rgba.resize(image.pixels.size() * 4);
    std::memcpy(pixels.rgba.data(), image.pixels.data(), pixels.rgba.size());
    return engine::writePng(pixels, path);
}

// Writes contact sheets of every family (and each picture) when NEBULA_ART_SHEET names a folder.
TEST(ArtContactSheet, WritesSheetsWhenAsked) {
    const char* dir = std::getenv("NEBULA_ART_SHEET");
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set NEBULA_ART_SHEET to a folder to write the sheets";
    std::filesystem::create_directories(dir);
    const std::vector<art::Picture>& all = arttest::generatedOnce();
    const std::vector<std::pair<std::string, std::vector<std::string>>> groups = {
        {"ships", {"drone_", "helper_drone", "enemy_", "bullet_", "bomb_", "muzzle", "spark", "shield"}},
        {"bosses", {"boss_"}},
        {"world", {"planet_", "background_"}},
        {"ui", {"ui_", "avatar_", "pickup_", "explosion_"}},
    };
    for (const auto& [title, prefixes] : groups) {
        std::vector<art::Picture> pick;
        for (const art::Picture& p : all)
            for (const std::string& prefix : prefixes)
                if (p.name.rfind(prefix, 0) == 0) {
                    pick.push_back(p);
                    // One match is enough: without the break, a picture that fits two prefixes of
                    // a group would appear twice on its sheet.
                    break;
                }
        if (pick.empty()) continue;
        const int cell = title == "bosses" || title == "world" ? 264 : 136;
        EXPECT_TRUE(savePng(art::contactSheet(pick, cell, title == "ships" || title == "ui" ? 8 : 5),
                            std::string(dir) + "/sheet_" + title + ".png"));
    }
    // Only the presence of this variable counts, so even an empty value turns it on.
    if (std::getenv("NEBULA_ART_EACH") != nullptr) {
        for (const art::Picture& p : all) {
            EXPECT_TRUE(savePng(p.image, std::string(dir) + "/" + p.name + ".png"));
        }
    }
}

} // namespace
