// Scene 1's profile panel as the player uses it: its labels read the saved progress, the
// avatar buttons choose and save the avatar, a name field's submit sets the name, and both
// come back on the next visit.
#include <gtest/gtest.h>

#include <string>

#include "core/PrefsKeys.h"
#include "menus/GenericPlayerProfile.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Event.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/menu/ProfilePanel.h"
#include "scenes/menu/ScreenFitting.h"
#include "tests/scenes/SceneTestKit.h"

namespace {

using nebula::GenericPlayerProfile;
namespace keys = nebula::keys;

// Drives the profile panel through its buttons, its name event and scripted touches, then checks
// both the labels and the saved preferences. The panel is built hidden on a fitted canvas, and a
// test shows it when it is ready. Preferences must be saved before showing it, since the labels
// are read from them. Clearing the runtime destroys the panel but keeps the preferences, which is
// how a later visit is played.
class ProfilePanelTest : public scenetest::SceneTest {
protected:
    nebula::ProfilePanel build() {
        auto& canvas = rt.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        canvas.addComponent<engine::RectTransform>().stretch();
        nebula::fitToScreen(canvas);
        return nebula::buildProfilePanel(rt, canvas);
    }
    // Shows the panel and runs one frame, so a test starts from filled labels. Values a test wants
    // displayed have to be saved before this call.
    nebula::ProfilePanel open() {
        nebula::ProfilePanel p = build();
        p.root->setActive(true);
        rt.step();
        return p;
    }
    // A finger down and up on the middle of an object, as a player taps it.
    void tap(engine::SceneObject& object) {
        // Goes through the real input path, unlike click(), so a button that is covered or out of
        // place would fail here. The script lives for this one tap.
        engine::ScriptedInput script(engine::Input::of(rt));
        script.tap(script.frame(), 0, object.getComponent<engine::RectTransform>()->screenRect().center());
        // Leaves frames for both the press and the release to be handled before the caller looks
        // at the result.
        script.run(rt, 3);
    }
    // A missing image or sprite gives an empty name, so a comparison fails with a message instead
    // of crashing.
    static std::string spriteOf(const engine::Ref<engine::Image>& image) {
        return image && image->sprite ? image->sprite->name : "";
    }
};

TEST_F(ProfilePanelTest, EveryPartIsWiredAndThePanelIsBuiltHidden) {
    nebula::ProfilePanel p = build();
    EXPECT_FALSE(p.root->activeSelf());
    GenericPlayerProfile& profile = *p.profile;
    EXPECT_GE(profile.PlayerRanksName.size(), 5u);
    EXPECT_GE(profile.PlanetsName.size(), 10u);
    EXPECT_EQ(profile.avatars.size(), 6u);
    // Buttons and avatars are matched by index: button 2 chooses avatar 2, so the two lists must
    // be equally long.
    EXPECT_EQ(p.avatarButtons.size(), profile.avatars.size());
    for (const auto* label : {&profile.PlayerRank, &profile.CurrentPlanet, &profile.CurrentLevel, &profile.TotalKills,
                              &profile.TotalWavesFaced})
        EXPECT_TRUE(*label);
    // These two stop the test if empty, and other tests read element 0 of both lists.
    ASSERT_FALSE(profile.PlayerImage.empty());
    ASSERT_FALSE(profile.PlayerName.empty());
    // The name field's slot: a named, empty rectangle the text field goes into.
    ASSERT_NE(p.nameField, nullptr);
    EXPECT_EQ(p.nameField->name, "NameField");
    EXPECT_EQ(p.nameField->childCount(), 0);
    EXPECT_EQ(p.nameField->components().size(), 1u);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(ProfilePanelTest, TheLabelsReadTheSavedProgress) {
    setLevel(7);
    rt.prefs().setInt(keys::kTotalKills.name, 321);
    rt.prefs().setInt(keys::kTotalWavesFaced.name, 40);
    nebula::ProfilePanel p = open();
    // One saved level feeds three labels: level 7 picks rank index 2 and planet index 7, and is
    // shown as 8 because players count from one.
    EXPECT_EQ(p.profile->PlayerRank->text, nebula::kProfileRankNames[2]);
    EXPECT_EQ(p.profile->CurrentPlanet->text, nebula::kProfilePlanetNames[7]);
    EXPECT_EQ(p.profile->CurrentLevel->text, "8");
    EXPECT_EQ(p.profile->TotalKills->text, "321");
    EXPECT_EQ(p.profile->TotalWavesFaced->text, "40");
    // No name was saved in this test, so the default appears.
    EXPECT_EQ(p.profile->PlayerName[0]->text, "Pilot");
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(ProfilePanelTest, TappingAnAvatarChoosesItAndMovesTheTick) {
    nebula::ProfilePanel p = open();
    // With no avatar chosen yet, the tick starts on avatar 0.
    ASSERT_NE(p.avatarButtons[0]->object().findChild("Chosen"), nullptr);
    p.avatarButtons[2]->click();
    // The -1 default tells "nothing saved" apart from a saved avatar 0.
    EXPECT_EQ(rt.prefs().getInt(keys::kPlayerImage.name, -1), 2);
    EXPECT_EQ(spriteOf(p.profile->PlayerImage[0]), "avatar_2");
    // No frame runs after the click, so the tick has to move within the click itself.
    EXPECT_EQ(p.avatarButtons[0]->object().findChild("Chosen"), nullptr);
    EXPECT_NE(p.avatarButtons[2]->object().findChild("Chosen"), nullptr);
}

TEST_F(ProfilePanelTest, TheChosenAvatarAndNameComeBackOnTheNextVisit) {
    {
        nebula::ProfilePanel p = open();
        engine::Event<std::string> submit;  // what the name's text field sends
        nebula::bindNameField(submit, *p.profile);
        p.avatarButtons[4]->click();
        submit.invoke("  Ace of the Nebula Fleet");
        // The two leading spaces go first, then the name is cut to 16 characters. Cutting first
        // would leave just "Ace of the Neb".
        EXPECT_EQ(p.profile->PlayerName[0]->text, "Ace of the Nebul");
    }
    rt.clear();  // home, a level, and back to the menu
    nebula::ProfilePanel again = build();
    // The tick is already right while the panel is still hidden; the picture and name are checked
    // after it is shown.
    EXPECT_NE(again.avatarButtons[4]->object().findChild("Chosen"), nullptr);
    again.root->setActive(true);
    EXPECT_EQ(spriteOf(again.profile->PlayerImage[0]), "avatar_4");
    EXPECT_EQ(again.profile->PlayerName[0]->text, "Ace of the Nebul");
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(ProfilePanelTest, ANameSubmittedAfterThePanelWentChangesNothing) {
    // Declared outside the block so that it outlives the panel and still holds the listener bound
    // to it.
    engine::Event<std::string> submit;
    {
        nebula::ProfilePanel p = open();
        nebula::bindNameField(submit, *p.profile);
        submit.invoke("");
        EXPECT_EQ(rt.prefs().getString(keys::kPlayerName.name), "Pilot");
    }
    rt.clear();
    // The profile is gone by now, so the listener must neither touch it nor save: the name stays
    // "Pilot".
    submit.invoke("Late");
    EXPECT_EQ(rt.prefs().getString(keys::kPlayerName.name), "Pilot");
}

TEST_F(ProfilePanelTest, FittingToOurScreenLeavesTheLayoutAsDesigned) {
    nebula::ProfilePanel p = build();
    p.root->setActive(true);  // shown before the canvas's first frame, so it is fitted too
    const auto& close = *p.close->object().getComponent<engine::RectTransform>();
    // Copies taken before the frames run, because `close` is a reference and would show any change
    // made by the fitting.
    const engine::Vec2 size = close.sizeDelta, position = close.anchoredPosition;
    rt.runFrames(2);
    EXPECT_EQ(close.sizeDelta, size);
    EXPECT_EQ(close.anchoredPosition, position);
    EXPECT_EQ(nebula::kMenuReferenceResolution, (engine::Vec2{540, 960}));
}

TEST_F(ProfilePanelTest, AFingerChoosesAnAvatarAndClosesThePanel) {
    nebula::ProfilePanel p = open();
    tap(p.avatarButtons[5]->object());
    EXPECT_EQ(rt.prefs().getInt(keys::kPlayerImage.name, -1), 5);
    tap(p.avatarButtons[0]->object());
    // Going from 5 back to 0 shows that the first avatar is really saved as 0 and not treated as
    // no choice.
    EXPECT_EQ(rt.prefs().getInt(keys::kPlayerImage.name, -1), 0);
    tap(p.close->object());
    EXPECT_FALSE(p.root->activeSelf());
}

}  // namespace
