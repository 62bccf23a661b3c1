// What the hangar puts on a 540 x 960 screen: both tabs, an owned and a locked drone, the
// unlock confirmation, an item's confirmation and the message panel. Their texts are there
// and no two labels overlap. With NEBULA_SCENE_SHOTS set to a folder, each moment is also
// saved there as a PNG to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/backend/headless/OffscreenRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Texture.h"
#include "tests/scenes/menu/HangarTestKit.h"
#include "tests/scenes/PictureShots.h"

namespace {

using nebula::PlayerPreference;

class HangarPicturesTest : public hangartest::HangarTest {
protected:
    engine::SceneRenderer renderer;

    HangarPicturesTest() { addCamera(); }

    std::vector<engine::DrawText> textsOnScreen() {
        std::vector<engine::DrawText> out;
        for (const auto& command : renderer.build(rt).commands)
            if (const auto* t = std::get_if<engine::DrawText>(&command)) out.push_back(*t);
        return out;
    }

    // Every label inside the screen and clear of every other label.
    static void expectTidyTexts(const std::vector<engine::DrawText>& texts) {
        constexpr float kSlack = 1;  // boxes that only touch are fine
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const engine::DrawText& a = texts[i];
            EXPECT_GE(a.x, -kSlack) << a.text;
            EXPECT_GE(a.y, -kSlack) << a.text;
            EXPECT_LE(a.x + a.width, 540 + kSlack) << a.text;
            EXPECT_LE(a.y + a.height, 960 + kSlack) << a.text;
            for (std::size_t k = i + 1; k < texts.size(); ++k) {
                const engine::DrawText& b = texts[k];
                const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
                const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
                EXPECT_FALSE(w > kSlack && h > kSlack) << "\"" << a.text << "\" overlaps \"" << b.text << "\"";
            }
        }
    }

    void save(const std::string& name) { scenetest::saveShot(rt, renderer, name); }

    // The texts on screen are there and tidy. For an open panel (`panel`), only its own texts
    // (the expected ones) are checked against each other: the screen below is shaded.
    void check(const std::string& name, const std::vector<std::string>& expected, bool panel = false) {
        SCOPED_TRACE(name);
        const auto all = textsOnScreen();
        const std::set<std::string> wanted(expected.begin(), expected.end());
        std::vector<engine::DrawText> texts;
        for (const auto& t : all)
            if (!panel || wanted.count(t.text)) texts.push_back(t);
        std::set<std::string> seen;
        for (const auto& t : all) seen.insert(t.text);
        for (const std::string& t : expected) EXPECT_TRUE(seen.count(t)) << t;
        expectTidyTexts(texts);
        save(name);
    }

    // A player some way in: a few drones owned and upgraded, a few items bought.
    void progress() {
        PlayerPreference::LoadData();
        PlayerPreference::purchasedDrones[1] = 1;
        PlayerPreference::purchasedDrones[4] = 1;
        PlayerPreference::dronesLevel[1] = 2;
        PlayerPreference::dronesLevel[4] = 4;
        PlayerPreference::adsWatchedForDrones[5] = 1;
        PlayerPreference::adsWatchedForPowers[0] = 1;
        PlayerPreference::adsWatchedForPowers[5] = 1;
        PlayerPreference::adsWatchedForPowers[6] = 1;
        PlayerPreference::adsWatchedForPowers[7] = 1;
        PlayerPreference::powerUps = {3, 1, 0};
        PlayerPreference::SaveData();
        PlayerPreference::selectedDrone(1);
        setCoins(2750);
        setGems(38);
    }
};

TEST_F(HangarPicturesTest, TheDronesTabWithAnOwnedAndALockedDrone) {
    progress();
    load();
    openDrones();
    seconds(2.5);  // past the unlock pictures of the owned entries
    check("hangar-drones-owned", {"BACK", "2750", "38", "STORE", "DRONES", "HORNET", "DAMAGE", "SHIELD", "70", "80",
                                  "UPGRADE", "4", "1500", "2 ADS", "15"});
    tap(entry(5));
    check("hangar-drones-locked", {"RAPTOR", "WATCH VIDEO", "2 ADS"});
    tap(entry(4));
    check("hangar-drones-max", {"KESTREL", "90", "MAX"});
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(HangarPicturesTest, TheUnlockConfirmationAndTheMessagePanel) {
    progress();
    load();
    openDrones();
    seconds(2.5);
    tap(entry(3));
    check("hangar-unlock", {"UNLOCK DRONE", "VIPER", "1500", "UNLOCK", "NO"}, true);
    tap("UnlockDrone/Panel/No");
    tap(entry(9));
    check("hangar-message", {"NOT YET", "NOT ENOUGH COINS TO UNLOCK THIS DRONE", "OK"}, true);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(HangarPicturesTest, TheStoreTabAndAnItemsConfirmation) {
    progress();
    load();
    openStore();
    seconds(2.5);
    check("hangar-store",
          {"STORE", "WEAPON POWER 3", "WEAPON POWER 6", "DOUBLE BULLETS", "SHIELD", "10 GEMS", "50 GEMS", "OWNED",
           "CLAIMED", "1500", "15", "BOOST REFILLS: ONE VIDEO, ONE MORE", "ELECTROCUTION", "+1", "3", "1", "0"});
    tap(item(1));
    check("hangar-store-confirm", {"BUY POWER-UP", "BUY", "NO"}, true);
    EXPECT_EQ(textOf(at("ConfirmItem-1/Panel/Name")), "WEAPON POWER 4");
    EXPECT_EQ(textOf(at("ConfirmItem-1/Panel/Price/Amount")), "1500");
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(HangarPicturesTest, TheTimedPicturesOverTheShownDrone) {
    progress();
    load();
    openDrones();
    check("hangar-unlocked", {"DRONE UNLOCKED!"}, true);  // the owned entries' first showing
    seconds(2.5);
    tap("Drones/Showcase/Upgrade");
    check("hangar-upgraded", {"DRONE UPGRADED!"}, true);
    seconds(2.5);
    setGems(0);
    tap("Drones/Showcase/Upgrade");
    check("hangar-upgrade-refused", {"NOT ENOUGH GEMS TO UPGRADE"}, true);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

}  // namespace
