#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "art/Catalogue.h"
#include "art/ContactSheet.h"
#include "art/PngWriter.h"
#include "tests/art/GeneratedArt.h"

namespace {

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
                    break;
                }
        if (pick.empty()) continue;
        const int cell = title == "bosses" || title == "world" ? 264 : 136;
        EXPECT_TRUE(art::writePng(art::contactSheet(pick, cell, title == "ships" || title == "ui" ? 8 : 5),
                                  std::string(dir) + "/sheet_" + title + ".png"));
    }
    if (std::getenv("NEBULA_ART_EACH") != nullptr) {
        for (const art::Picture& p : all) {
            EXPECT_TRUE(art::writePng(p.image, std::string(dir) + "/" + p.name + ".png"));
        }
    }
}

} // namespace
