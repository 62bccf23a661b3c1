// Scene 1's story cutscene as built: the shots the opening switches, the story's lines and
// who says them, the whole of it read at a reading pace before the menu's fallback, the
// touches it keeps from the menu under it, and what it puts on the screen. With
// NEBULA_SCENE_SHOTS set to a folder, moments of it are also saved there as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "bot/UiInspector.h"
#include "core/PrefsKeys.h"
#include "menus/CutsceneDialogue.h"
#include "menus/MainMenuManager.h"
#include "platform/backend/headless/OffscreenRenderer.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Animator.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "scenes/menu/CutsceneBuilder.h"
#include "scenes/menu/Story.h"
#include "scenes/shared/UiKit.h"
#include "tests/scenes/SceneTestKit.h"
#include "tests/scenes/PictureShots.h"

namespace {

using nebula::CutsceneDialogue;
namespace story = nebula::story;

// Length of the whole opening, its two stages added up. Counted from t0, this is the moment the
// intro text must be gone and the spoken dialogue begins.
constexpr double kOpening = CutsceneDialogue::kOpeningFirstSeconds + CutsceneDialogue::kOpeningSecondSeconds;
constexpr float kBannerStrip = 84;  // the standard banner along the bottom takes touches there
// A comfortable reading speed, and the moment a reader takes to tap once done.
constexpr double kReadingCharactersPerSecond = 15;
// Added to the reading time of a line: at 15 characters a second, a line of 60 is tapped no sooner
// than 60 / 15 + 0.5 = 4.5 seconds after it began.
constexpr double kTapAfterReading = 0.5;

// Shared steps for the tests below: build() makes the cutscene hidden, show() opens it and starts
// the clock, and runTo() and tap() move it forward. The helpers read parts, so build() has to come
// first.
class CutsceneSceneTest : public scenetest::SceneTest {
protected:
    // Declared before script, which is constructed from it; members are initialised in the order
    // of declaration, so the two must not be swapped.
    engine::Input& input = engine::Input::of(rt);
    engine::ScriptedInput script{input};
    nebula::CutsceneParts parts;
    // Scene time at which the cutscene counts as started. show() sets it; a test that lets the
    // menu open the cutscene has to set it itself, or runTo() and now() measure from the wrong
    // moment.
    double t0 = 0;

    void build() { parts = nebula::buildCutscene(rt); }
    // Runs one frame before reading the clock, so second 0 is the end of the first frame the
    // cutscene was active in.
    void show() {
        parts.root->setActive(true);
        frames(1);
        t0 = rt.time().time;
    }
    // Steps through the script rather than the runtime directly, so that taps queued in the script
    // are delivered on their frames.
    void frames(long long n) { script.run(rt, n); }
    // Moves forward in whole frames to the first one at or past the given second. The 1e-9 absorbs
    // rounding in the summed frame times, which could otherwise cost an extra frame. A moment
    // already passed runs no frame at all, so calls must go in rising order.
    void runTo(double seconds) {
        while (rt.time().time + 1e-9 < t0 + seconds) frames(1);
    }
    double now() const { return rt.time().time - t0; }
    // The cutscene ends by switching its root off. The root is also off before it is first shown,
    // so this means something only after show() or the menu has opened it.
    bool ended() const { return !parts.root->activeSelf(); }
    // Queues the tap on the script's current frame and then runs three frames, so a tap also moves
    // the cutscene's clock on.
    void tap(engine::Vec2 at) {
        script.tap(script.frame(), 0, at);
        frames(3);
    }
    engine::Vec2 centreOf(const engine::SceneObject& o) {
        return o.getComponent<engine::RectTransform>()->screenRect().center();
    }
    // The index is the shot's place among the opening's children. The tests rely on 8 and 6 for
    // the first stage and 5 and 7 for the second, so reordering the children breaks them.
    float shotAlpha(int index) { return parts.opening->child(index)->getComponent<engine::CanvasGroup>()->alpha; }
};

TEST_F(CutsceneSceneTest, ItIsBuiltHiddenOnACanvasOfItsOwnWithTheShotsTheOpeningSwitches) {
    build();
    ASSERT_NE(parts.root, nullptr);
    EXPECT_FALSE(parts.root->activeSelf());
    EXPECT_EQ(parts.root->getComponent<CutsceneDialogue>(), parts.dialogue);
    auto* canvas = parts.root->getComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, nebula::kCutsceneSorting);
    EXPECT_EQ(parts.root->child(0), parts.opening);
    // An assertion that stops the test, because the lines after it index the children up to 8.
    ASSERT_GE(parts.opening->childCount(), CutsceneDialogue::kOpeningShotsNeeded);
    // The second stage's shots, 5 and 7, start switched off, while the first stage's, 6 and 8,
    // start on.
    EXPECT_FALSE(parts.opening->child(5)->activeSelf());
    EXPECT_FALSE(parts.opening->child(7)->activeSelf());
    EXPECT_TRUE(parts.opening->child(6)->activeSelf());
    EXPECT_TRUE(parts.opening->child(8)->activeSelf());
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(CutsceneSceneTest, EveryLineHasItsLabelAndEachSpeakerTheirPictureAndVoice) {
    build();
    const auto& lines = parts.dialogue->dialogueLines;
    // Both sizes must match before the loop, which uses one index for the built lines, their
    // labels and the story's text.
    ASSERT_EQ(lines.size(), story::dialogue().size());
    ASSERT_EQ(parts.dialogue->dialogueEditor.size(), lines.size());
    EXPECT_EQ(parts.dialogue->StartingdialogueLines, story::introLines());
    EXPECT_EQ(parts.dialogue->StartingdialogueEditor.get(), parts.intro);
    ASSERT_NE(parts.intro->getComponent<engine::Animator>(), nullptr);
    EXPECT_FALSE(parts.intro->getComponent<engine::Animator>()->enabled());
    std::set<std::string> voices;
    bool narration = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].dialogueText);
        // All the dialogue lines share a single label; what changes from line to line is the text,
        // the picture and the voice.
        EXPECT_EQ(parts.dialogue->dialogueEditor[i].get(), parts.line);
        EXPECT_EQ(lines[i].dialogueText, story::dialogue()[i].text);
        // Narration has neither picture nor voice. It must be sorted out before the speaker number
        // is used below as an index into speakers().
        if (story::dialogue()[i].speaker == story::kNarration) {
            narration = true;
            EXPECT_FALSE(lines[i].Character);
            EXPECT_FALSE(lines[i].voiceClip);
            continue;
        }
        ASSERT_TRUE(lines[i].Character);
        ASSERT_TRUE(lines[i].voiceClip);
        // The speakers' pictures start hidden, so none shows before its line is reached.
        EXPECT_FALSE(lines[i].Character->activeSelf());
        const auto& who = story::speakers()[static_cast<std::size_t>(story::dialogue()[i].speaker)];
        EXPECT_EQ(lines[i].voiceClip->name(), who.voice);
        voices.insert(who.voice);
    }
    // Makes sure the narration branch above was really taken at least once.
    EXPECT_TRUE(narration);
    // The set drops duplicates, so this fails both when a speaker never talks and when two share a
    // voice: three speakers with two voices between them would give 2, not 3.
    EXPECT_EQ(voices.size(), story::speakers().size());  // every speaker talks, each with a voice of their own
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

// Checks the timing twice: first by adding up the lines' lengths, then by running the opening and
// looking at the shots a second or so around the changes.
TEST_F(CutsceneSceneTest, TheIntroLinesFitTheOpeningAndTheShotsFollowThem) {
    const auto& intro = story::introLines();
    double fallOfTheReach = 0, all = 0;
    for (std::size_t i = 0; i < intro.size(); ++i) {
        // The lines before this index belong to the first stage; the total in all takes in the
        // later ones too.
        if (static_cast<int>(i) < story::kIntroLinesBeforeThePilots)
            fallOfTheReach += CutsceneDialogue::IntroLineSeconds(intro[i]);
        all += CutsceneDialogue::IntroLineSeconds(intro[i]);
    }
    // The past is told while it is shown, and the last line is gone when the dialogue begins.
    EXPECT_LE(fallOfTheReach, CutsceneDialogue::kOpeningFirstSeconds);
    // With the check before it, this keeps the first lines' total within the last second of the
    // stage: neither spilling into the pilots' shots nor leaving a long silence.
    EXPECT_GT(fallOfTheReach, CutsceneDialogue::kOpeningFirstSeconds - 1);
    EXPECT_LE(all, kOpening);

    build();
    show();
    const double attack = nebula::cutsceneAttackStarts();
    // One second before the attack and one second after it, so that the change of shots is
    // complete on both sides and the alphas can be compared exactly.
    runTo(attack - 1);
    EXPECT_EQ(shotAlpha(8), 1.0f);  // the fleet
    EXPECT_EQ(shotAlpha(6), 0.0f);
    EXPECT_EQ(parts.dialogue->StartingcurrentLine, 1);
    runTo(attack + 1);
    EXPECT_EQ(shotAlpha(8), 0.0f);
    EXPECT_EQ(shotAlpha(6), 1.0f);  // the Swarm takes the first world
    EXPECT_EQ(parts.dialogue->StartingcurrentLine, 2);

    // Two seconds into the second stage, which leaves time for the first stage's shots to give way
    // to the pilots.
    runTo(CutsceneDialogue::kOpeningFirstSeconds + 2);
    EXPECT_EQ(shotAlpha(5), 1.0f);  // the pilots
    EXPECT_EQ(shotAlpha(7), 0.0f);
    const double launch = nebula::cutsceneLaunchStarts();
    runTo(launch + 1);
    EXPECT_EQ(shotAlpha(5), 0.0f);
    EXPECT_EQ(shotAlpha(7), 1.0f);  // the launch
    EXPECT_EQ(parts.dialogue->StartingcurrentLine, 5);
    runTo(kOpening);
    // The counter stands one past the last intro line once they have all been told, and the label
    // is empty.
    EXPECT_EQ(parts.dialogue->StartingcurrentLine, static_cast<int>(intro.size()));
    EXPECT_TRUE(parts.intro->text.empty());
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

// Plays a patient reader: each line is given its reading time, then Continue is tapped. The loop
// also stops at the menu's fallback time, so a stuck dialogue fails the test instead of hanging
// it.
TEST_F(CutsceneSceneTest, ReadAtAReadingPaceTheWholeStoryEndsBeforeTheMenusFallback) {
    build();
    show();
    double lineStarted = 0;
    int lastLine = -1;
    while (!ended() && now() < nebula::MainMenuManager::kCutsceneFallbackSeconds) {
        const int line = parts.dialogue->currentLine;
        if (parts.dialogue->ActionCompleted && line != lastLine) {
            lastLine = line;
            lineStarted = now();
        }
        // Reading time follows the character count: 45 characters take 45 / 15 = 3 seconds, so the
        // tap comes from 3.5 seconds on, provided the button is showing by then.
        const double read = static_cast<double>(CutsceneDialogue::CharacterCount(
                                story::dialogue()[static_cast<std::size_t>(line)].text)) /
                            kReadingCharactersPerSecond;
        if (parts.continueButton->object().activeSelf() && now() >= lineStarted + read + kTapAfterReading) {
            tap(centreOf(parts.continueButton->object()));
            continue;
        }
        frames(1);
    }
    EXPECT_TRUE(ended());
    // Shows that the story ran through to its last line rather than stopping early.
    EXPECT_EQ(lastLine, static_cast<int>(story::dialogue().size()) - 1);
    // Room to spare for a slower reader.
    EXPECT_LT(now(), nebula::MainMenuManager::kCutsceneFallbackSeconds - 5);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(CutsceneSceneTest, TheButtonsSitInsideTheBarsAndContinueAboveTheBanner) {
    build();
    // The root and the button are switched on by hand, since Continue would otherwise wait for the
    // dialogue. The frame after that comes before any rectangle is read.
    parts.root->setActive(true);
    parts.continueButton->object().setActive(true);
    frames(1);
    const engine::Rect next = parts.continueButton->object().getComponent<engine::RectTransform>()->screenRect();
    // Y grows upwards on the 540 by 960 screen, so the button's lower edge must be at 84 + 8 = 92
    // or higher, clear of the banner.
    EXPECT_GE(next.yMin(), kBannerStrip + 8);
    EXPECT_LE(next.yMax(), nebula::kCutsceneBottomBar);
    EXPECT_LE(next.xMax(), 540);
    const engine::Rect skip = parts.skipButton->object().getComponent<engine::RectTransform>()->screenRect();
    // The top bar takes the uppermost kCutsceneTopBar units, so Skip must lie between 960 minus
    // that and 960.
    EXPECT_GE(skip.yMin(), 960 - nebula::kCutsceneTopBar);
    EXPECT_LE(skip.yMax(), 960);
    const engine::Rect line = parts.line->object().getComponent<engine::RectTransform>()->screenRect();
    EXPECT_GE(line.yMin(), kBannerStrip);
    EXPECT_LE(line.yMax(), nebula::kCutsceneBottomBar);
    // Either the text sits wholly above the button or it ends to the left of it; one of the two is
    // enough to keep them apart.
    EXPECT_TRUE(line.yMin() >= next.yMax() || line.xMax() <= next.xMin()) << "the line runs under the button";
    // A speaker's box holds the line and stays clear of the button.
    engine::SceneObject* box = parts.dialogue->dialogueLines[0].Character->findChild("Box");
    ASSERT_NE(box, nullptr);
    const engine::Rect frame = box->getComponent<engine::RectTransform>()->screenRect();
    EXPECT_GE(frame.yMin(), next.yMax());
    EXPECT_LE(frame.xMin(), line.xMin());
    EXPECT_GE(frame.yMax(), line.yMax());
    EXPECT_LE(frame.yMax(), nebula::kCutsceneBottomBar);
    const engine::Rect intro = parts.intro->object().getComponent<engine::RectTransform>()->screenRect();
    EXPECT_GE(intro.yMin(), kBannerStrip);
    EXPECT_LE(intro.yMax(), nebula::kCutsceneBottomBar);
}

// The menu under the cutscene, as the menu leaves it on the first start: its canvas group
// at alpha 0, its buttons where a finger may land.
class CutsceneOverTheMenuTest : public CutsceneSceneTest {
protected:
    // Counts the clicks that reach the menu's button. It must stay 0 for as long as the cutscene
    // covers the menu.
    int menuTaps = 0;
    engine::SceneObject* menuCanvas = nullptr;
    engine::Button* menuButton = nullptr;

    void buildMenu() {
        menuCanvas = &rt.createObject("MenuCanvas");
        menuCanvas->addComponent<engine::Canvas>();
        menuCanvas->addComponent<engine::RectTransform>().stretch();
        menuCanvas->addComponent<engine::CanvasGroup>();
        // One button over the whole screen: wherever the cutscene is tapped, it is under it.
        menuButton =
            &nebula::ui::button(rt, "PlayButton", *menuCanvas, nebula::ui::anchor::kCenter, {0, 0}, {540, 960}, "PLAY");
        menuButton->onClick.addListener([this] { ++menuTaps; });
    }
};

TEST_F(CutsceneOverTheMenuTest, WhileItShowsNoTouchReachesTheMenuAndAfterwardsTheyDo) {
    buildMenu();
    build();
    // The first start, as the menu controller runs it.
    rt.prefs().setInt(nebula::keys::kFirstTime.name, 0);
    auto& menuObject = rt.createObject("MainMenu");
    {
        // The menu is given its cutscene and canvas before endBuild() and before the first frame,
        // after which the cutscene must be open and the menu's canvas at alpha 0.
        rt.beginBuild();
        auto& menu = menuObject.addComponent<nebula::MainMenuManager>();
        menu.Cutscene = parts.root;
        menu.MainCanvas = menuCanvas;
        rt.endBuild();
    }
    frames(1);
    // The menu opened the cutscene here, not show(), so the clock is started by hand.
    t0 = rt.time().time;
    ASSERT_TRUE(parts.root->activeSelf());
    EXPECT_EQ(menuCanvas->getComponent<engine::CanvasGroup>()->alpha, 0.0f);

    nebula::UiInspector inspector(rt);
    // During the opening, anywhere on the screen, the continue button's place included.
    for (const engine::Vec2 at :
         {engine::Vec2{270, 480}, engine::Vec2{50, 900}, engine::Vec2{430, 128}, engine::Vec2{270, 40}}) {
        tap(at);
    }
    EXPECT_EQ(menuTaps, 0);
    // The inspector must agree with the taps: it finds no place where the menu's button could be
    // pressed.
    EXPECT_FALSE(inspector.findTapTarget("PlayButton").element.has_value());

    runTo(kOpening);
    while (!parts.continueButton->object().activeSelf()) frames(1);
    const auto next = inspector.findTapTarget("Dialogue/Continue");
    ASSERT_TRUE(next.element.has_value()) << next.problem;
    tap(nebula::UiInspector::centre(*next.element));
    // One tap on Continue moves the dialogue by exactly one line, from 0 to 1.
    EXPECT_EQ(parts.dialogue->currentLine, 1);
    EXPECT_EQ(menuTaps, 0);

    const auto skip = inspector.findTapTarget("Skip");
    ASSERT_TRUE(skip.element.has_value()) << skip.problem;
    tap(nebula::UiInspector::centre(*skip.element));
    EXPECT_TRUE(ended());
    EXPECT_EQ(menuCanvas->getComponent<engine::CanvasGroup>()->alpha, 1.0f);  // the menu is back at once
    // Still before the fallback, so it was Skip that brought the menu back and not the timer.
    EXPECT_LT(now(), nebula::MainMenuManager::kCutsceneFallbackSeconds);
    tap({270, 480});
    // The same point, 270 by 480, was tapped without effect during the opening; now it counts
    // once.
    EXPECT_EQ(menuTaps, 1);
    rt.destroy(&menuObject);
    frames(1);
}

TEST_F(CutsceneOverTheMenuTest, TheSkipButtonWorksDuringTheOpeningToo) {
    buildMenu();
    build();
    show();
    runTo(10);
    tap(centreOf(parts.skipButton->object()));
    EXPECT_TRUE(ended());
    EXPECT_EQ(menuTaps, 0);
    // The log line shows that the dialogue itself came to its end, beyond the root being hidden.
    EXPECT_TRUE(log.contains(CutsceneDialogue::kEndedLine));
}

// What the player sees: the title and a caption over the fleet, the attack, the pilots, the
// launch, and a dialogue line with its speaker.
class CutscenePicturesTest : public CutsceneSceneTest {
protected:
    engine::SceneRenderer renderer;

    std::set<std::string> textsOnScreen() { return scenetest::textsOnScreen(rt, renderer); }
    void save(const std::string& name) { scenetest::saveShot(rt, renderer, name); }
};

TEST_F(CutscenePicturesTest, EachMomentShowsItsWords) {
    addCamera();
    build();
    show();
    const auto& intro = story::introLines();
    // A moment lists texts that must be on the screen; others may be there as well. Its time is in
    // seconds since t0.
    struct Moment {
        const char* name;
        double at;
        std::vector<std::string> texts;
    };
    const double attack = nebula::cutsceneAttackStarts(), launch = nebula::cutsceneLaunchStarts();
    // Kept in rising order of time, since runTo() cannot go back.
    const Moment moments[] = {
        {"cutscene_fleet", 5.5, {"NEBULA DRONES", "THE FALL OF THE REACH", "CINDER", "SOLARA", intro[0], "SKIP"}},
        {"cutscene_attack", attack + 7.5, {intro[2], "LANTERN LOG: ARCHIVE"}},
        {"cutscene_pilots", 36, {intro[3], "ORIN VALE", "JUNO KESTREL", "BOLT", "WING LEADER"}},
        {"cutscene_launch", launch + 3, {intro[5]}},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        runTo(m.at);
        const std::set<std::string> texts = textsOnScreen();
        for (const std::string& t : m.texts) EXPECT_TRUE(texts.count(t)) << t;
        save(m.name);
    }
    runTo(kOpening);
    while (!parts.continueButton->object().activeSelf()) frames(1);
    const std::set<std::string> texts = textsOnScreen();
    for (const std::string& t : {story::dialogue()[0].text, std::string("ORIN VALE"), std::string("CONTINUE")})
        EXPECT_TRUE(texts.count(t)) << t;
    EXPECT_FALSE(texts.count("JUNO KESTREL"));  // only the speaker's card
    save("cutscene_dialogue");
    // The narration at the end: no speaker's card.
    while (parts.dialogue->currentLine + 1 < static_cast<int>(story::dialogue().size())) {
        // Stops with the last line on the screen: with 8 lines, the tapping ends at index 7. After
        // each tap it waits for Continue to return, so the line is ready for the next tap or for
        // the picture.
        tap(centreOf(parts.continueButton->object()));
        while (!parts.continueButton->object().activeSelf()) frames(1);
    }
    const std::set<std::string> last = textsOnScreen();
    EXPECT_TRUE(last.count(story::dialogue().back().text));
    // The closing line is narration, so no speaker's name may be left over from the line before.
    for (const auto& who : story::speakers()) EXPECT_FALSE(last.count(who.name)) << who.name;
    save("cutscene_narration");
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

}  // namespace
