// The profile panel: rank and planet from the level, the shown level, the lifetime counters,
// and the avatar and name the player chose, kept across visits.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "menus/GenericPlayerProfile.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using nebula::GenericPlayerProfile;
namespace keys = nebula::keys;

// Builds a profile panel by hand in a simulated runtime and checks what it writes to its labels
// and to the preference store. build() makes the hidden panel with its labels and lists, and
// open() also shows it and runs one frame. Tests that change the wiring, or look before the first
// showing, call build() themselves. Progress is reached both through the runtime's store and
// through the static PlayerPreference, which the fixture resets around each test. The pointers in
// panel, images and names are replaced by every build and are stale after rt.clear().
const std::vector<std::string> kRanks = {"R0", "R1", "R2", "R3", "R4"};
const std::vector<std::string> kPlanets = {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"};
// Valid avatar numbers are 0 to 5, so this count is also the first number outside them.
constexpr int kAvatars = 6;

class GenericPlayerProfileTest : public ::testing::Test {
protected:
    engine::LogCapture log;
    engine::Runtime rt{3};
    std::vector<engine::SpritePtr> avatars;
    // Sprites are compared by pointer, so this one object tells whether the panel has replaced the
    // picture it was built with.
    engine::SpritePtr sceneDefault = std::make_shared<engine::Sprite>(engine::Sprite{"scene default"});
    engine::SceneObject* panel = nullptr;
    std::vector<engine::Image*> images;
    std::vector<engine::Text*> names;

    // PlayerPreference is static and outlives a fixture, so it is reset here before a test and
    // again in the destructor, and no test sees another's progress.
    GenericPlayerProfileTest() {
        nebula::PlayerPreference::ResetForTests();
        for (int i = 0; i < kAvatars; ++i)
            avatars.push_back(std::make_shared<engine::Sprite>(engine::Sprite{"avatar " + std::to_string(i)}));
    }
    ~GenericPlayerProfileTest() override { nebula::PlayerPreference::ResetForTests(); }

    engine::PreferenceStore& prefs() { return rt.prefs(); }

    // The panel as scene data builds it: hidden, so the profile is created when first shown.
    GenericPlayerProfile& build(std::vector<std::string> ranks = kRanks, std::vector<std::string> planets = kPlanets) {
        panel = &rt.createObject("Profile");
        // Hidden before the profile is added, so the component does not start until its labels and
        // lists have been filled in below.
        panel->setActive(false);
        auto& p = panel->addComponent<GenericPlayerProfile>();
        // The label is made a child of the panel, so it is shown and hidden together with it.
        auto text = [&](const char* name) { return &rt.createObject(name, panel).addComponent<engine::Text>(); };
        p.PlayerRank = text("Rank");
        p.CurrentPlanet = text("Planet");
        p.CurrentLevel = text("Level");
        p.TotalKills = text("Kills");
        p.TotalWavesFaced = text("Waves");
        // A test may build more than once, and pointers from the earlier panel must not stay in
        // the lists that expectAvatar and expectName walk.
        images.clear();
        names.clear();
        // Two pictures and two names, so a panel that updates just the first entry of a list
        // fails.
        for (int i = 0; i < 2; ++i) {
            auto& image = rt.createObject("Avatar", panel).addComponent<engine::Image>();
            image.sprite = sceneDefault;
            images.push_back(&image);
            p.PlayerImage.push_back(&image);
            auto& name = *text("Name");
            name.text = "scene default";
            names.push_back(&name);
            p.PlayerName.push_back(&name);
        }
        p.avatars = avatars;
        p.PlayerRanksName = std::move(ranks);
        p.PlanetsName = std::move(planets);
        return p;
    }
    // Returns the profile after its first frame. The step matters because the labels are refreshed
    // frame by frame.
    GenericPlayerProfile& open(std::vector<std::string> ranks = kRanks, std::vector<std::string> planets = kPlanets) {
        GenericPlayerProfile& p = build(std::move(ranks), std::move(planets));
        panel->setActive(true);
        rt.step();
        return p;
    }

    void expectAvatar(const engine::SpritePtr& sprite) {
        for (auto* image : images) EXPECT_EQ(image->sprite, sprite);
    }
    void expectName(const std::string& name) {
        for (auto* label : names) EXPECT_EQ(label->text, name);
    }
};

TEST_F(GenericPlayerProfileTest, RankPlanetAndLevelFollowTheLevelNumber) {
    // Rank repeats every five levels and planet every ten, both counted from 0: level 12 gives 12
    // % 5 = 2, so R2, and 12 % 10 = 2, so P2. The shown number is one higher than the stored one,
    // here 13.
    struct Case {
        int levelNo;
        const char* rank;
        const char* planet;
        const char* shown;
    };
    // A level at or below 0 reads as level 1 and is not written as 1 (a stored -3 reads as 0,
    // the saved progress's own range).
    const Case cases[] = {{7, "R2", "P7", "8"},
                          {0, "R0", "P0", "1"},
                          {-3, "R0", "P0", "1"},
                          {12, "R2", "P2", "13"},
                          {49, "R4", "P9", "50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelNo);
        rt.clear();
        // The rank and planet saved by the case before would otherwise still be in the store and
        // could satisfy the checks below.
        prefs().deleteAll();
        prefs().setInt(keys::kLevelNo.name, c.levelNo);
        GenericPlayerProfile& p = open();
        EXPECT_EQ(prefs().getString(keys::kPlayerRank.name), c.rank);
        EXPECT_EQ(prefs().getString(keys::kCurrentPlanet.name), c.planet);
        EXPECT_EQ(p.PlayerRank->text, c.rank);
        EXPECT_EQ(p.CurrentPlanet->text, c.planet);
        EXPECT_EQ(p.CurrentLevel->text, c.shown);
        EXPECT_EQ(nebula::PlayerPreference::levelNo(), std::max(c.levelNo, 0));
        // The log line carries the value on both sides of the label's name, as in "R2 <PlayerRank>
        // R2".
        EXPECT_TRUE(log.contains(std::string(c.rank) + " <PlayerRank> " + c.rank));
        EXPECT_TRUE(log.contains(std::string(c.planet) + " <CurrentPlanet> " + c.planet));
    }
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(GenericPlayerProfileTest, LifetimeCountersAreShownAndNeverNegative) {
    prefs().setInt(keys::kTotalKills.name, 1234);
    prefs().setInt(keys::kTotalWavesFaced.name, -8);
    GenericPlayerProfile& p = open();
    // The fallback of -1 separates a stored 0 from a missing key, so this shows that the store
    // itself was corrected from -8 and not just the label.
    EXPECT_EQ(prefs().getInt(keys::kTotalWavesFaced.name, -1), 0);
    EXPECT_EQ(p.TotalKills->text, "1234");
    EXPECT_EQ(p.TotalWavesFaced->text, "0");
    // The labels follow the store every frame: a kill counted while the panel is up shows.
    nebula::PlayerPreference::AddInt(keys::kTotalKills, 1);
    rt.step();
    EXPECT_EQ(p.TotalKills->text, "1235");
}

TEST_F(GenericPlayerProfileTest, TooFewNamesAreNeverIndexedPast) {
    prefs().setInt(keys::kLevelNo.name, 4);  // rank 4, planet 4
    // Level 4 needs rank index 4, but three ranks end at index 2, and the empty planet list has no
    // index at all. The cycle stays five long whatever the list holds; wrapping by list size would
    // give 4 % 3 = 1 and save R1.
    open({"R0", "R1", "R2"}, {});
    EXPECT_FALSE(prefs().hasKey(keys::kPlayerRank.name));
    EXPECT_FALSE(prefs().hasKey(keys::kCurrentPlanet.name));
    // One error for each of the two lists that is too short.
    EXPECT_EQ(log.errorCount(), 2);
    // A level whose entry exists still gets it.
    rt.clear();
    log.clear();
    prefs().setInt(keys::kLevelNo.name, 6);
    // The same short rank list is enough here, since 6 % 5 = 1 is within it, and planet 6 is
    // within the full list.
    open({"R0", "R1", "R2"}, kPlanets);
    EXPECT_EQ(prefs().getString(keys::kPlayerRank.name), "R1");
    EXPECT_EQ(prefs().getString(keys::kCurrentPlanet.name), "P6");
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(GenericPlayerProfileTest, TheChosenAvatarIsSavedAndOneOutsideTheAvatarsIsNot) {
    GenericPlayerProfile& p = open();
    p.SetPlayerImage(4);
    EXPECT_EQ(prefs().getInt(keys::kPlayerImage.name, -1), 4);
    expectAvatar(avatars[4]);
    // These are the numbers just below and just above the range 0 to 5, and one far outside it.
    for (int outside : {-1, kAvatars, 1000}) {
        SCOPED_TRACE(outside);
        // Cleared for each number, so the count of 1 below belongs to this call alone.
        log.clear();
        p.SetPlayerImage(outside);
        EXPECT_EQ(prefs().getInt(keys::kPlayerImage.name, -1), 4);
        expectAvatar(avatars[4]);
        EXPECT_EQ(log.errorCount(), 1);
    }
}

TEST_F(GenericPlayerProfileTest, TheSavedAvatarAndNameComeBackWithThePanel) {
    {
        GenericPlayerProfile& first = open();
        expectAvatar(avatars[0]);  // nothing chosen yet: the first avatar and the default name
        expectName("Pilot");
        first.SetPlayerImage(5);
        first.SetPlayerName("Nova");
    }
    // Clearing removes the scene objects but leaves the preference store, which is how the choices
    // reach the next panel. The reference named first is out of scope by now, so it cannot be used
    // by mistake.
    rt.clear();  // the next visit to the menu
    build();
    expectAvatar(sceneDefault);  // not before the panel is first shown
    panel->setActive(true);
    // No frame is run in between: the avatar and name are already set when the panel becomes
    // active.
    expectAvatar(avatars[5]);
    expectName("Nova");
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(GenericPlayerProfileTest, ASavedAvatarThatNoLongerExistsLeavesThePicture) {
    prefs().setInt(keys::kPlayerImage.name, 9);
    open();
    expectAvatar(sceneDefault);
    EXPECT_EQ(log.errorCount(), 1);
    // The saved number is reported but not overwritten, so 9 stays in the store although avatars
    // end at 5.
    EXPECT_EQ(prefs().getInt(keys::kPlayerImage.name, -1), 9);
}

TEST_F(GenericPlayerProfileTest, NamesAreCutToSixteenCharactersAndNeverEmpty) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The limit counts characters, not bytes, and spaces at the ends are removed both before and
    // after the cut. "Captain Nova of Vega" is cut after 16 characters to "Captain Nova of " and
    // then loses the space, leaving 15. "fifteen letters" is 15 characters, so one four-byte
    // character still fits and the second is dropped, although the result is 19 bytes long.
    const Case cases[] = {
        {"", "Pilot"},
        {"   \t ", "Pilot"},
        {"Ace", "Ace"},
        {"  Ace  ", "Ace"},
        {"Sixteen chars ok", "Sixteen chars ok"},
        {"Seventeen chars!!", "Seventeen chars!"},
        {"Captain Nova of Vega", "Captain Nova of"},  // the cut's trailing space goes too
        // Two-byte and four-byte characters count once each and are never cut in half.
        {"\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85"
         "\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85",
         "\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85\xC3\x85"
         "\xC3\x85\xC3\x85\xC3\x85"},
        {"fifteen letters\xF0\x9F\x9A\x80\xF0\x9F\x9A\x80", "fifteen letters\xF0\x9F\x9A\x80"},
        // Control characters and broken UTF-8 are dropped; the rest stays.
        {"A\nB\x7F", "AB"},
        {"Zed\xFF\xC3", "Zed"},
        {"\xC0\xAFOver", "Over"},    // an overlong slash
        {"\xED\xA0\x80Sur", "Sur"},  // a lone surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(GenericPlayerProfile::NormalizedName(c.in), c.out) << c.in;
}

TEST_F(GenericPlayerProfileTest, SetPlayerNameSavesAndShowsTheNameAsKept) {
    GenericPlayerProfile& p = open();
    // The leading spaces go before the cut, so 16 characters of the name itself are kept. Cutting
    // first would spend two of them on spaces and leave "Commander Shep".
    p.SetPlayerName("  Commander Shepherd-Vega ");
    EXPECT_EQ(prefs().getString(keys::kPlayerName.name), "Commander Shephe");
    expectName("Commander Shephe");
    // An empty name replaces the earlier one with the default in the store as well as on the
    // labels.
    p.SetPlayerName("");
    EXPECT_EQ(prefs().getString(keys::kPlayerName.name), "Pilot");
    expectName("Pilot");
}

TEST_F(GenericPlayerProfileTest, MissingLabelsAreNamedOnceAndSkipped) {
    GenericPlayerProfile& p = build();
    // The labels are taken away while the panel is still hidden, so the profile never sees them
    // assigned.
    p.PlayerRank = nullptr;
    p.TotalKills = nullptr;
    panel->setActive(true);
    // Several frames are needed because the labels are refreshed in each of them: an error
    // reported per frame would give more than the two expected here, one for each missing label.
    rt.runFrames(3);
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_TRUE(log.contains("Profile label PlayerRank is not assigned."));
    // The labels that are present still work. With no level saved, the stored level reads as 0 and
    // is shown as 1.
    EXPECT_EQ(p.CurrentLevel->text, "1");
}

}  // namespace
