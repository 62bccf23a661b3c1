// The story cutscene on the engine's clock: the opening's shots and intro lines, the dialogue
// typed a character at a time, continue and the space key, the mended presses during the
// opening, Escape / Back, and scene data with parts left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "menus/CutsceneDialogue.h"
#include "menus/MainMenuManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "tests/audio_platform/AudioTestClips.h"

namespace {

using nebula::CutsceneDialogue;
using nebula::DialogueLine;

// Plays the story cutscene on a simulated clock and checks what is on screen at exact moments. A
// Story describes the scene, build() turns it into hidden objects wired to one CutsceneDialogue,
// and show(), or in one test the menu, makes them visible. The first frame's time is kept in t0,
// and runTo() steps frames up to a time counted from it, between which the tests press keys, click
// and look at the state. The opening lasts 30 s plus 27 s, so dialogue starts at 57 s. build()
// must come first, and runTo() means nothing until t0 is set.
constexpr double kOpening = CutsceneDialogue::kOpeningFirstSeconds + CutsceneDialogue::kOpeningSecondSeconds;
// One frame at 60 a second. A check at a time minus kFrame, then one at the time itself, pins an
// event to a single frame: about 56.98 s and 57 s for the end of the opening.
constexpr double kFrame = 1.0 / 60;

// An aggregate filled from braces in field order, so {{intro}, {lines}} sets the two lists and
// leaves the switches at their defaults. A new field belongs after these two, or the brace lists
// in the tests would fill the wrong members.
struct Story {
    std::vector<std::string> intro;
    std::vector<std::string> lines;
    bool characters = true;  // each line has a speaker picture
    bool voices = true;      // and a voice
    // Nine shots, since the opening switches shots up to index 8.
    int shots = CutsceneDialogue::kOpeningShotsNeeded;
    // When false, the label object is still made, but the entries in dialogueEditor are null.
    bool label = true;
    // When false, the button object is still made so that continueShown() has something to read;
    // the cutscene just gets no reference to it.
    bool continueButton = true;
};

class CutsceneDialogueTest : public ::testing::Test {
protected:
    engine::LogCapture log;  // first in, last out: teardown still logs
    engine::Runtime rt{1};
    engine::SceneObject* root = nullptr;
    engine::SceneObject* opening = nullptr;
    std::vector<engine::SceneObject*> shots;
    std::vector<engine::SceneObject*> speakers;
    engine::Text* label = nullptr;
    engine::Text* intro = nullptr;
    engine::Animator* introAnimator = nullptr;
    engine::SceneObject* continueObject = nullptr;
    engine::AudioSource* voice = nullptr;
    CutsceneDialogue* cutscene = nullptr;
    double t0 = 0;  // scene time of the cutscene's first frame

    // The preferences live outside the fixture and would carry over between tests, so they are
    // reset on both sides. The destructor's body runs before the members are destroyed, while rt
    // and log still exist.
    CutsceneDialogueTest() { nebula::PlayerPreference::ResetForTests(); }
    ~CutsceneDialogueTest() override { nebula::PlayerPreference::ResetForTests(); }

    // The cutscene as a scene builds it: hidden until the menu shows it.
    void build(const Story& story) {
        rt.beginBuild();
        root = &rt.createObject("Cutscene");
        // Hidden before the component is added, so nothing of the opening runs until show() and a
        // test can still change the scene data after build().
        root->setActive(false);
        opening = &rt.createObject("Opening", root);
        for (int i = 0; i < story.shots; ++i) shots.push_back(&rt.createObject("Shot" + std::to_string(i), opening));
        intro = &rt.createObject("IntroLine", root).addComponent<engine::Text>();
        introAnimator = &intro->object().addComponent<engine::Animator>();
        // Starts off, so a test that finds it enabled knows the cutscene switched it on.
        introAnimator->setEnabled(false);
        label = &rt.createObject("Line", root).addComponent<engine::Text>();
        continueObject = &rt.createObject("Continue", root);
        continueObject->setActive(false);
        auto& button = continueObject->addComponent<engine::Button>();
        voice = &root->addComponent<engine::AudioSource>();
        // With this off, a playing source means the cutscene started a voice.
        voice->playOnAwake = false;

        auto& c = root->addComponent<CutsceneDialogue>();
        c.StartingdialogueLines = story.intro;
        c.StartingdialogueEditor = intro;
        c.voiceSource = voice;
        if (story.continueButton) c.ContinueBtn = continueObject;
        // dialogueLines and dialogueEditor grow together and are matched by index. The lines share
        // one label, while speakers[i] is the picture of line i as long as story.characters is
        // set.
        for (std::size_t i = 0; i < story.lines.size(); ++i) {
            DialogueLine line;
            line.dialogueText = story.lines[i];
            if (story.characters) {
                auto& speaker = rt.createObject("Speaker" + std::to_string(i), root);
                speaker.setActive(false);
                speakers.push_back(&speaker);
                line.Character = &speaker;
            }
            if (story.voices)
                line.voiceClip = audiotest::constantClip(0.1f, 0.5, audiotest::kRate, "voice" + std::to_string(i));
            c.dialogueLines.push_back(line);
            c.dialogueEditor.push_back(story.label ? label : nullptr);
        }
        // The listener holds a Ref and tests it before the call, so a click with no cutscene
        // behind it calls nothing.
        engine::Ref<CutsceneDialogue> target = &c;
        button.onClick.addListener(c, [target] {
            if (target) target->NextDialogue();
        });
        cutscene = &c;
        rt.endBuild();
    }

    // Shown as the menu shows it; its first frame starts the opening.
    void show() {
        // The step comes before t0 is read, so time 0 is the frame in which the opening has
        // already started and the first intro character is out.
        root->setActive(true);
        rt.step();
        t0 = rt.time().time;
    }
    // Runs frames until `seconds` after the first frame.
    void runTo(double seconds) {
        while (rt.time().time + 1e-9 < t0 + seconds) rt.step();
    }
    void runFor(double seconds) { runTo(rt.time().time - t0 + seconds); }
    // Takes one frame of scene time, so the clock is 1/60 s further on when it returns. The first
    // beginFrame() makes the press visible to that frame.
    void pressKey(engine::Key key) {
        auto& input = engine::Input::of(rt);
        input.pressKey(key);
        input.beginFrame();
        rt.step();
        input.beginFrame();  // released: the next frame sees no key
    }
    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
    // without the click. activeInHierarchy() also fails when the button is on but the cutscene
    // around it is hidden.
    void clickContinue() {
        ASSERT_TRUE(continueObject->activeInHierarchy()) << "the continue button is not shown";
        continueObject->getComponent<engine::Button>()->click();
    }
    // The cutscene ends by hiding its own root, so this is also true before it is shown.
    bool ended() const { return !root->activeSelf(); }
    bool continueShown() const { return continueObject->activeSelf(); }
    // Runs until the current line is typed and the continue button shows.
    void runUntilContinue() {
        // Stops after 7200 frames, two minutes at 60 a second, so a continue button that never
        // comes fails the test instead of hanging it. It returns at once if the button is already
        // up, so a click must have hidden it before the next line is waited for.
        for (int i = 0; i < 60 * 120 && !continueShown() && !ended(); ++i) rt.step();
        ASSERT_TRUE(continueShown());
    }
    std::string errors() const {
        std::string out;
        for (const auto& line : log.lines(engine::LogLevel::Error)) out += "\n  " + line;
        return out;
    }
};

TEST_F(CutsceneDialogueTest, ThreeLinesTypeAfterTheOpeningWithoutAPressAndTheThirdContinueEnds) {
    build({{}, {"Pilot, wake up.", "The Reach needs you.", "Go."}});
    show();
    // One frame before the end of the opening nothing of the dialogue may show yet, neither text
    // nor speaker.
    runTo(kOpening - kFrame);
    EXPECT_FALSE(cutscene->ActionCompleted);
    EXPECT_TRUE(label->text.empty());
    EXPECT_FALSE(speakers[0]->activeSelf());

    runTo(kOpening);
    EXPECT_TRUE(cutscene->ActionCompleted);
    EXPECT_TRUE(cutscene->isTyping);
    // The first character appears in the very frame the opening ends, with no key or click needed.
    EXPECT_EQ(label->text, "P");
    EXPECT_TRUE(speakers[0]->activeSelf());
    runUntilContinue();
    EXPECT_EQ(label->text, "Pilot, wake up.");
    EXPECT_FALSE(cutscene->isTyping);

    clickContinue();
    EXPECT_FALSE(continueShown());
    // Checked without running a frame: the click itself moves the line on and swaps the speakers.
    EXPECT_EQ(cutscene->currentLine, 1);
    EXPECT_FALSE(speakers[0]->activeSelf());
    EXPECT_TRUE(speakers[1]->activeSelf());
    runUntilContinue();
    EXPECT_EQ(label->text, "The Reach needs you.");

    clickContinue();
    runUntilContinue();
    EXPECT_EQ(label->text, "Go.");
    EXPECT_EQ(cutscene->currentLine, 2);
    EXPECT_FALSE(ended());

    // The last line was index 2 of three, so this click has no next line to go to and hides the
    // cutscene.
    clickContinue();
    EXPECT_TRUE(ended());
    EXPECT_EQ(log.count(CutsceneDialogue::kEndedLine), 1);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(CutsceneDialogueTest, TheOpeningSwitchesItsShotsAtTheStartAndAfterThirtySeconds) {
    build({{}, {"Line."}});
    // As scene data may leave them: the first part's shot hidden, the second part's shown.
    shots[8]->setActive(false);
    shots[5]->setActive(true);
    shots[7]->setActive(true);
    shots[6]->setActive(true);
    show();
    EXPECT_TRUE(shots[8]->activeSelf());
    EXPECT_FALSE(shots[5]->activeSelf());
    EXPECT_FALSE(shots[7]->activeSelf());
    EXPECT_TRUE(shots[6]->activeSelf());
    // Shots 0 to 4 were left shown by build() and are still shown once the opening has begun.
    for (int i : {0, 1, 2, 3, 4}) EXPECT_TRUE(shots[static_cast<std::size_t>(i)]->activeSelf()) << i;

    runTo(CutsceneDialogue::kOpeningFirstSeconds - kFrame);
    EXPECT_TRUE(shots[8]->activeSelf());
    // The four shots swap within one frame at 30 s: 8 and 6 go off, 5 and 7 come on.
    runTo(CutsceneDialogue::kOpeningFirstSeconds);
    EXPECT_FALSE(shots[8]->activeSelf());
    EXPECT_TRUE(shots[5]->activeSelf());
    EXPECT_TRUE(shots[7]->activeSelf());
    EXPECT_FALSE(shots[6]->activeSelf());

    // The second part lasts 27 s; then the first line types over the same shots.
    runTo(kOpening - kFrame);
    EXPECT_FALSE(cutscene->ActionCompleted);
    runTo(kOpening);
    EXPECT_TRUE(cutscene->ActionCompleted);
    EXPECT_FALSE(shots[8]->activeSelf());
    EXPECT_TRUE(shots[5]->activeSelf());
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(CutsceneDialogueTest, ATwentyCharacterIntroLineTakesTwoSecondsAndStaysFour) {
    const std::string twenty = "The Reach fell dark.";
    ASSERT_EQ(CutsceneDialogue::CharacterCount(twenty), 20);
    // The second intro line shows that the label is cleared and the typing starts over; no
    // dialogue is needed because the test stops long before 57 s.
    build({{twenty, "Next."}, {}});
    show();
    EXPECT_TRUE(introAnimator->enabled());
    EXPECT_EQ(intro->text, "T");
    runTo(1.0);
    EXPECT_EQ(intro->text.size(), 11u);  // one at 0 s, then one every 0.1 s
    runTo(1.9);
    EXPECT_EQ(intro->text, twenty);  // the last character lands at 1.9 s ...
    EXPECT_EQ(cutscene->StartingcurrentLine, 0);
    runTo(2.0);  // ... and its 0.1 s ends the typing at 2 s
    runTo(6.0 - kFrame);
    EXPECT_EQ(intro->text, twenty);  // held four seconds
    EXPECT_TRUE(introAnimator->enabled());
    runTo(6.0);
    // 20 characters at 0.1 s make 2 s of typing, and 4 s of holding bring the change to 6 s.
    EXPECT_EQ(cutscene->StartingcurrentLine, 1);
    EXPECT_EQ(intro->text, "N");  // cleared, then the next line begins
    EXPECT_TRUE(introAnimator->enabled());
    // "Next." has 5 characters, so 0.5 s of typing and 4 s of holding put its end at 10.5 s.
    runTo(6.0 + CutsceneDialogue::IntroLineSeconds("Next.") - kFrame);
    EXPECT_EQ(intro->text, "Next.");
    runTo(6.0 + CutsceneDialogue::IntroLineSeconds("Next."));
    EXPECT_TRUE(intro->text.empty());
    EXPECT_FALSE(introAnimator->enabled());  // off once the last line has gone
    // The index ends one past the last intro line, which is how the later tests tell that the
    // lines have run out.
    EXPECT_EQ(cutscene->StartingcurrentLine, 2);
    EXPECT_DOUBLE_EQ(CutsceneDialogue::IntroLineSeconds(twenty), 6.0);
}

TEST_F(CutsceneDialogueTest, DialogueLinesTypeAtTwentyCharactersASecondAndContinueShowsASecondLater) {
    const std::string twenty = "Stay on my wing, ok.";
    ASSERT_EQ(twenty.size(), 20u);
    build({{}, {twenty, "Two."}});
    show();
    runTo(kOpening + 0.5);
    // One character at 0 s and one more every 0.05 s: 1 + 10 = 11 after half a second.
    EXPECT_EQ(label->text.size(), 11u);
    runTo(kOpening + 0.95);
    EXPECT_EQ(label->text, twenty);
    // isTyping outlasts the text. It stays set through the last character's 0.05 s and the
    // one-second wait, and clears in the frame the continue button shows.
    EXPECT_TRUE(cutscene->isTyping);
    runTo(kOpening + 2.0 - kFrame);
    EXPECT_FALSE(continueShown());
    // 20 characters at 0.05 s are 1 s of typing, plus the 1 s wait.
    runTo(kOpening + 2.0);
    EXPECT_TRUE(continueShown());
    EXPECT_FALSE(cutscene->isTyping);
    EXPECT_DOUBLE_EQ(CutsceneDialogue::DialogueLineSeconds(twenty), 2.0);
}

TEST_F(CutsceneDialogueTest, WithoutLinesTheFirstContinueEndsIt) {
    build({{"Only an intro."}, {}});
    show();
    runTo(kOpening);
    EXPECT_TRUE(cutscene->ActionCompleted);
    // With no line to type, the continue button comes in the same frame as the end of the opening,
    // without the usual second of waiting.
    EXPECT_FALSE(cutscene->isTyping);
    EXPECT_TRUE(continueShown());
    EXPECT_TRUE(label->text.empty());
    clickContinue();
    EXPECT_TRUE(ended());
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(CutsceneDialogueTest, WithoutLinesTheSpaceKeyEndsItToo) {
    build({{}, {}});
    show();
    runTo(kOpening);
    pressKey(engine::Key::Space);
    EXPECT_TRUE(ended());
}

TEST_F(CutsceneDialogueTest, ContinueWhileALineIsTypedEndsTheCutscene) {
    build({{}, {"A long line that is still being typed.", "Never shown."}});
    show();
    runTo(kOpening + 0.5);
    ASSERT_TRUE(cutscene->isTyping);
    // Called directly, because the button is still hidden and clickContinue() would fail. A line
    // is left over, yet the cutscene ends rather than skipping to it.
    cutscene->NextDialogue();  // a control bound to it, pressed while the line types
    EXPECT_TRUE(ended());
    EXPECT_FALSE(continueShown());
    EXPECT_EQ(log.count(CutsceneDialogue::kEndedLine), 1);
    rt.runSeconds(5);  // hidden: nothing more is typed
    // Still the 11 characters typed in the first half second, so the typing stopped with the
    // cutscene.
    EXPECT_EQ(label->text.size(), 11u);
}

TEST_F(CutsceneDialogueTest, TheSpaceKeyDoesNothingWhileTypingAndMovesOnOnceTyped) {
    build({{}, {"First line here.", "Second."}});
    show();
    runTo(kOpening + 0.3);
    // Unlike a direct NextDialogue(), which would end the cutscene here, the key is ignored while
    // isTyping is set.
    pressKey(engine::Key::Space);
    EXPECT_FALSE(ended());
    EXPECT_EQ(cutscene->currentLine, 0);
    EXPECT_TRUE(cutscene->isTyping);
    runUntilContinue();
    EXPECT_EQ(label->text, "First line here.");
    pressKey(engine::Key::Space);
    EXPECT_EQ(cutscene->currentLine, 1);
    EXPECT_FALSE(continueShown());
    runUntilContinue();
    EXPECT_EQ(label->text, "Second.");
    pressKey(engine::Key::Space);
    EXPECT_TRUE(ended());
}

// A press during the opening would, taken as it comes, start a second opening and a second
// run of the intro lines over the first ones; it is ignored instead.
TEST_F(CutsceneDialogueTest, SpaceAndContinueDuringTheOpeningDoNothing) {
    build({{"One intro line.", "Another intro line."}, {"Line one.", "Line two."}});
    show();
    runTo(3);
    // At 3 s the first intro line is typed out and being held: its 15 characters take 1.5 s and it
    // stays until 5.5 s.
    pressKey(engine::Key::Space);
    runTo(12);
    cutscene->NextDialogue();
    runTo(40);  // the second part: a second opening would show the first part's shot again
    pressKey(engine::Key::Space);
    cutscene->NextDialogue();
    EXPECT_FALSE(ended());
    EXPECT_EQ(cutscene->currentLine, 0);
    EXPECT_FALSE(shots[8]->activeSelf());
    EXPECT_TRUE(shots[5]->activeSelf());
    for (engine::SceneObject* s : speakers) EXPECT_FALSE(s->activeSelf());
    // The intro lines ran once, at their own pace.
    EXPECT_EQ(cutscene->StartingcurrentLine, 2);
    EXPECT_TRUE(intro->text.empty());

    runTo(kOpening);
    EXPECT_TRUE(cutscene->ActionCompleted);
    EXPECT_EQ(label->text, "L");
    runUntilContinue();
    EXPECT_EQ(label->text, "Line one.");
    // One routine only: the second part's 27 s ran once, not again from a later start.
    rt.runSeconds(CutsceneDialogue::kOpeningSecondSeconds);
    EXPECT_EQ(label->text, "Line one.");
    EXPECT_TRUE(continueShown());
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(CutsceneDialogueTest, ALineWithoutCharacterOrVoiceIsShownWithoutThem) {
    build({{}, {"Spoken.", "Narrated.", "Spoken again."}});
    // A reference into the cutscene's own data, changed before show() so that the run meets a line
    // with no picture and no voice between two that have both.
    auto& lines = cutscene->dialogueLines;
    lines[1].Character = nullptr;
    lines[1].voiceClip = nullptr;
    show();
    runTo(kOpening);
    EXPECT_EQ(voice->clip, lines[0].voiceClip);
    EXPECT_TRUE(voice->isPlaying());
    runUntilContinue();
    // Silenced by hand, so that a playing source after the click could only come from the narrated
    // line.
    voice->stop();
    clickContinue();
    EXPECT_FALSE(speakers[0]->activeSelf());
    EXPECT_FALSE(speakers[1]->activeSelf());     // it belongs to no line now
    EXPECT_EQ(voice->clip, lines[0].voiceClip);  // nothing new was put on the source
    EXPECT_FALSE(voice->isPlaying());
    runUntilContinue();
    EXPECT_EQ(label->text, "Narrated.");
    clickContinue();
    EXPECT_TRUE(speakers[2]->activeSelf());
    // The line after the narrated one gets its voice again, so a gap does not silence the rest.
    EXPECT_EQ(voice->clip, lines[2].voiceClip);
    runUntilContinue();
    EXPECT_EQ(label->text, "Spoken again.");
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(CutsceneDialogueTest, WideCharactersAreTypedWhole) {
    const std::string text = "Caf\xC3\xA9 \xE2\x98\x85";  // "Café ★": 6 characters, 9 bytes
    ASSERT_EQ(CutsceneDialogue::CharacterCount(text), 6);
    build({{}, {text}});
    show();
    runTo(kOpening);
    std::vector<std::string> seen;
    // A character stays for about three frames, 0.05 s at 60 a second, so only changes are
    // recorded. isTyping is still set during the wait after the last character, so the whole text
    // is caught too. A step that cut a character between its bytes would add an entry that the
    // expected list lacks.
    while (cutscene->isTyping) {
        if (seen.empty() || seen.back() != label->text) seen.push_back(label->text);
        rt.step();
    }
    const std::vector<std::string> expected = {"C", "Ca", "Caf", "Caf\xC3\xA9", "Caf\xC3\xA9 ", text};
    EXPECT_EQ(seen, expected);
}

struct SkipCase {
    const char* name;
    engine::Key key;
    double at;  // seconds after the first frame
};

// Joins the fixture with a parameter, so the same key test runs at different stages of the
// cutscene.
class CutsceneSkipTest : public CutsceneDialogueTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(CutsceneSkipTest, EscapeOrBackEndsTheCutscene) {
    build({{"Intro."}, {"One.", "Two."}});
    show();
    runTo(GetParam().at);
    pressKey(GetParam().key);
    EXPECT_TRUE(ended());
    EXPECT_EQ(log.count(CutsceneDialogue::kEndedLine), 1);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

// The times fall in the first part, the second part, the first line and the wait for continue.
// "One." takes 4 x 0.05 s plus 1 s, so its button shows at 58.2 s and the press at 60 s finds it
// waiting. The names become part of the test names and have to be unique, made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, CutsceneSkipTest,
                         ::testing::Values(SkipCase{"EscapeInTheOpening", engine::Key::Escape, 5},
                                           SkipCase{"BackInTheOpening", engine::Key::Back, 40},
                                           SkipCase{"EscapeWhileTyping", engine::Key::Escape, kOpening + 0.2},
                                           SkipCase{"BackWaitingForContinue", engine::Key::Back, kOpening + 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CutsceneDialogueTest, ShowingHidesTheOffListAndHidingShowsTheOnList) {
    build({{}, {"Only line."}});
    auto& off = rt.createObject("MenuDrones");
    auto& on = rt.createObject("MenuTitle");
    on.setActive(false);
    // Filled in before show(), because showing the cutscene is what hides the off list.
    cutscene->TO_BE_TURNED_OFF = {&off};
    cutscene->TO_BE_TURNED_ON = {&on};
    show();
    EXPECT_FALSE(off.activeSelf());
    EXPECT_FALSE(on.activeSelf());
    runTo(kOpening);
    runUntilContinue();
    clickContinue();
    EXPECT_TRUE(ended());
    EXPECT_TRUE(on.activeSelf());
    // The end switches on the on list but does not bring the off list back.
    EXPECT_FALSE(off.activeSelf());
}

TEST_F(CutsceneDialogueTest, AScenePulledDownAroundTheCutsceneSwitchesNothingOn) {
    build({{}, {"Only line."}});
    auto& on = rt.createObject("MenuTitle");
    on.setActive(false);
    cutscene->TO_BE_TURNED_ON = {&on};
    show();
    // The cutscene is destroyed while shown, which must not count as its end. The title is not a
    // child of the root, so it outlives it and can still be asked.
    rt.destroy(root);
    rt.step();
    EXPECT_FALSE(on.activeSelf());
}

TEST_F(CutsceneDialogueTest, ItsEndAlsoEndsItInTheMenu) {
    build({{}, {"Only line."}});
    // A first start: the menu shows the cutscene and hides its canvas.
    rt.prefs().setInt(nebula::keys::kFirstTime.name, 0);
    auto& canvas = rt.createObject("MainCanvas");
    auto& group = canvas.addComponent<engine::CanvasGroup>();
    auto& menuObject = rt.createObject("MainMenu");
    // The component and its two references are set inside one build, so the menu does not wake
    // before it knows its cutscene and canvas.
    rt.beginBuild();
    auto& menu = menuObject.addComponent<nebula::MainMenuManager>();
    menu.Cutscene = root;
    menu.MainCanvas = &canvas;
    rt.endBuild();
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(group.alpha, 0.0f);
    // The menu did the showing, so the first frame and t0 are done here by hand instead of by
    // show().
    rt.step();
    t0 = rt.time().time;
    ASSERT_EQ(nebula::MainMenuManager::instance.get(), &menu);

    runTo(kOpening);
    runUntilContinue();
    clickContinue();
    EXPECT_TRUE(ended());
    EXPECT_EQ(group.alpha, 1.0f);  // at once, not at the menu's fallback
    // The menu's own time limit had not been reached, so it was the end of the cutscene that
    // brought the canvas back.
    EXPECT_LT(rt.time().time - t0, nebula::MainMenuManager::kCutsceneFallbackSeconds);
    rt.destroy(&menuObject);
    rt.step();
}

TEST_F(CutsceneDialogueTest, AnOpeningWithFewerShotsIsNamedAndStillLeadsToTheDialogue) {
    Story story{{}, {"Line."}};
    // Shots 0 to 5 exist and 6 to 8 do not. The opening still runs its full 57 s before the
    // dialogue.
    story.shots = 6;
    build(story);
    show();
    EXPECT_TRUE(log.contains("The cutscene's opening has 6 shots; it needs 9."));
    EXPECT_EQ(log.errorCount(), 1);
    runTo(kOpening);
    runUntilContinue();
    EXPECT_EQ(label->text, "Line.");
}

TEST_F(CutsceneDialogueTest, WithoutAnOpeningNothingStarts) {
    // Scene data that put nothing under the cutscene at all.
    build({{"Intro."}, {"Line."}});
    // The index loop counts on destroy() leaving the child list as it is until the step below.
    // Afterwards the fixture's label, intro, opening and continueObject point at destroyed
    // objects, so this test must stay away from continueShown() and runUntilContinue(); ended()
    // reads the root alone.
    for (int i = 0; i < root->childCount(); ++i) rt.destroy(root->child(i));
    rt.step();
    cutscene->dialogueEditor.clear();
    cutscene->StartingdialogueEditor = nullptr;
    cutscene->ContinueBtn = nullptr;
    show();
    EXPECT_TRUE(log.contains("The cutscene has no opening shots."));
    EXPECT_EQ(log.errorCount(), 1);
    runTo(kOpening + 5);
    EXPECT_FALSE(cutscene->ActionCompleted);
    // Still the one error from the start: the missing opening is not reported again in the 62 s
    // since.
    EXPECT_EQ(log.errorCount(), 1);
    pressKey(engine::Key::Escape);  // still leaves
    EXPECT_TRUE(ended());
}

TEST_F(CutsceneDialogueTest, AHiddenOpeningStartsNothing) {
    build({{"Intro."}, {"Line."}});
    opening->setActive(false);
    show();
    runTo(kOpening + 5);
    EXPECT_TRUE(intro->text.empty());
    EXPECT_TRUE(label->text.empty());
    // A hidden opening is a valid scene, unlike a missing one, so nothing is logged.
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(CutsceneDialogueTest, AMissingLabelIsNamedAndContinueStillShows) {
    Story story{{}, {"Line one.", "Line two."}};
    story.label = false;
    build(story);
    show();
    runTo(kOpening);
    EXPECT_TRUE(log.contains("The cutscene has no label for dialogue line 0."));
    // A line without a label keeps its timing, so the button still comes and both lines can be
    // clicked through.
    runUntilContinue();
    clickContinue();
    runUntilContinue();
    clickContinue();
    EXPECT_TRUE(ended());
}

TEST_F(CutsceneDialogueTest, AMissingContinueButtonOrIntroLabelIsNamed) {
    Story story{{"Intro."}, {"Line."}};
    story.continueButton = false;
    build(story);
    cutscene->StartingdialogueEditor = nullptr;
    show();
    EXPECT_TRUE(log.contains("The cutscene's intro label is not assigned."));
    // "Line." needs 5 x 0.05 s plus 1 s, so 1.25 s. The wait is by time because no button will
    // ever show for runUntilContinue() to find.
    runTo(kOpening + CutsceneDialogue::DialogueLineSeconds("Line."));
    EXPECT_TRUE(log.contains("The cutscene's continue button is not assigned."));
    EXPECT_FALSE(cutscene->isTyping);
    pressKey(engine::Key::Space);  // the key still ends it
    EXPECT_TRUE(ended());
}

TEST_F(CutsceneDialogueTest, AVoiceWithoutASourceIsNamedAndTheLineStillTypes) {
    build({{}, {"Line."}});
    // The line keeps its clip, so the cutscene has a voice to play and nowhere to play it.
    cutscene->voiceSource = nullptr;
    show();
    runTo(kOpening);
    EXPECT_TRUE(log.contains("The cutscene's voice source is not assigned."));
    runUntilContinue();
    EXPECT_EQ(label->text, "Line.");
}

}  // namespace
