// The text field: a tap focuses it and asks for the keyboard; typed text keeps only whole,
// valid characters up to the limit; Backspace takes one character, Return submits.
#include "platform/ui/TextField.h"

#include <string>
#include <variant>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "tests/ui/UiFixture.h"

using namespace engine;
using namespace uitest;

namespace {

// Keeps one field, limited to five characters, and records what it reports. Tests focus it with a
// tap inside its rectangle and then type through the input script. text() is the value itself,
// while textComponent holds what is shown, including the caret.
class TextFieldTest : public UiTest {
protected:
    // A field from (100, 100) to (400, 150) with its label and placeholder.
    TextField& makeField(const std::string& name, Vec2 at, int limit) {
        rt.beginBuild();
        auto& r = box(nullptr, name, at, {300, 50});
        r.object().addComponent<Image>();
        auto& label = rt.createObject("Text", &r.object());
        label.addComponent<RectTransform>().stretch();
        auto& shown = label.addComponent<Text>();
        auto& hint = rt.createObject("Placeholder", &r.object());
        hint.addComponent<RectTransform>().stretch();
        auto& f = r.object().addComponent<TextField>();
        f.characterLimit = limit;
        f.placeholder = "Your name";
        f.textComponent = &shown;
        f.placeholderComponent = &hint.addComponent<Text>();
        // Fields made here share the two lists, so in a test with a second field the events of
        // both end up together.
        f.onValueChanged.addListener([this](std::string t) { changes.push_back(std::move(t)); });
        f.onSubmit.addListener([this](std::string t) { submitted.push_back(std::move(t)); });
        rt.endBuild();
        return f;
    }

    // One frame of keyboard events, in order: text or a key.
    using Stroke = std::variant<std::string, Key>;
    // The strokes are all queued for the current frame before that one frame runs. This lets a
    // test put text before and after a key within a single frame, where their order matters.
    void typeInOneFrame(const std::vector<Stroke>& strokes) {
        for (const Stroke& s : strokes) {
            if (const auto* text = std::get_if<std::string>(&s)) script.text(script.frame(), *text);
            else script.key(script.frame(), std::get<Key>(s));
        }
        script.run(rt, 1);
    }

    // Both lists must stand before field, whose initializer calls makeField() and hooks listeners
    // up to them.
    std::vector<std::string> changes;
    std::vector<std::string> submitted;
    TextField& field = makeField("Name", {100, 100}, 5);
};

TEST_F(TextFieldTest, ATapFocusesItAndAsksForTheKeyboard) {
    // One frame without any touch, to see how an unfocused, empty field looks.
    script.run(rt, 1);
    EXPECT_FALSE(field.focused());
    EXPECT_FALSE(input.textInputActive());
    EXPECT_EQ(field.textComponent->text, "");
    EXPECT_TRUE(field.placeholderComponent->enabled());
    EXPECT_EQ(field.placeholderComponent->text, "Your name");

    tap({250, 125});
    EXPECT_TRUE(field.focused());
    EXPECT_TRUE(input.textInputActive());
    EXPECT_FALSE(field.placeholderComponent->enabled()) << "a focused field shows its caret instead";
    // The caret is part of the shown string, so an empty field with focus shows it alone.
    EXPECT_EQ(field.textComponent->text, "|");

    typeInOneFrame({std::string("Ada")});
    EXPECT_EQ(field.text(), "Ada");
    EXPECT_EQ(field.textComponent->text, "Ada|");
    EXPECT_EQ(changes, (std::vector<std::string>{"Ada"}));
}

TEST_F(TextFieldTest, TheCaretBlinksInRealTime) {
    tap({250, 125});
    typeInOneFrame({std::string("Bo")});
    EXPECT_EQ(field.textComponent->text, "Bo|");
    rt.setTimeScale(0);  // a paused game still blinks
    // At 60 frames a second the caret is hidden by now. The 32 frames below bring the total to 65,
    // about 1.08 s, when it is back. Both checks stay clear of the moments it switches.
    script.run(rt, 33);  // 0.55 s
    EXPECT_EQ(field.textComponent->text, "Bo");
    script.run(rt, 32);
    EXPECT_EQ(field.textComponent->text, "Bo|");
}

TEST_F(TextFieldTest, TypingWithoutFocusDoesNothing) {
    // Return is included because without focus it must not submit either.
    typeInOneFrame({std::string("Ada"), Key::Enter});
    EXPECT_EQ(field.text(), "");
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(submitted.empty());
}

// Text typed into an empty field and what should be left of it. Each inner list is one frame's
// strokes, in order. A limit of 0 means no limit, as "plain" shows by keeping all 12 characters.
struct TypingCase {
    const char* name;
    int limit;
    std::vector<std::vector<std::variant<std::string, Key>>> frames;
    std::string expect;
};

class Typing : public TextFieldTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, KeepsWholeValidCharactersUpToTheLimit) {
    // Replaces the fixture's limit of 5 while the field is still empty.
    field.characterLimit = GetParam().limit;
    tap({250, 125});
    for (const auto& frame : GetParam().frames) typeInOneFrame(frame);
    EXPECT_EQ(field.text(), GetParam().expect);
    // Counts the bytes that do not continue a UTF-8 character, those whose top bits are not 10.
    // "abcd" and a two-byte character are six bytes but count as 5.
    EXPECT_EQ(field.characterCount(), [&] {
        int n = 0;
        for (unsigned char c : GetParam().expect) n += (c & 0xC0) != 0x80;
        return n;
    }());
    // Every change was reported, with the text as it then stood.
    if (!changes.empty()) {
        EXPECT_EQ(changes.back(), GetParam().expect);
    }
}

using S = std::string;

// Limits count characters, not bytes, so a multi-byte one is kept whole or dropped whole. A
// sequence cut off at the end of one frame's text is dropped and not joined to the next. In the
// last case Backspace leaves "ab", the two-byte character takes the third place and the z no
// longer fits. Some literals are split in two because a hex escape would otherwise swallow a
// following letter such as e or b.
INSTANTIATE_TEST_SUITE_P(
    Table, Typing,
    ::testing::Values(
        TypingCase{"plain", 0, {{S("Ada Lovelace")}}, "Ada Lovelace"},
        TypingCase{"acrossFrames", 0, {{S("Ad")}, {S("a")}}, "Ada"},
        TypingCase{"limitCutsTheRest", 5, {{S("abcdefgh")}}, "abcde"},
        TypingCase{"limitHoldsAcrossFrames", 5, {{S("abc")}, {S("def")}}, "abcde"},
        TypingCase{"controlCharactersDropped", 0, {{S("a\tb\nc\rd\x01" "e\x7f" "f\x1b" "g")}}, "abcdefg"},
        TypingCase{"c1ControlDropped", 0, {{S("a\xC2\x85" "b\xC2\x9F" "c")}}, "abc"},
        TypingCase{"multiByteFillsTheLimit", 5, {{S("abcd\xC3\xA9")}}, "abcd\xC3\xA9"},
        TypingCase{"multiByteAfterTheLimitDropped", 5, {{S("abcd\xC3\xA9\xC3\xA9")}}, "abcd\xC3\xA9"},
        TypingCase{"threeBytesAtTheLimit", 5, {{S("abcd"), S("\xE6\x97\xA5\xE6\x9C\xAC")}}, "abcd\xE6\x97\xA5"},
        TypingCase{"emojiIsOneCharacter", 2, {{S("\xF0\x9F\x98\x80\xF0\x9F\x9A\x80\xF0\x9F\x8C\x9F")}},
                   "\xF0\x9F\x98\x80\xF0\x9F\x9A\x80"},
        TypingCase{"strayBytesDropped", 0, {{S("a\xFF" "b\x80" "c\xC3")}}, "abc"},
        TypingCase{"overlongDropped", 0, {{S("a\xC0\xAF" "b\xE0\x80\xAF" "c")}}, "abc"},
        TypingCase{"surrogateDropped", 0, {{S("a\xED\xA0\x80" "b")}}, "ab"},
        TypingCase{"pastTheLastCodePointDropped", 0, {{S("a\xF4\x90\x80\x80" "b")}}, "ab"},
        TypingCase{"cutSequenceDropped", 0, {{S("\xE6\x97")}, {S("x")}}, "x"},
        TypingCase{"backspaceTakesAWholeCharacter", 0, {{S("a\xC3\xA9\xF0\x9F\x98\x80")}, {Key::Backspace}, {Key::Backspace}},
                   "a"},
        TypingCase{"backspaceThenTypeInOneFrame", 0, {{S("abc"), Key::Backspace, S("d")}}, "abd"},
        TypingCase{"backspaceOnEmptyIsHarmless", 3, {{Key::Backspace, S("xy")}}, "xy"},
        TypingCase{"backspaceMakesRoomUnderTheLimit", 3, {{S("abc")}, {Key::Backspace, S("\xC3\xA9z")}},
                   "ab\xC3\xA9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextFieldTest, ReturnSubmitsAndPutsTheKeyboardAway) {
    tap({250, 125});
    typeInOneFrame({std::string("Ada"), Key::Enter, std::string("xyz")});
    EXPECT_EQ(submitted, (std::vector<std::string>{"Ada"}));
    // Return takes the focus away in the middle of the frame, so the rest of that frame's text
    // finds no focused field.
    EXPECT_EQ(field.text(), "Ada") << "text after Return is not the field's";
    EXPECT_FALSE(field.focused());
    EXPECT_FALSE(input.textInputActive());
    // The caret goes with the focus.
    EXPECT_EQ(field.textComponent->text, "Ada");
}

TEST_F(TextFieldTest, ATouchElsewhereLetsGoAndAnotherFieldTakesOver) {
    // Covers y 300 to 350, clear of the first field, so each tap below hits one of the two.
    TextField& other = makeField("Other", {100, 300}, 0);
    tap({250, 125});
    ASSERT_TRUE(field.focused());
    tap({250, 325});
    EXPECT_FALSE(field.focused());
    EXPECT_TRUE(other.focused());
    // One field lets go and the other asks within the same tap. The keyboard has to stay up
    // whichever of them acts first.
    EXPECT_TRUE(input.textInputActive());
    typeInOneFrame({std::string("Zed")});
    EXPECT_EQ(other.text(), "Zed");
    EXPECT_EQ(field.text(), "");

    tap({20, 20});  // empty screen
    EXPECT_FALSE(other.focused());
    EXPECT_FALSE(input.textInputActive());
    EXPECT_EQ(field.placeholderComponent->text, "Your name");
    // The field is still empty, so losing focus brings its placeholder back.
    EXPECT_TRUE(field.placeholderComponent->enabled());
}

TEST_F(TextFieldTest, ALockedFieldTakesNoFocusAndHidingItLetsGo) {
    field.interactable = false;
    tap({250, 125});
    EXPECT_FALSE(field.focused());
    field.interactable = true;
    tap({250, 125});
    ASSERT_TRUE(field.focused());
    field.object().setActive(false);
    // No frame runs between hiding the field and this check, so hiding must itself drop the focus
    // and put the keyboard away.
    EXPECT_FALSE(field.focused());
    EXPECT_FALSE(input.textInputActive());

    field.object().setActive(true);
    // The field's own flag is still true here; a group above it is enough to lock it.
    canvasObject.addComponent<CanvasGroup>().interactable = false;
    tap({250, 125});
    EXPECT_FALSE(field.focused());
}

TEST_F(TextFieldTest, SetTextFollowsTheSameRules) {
    field.setText("a\nb\xFF" "cdefg");
    // The line break and the stray byte are dropped first, leaving "abcdefg", which the limit of 5
    // then cuts. Bytes that are dropped take up no room.
    EXPECT_EQ(field.text(), "abcde");
    EXPECT_EQ(changes, (std::vector<std::string>{"abcde"}));
    field.setText("abcde");
    EXPECT_EQ(changes.size(), 1u) << "no change, no event";
    field.setTextWithoutNotify("Zo\xC3\xAB");
    EXPECT_EQ(field.text(), "Zo\xC3\xAB");
    EXPECT_EQ(changes.size(), 1u);
    // The label is up to date at once, without a frame, and has no caret as the field has no
    // focus.
    EXPECT_EQ(field.textComponent->text, "Zo\xC3\xAB");
}

}  // namespace
