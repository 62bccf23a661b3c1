// Keys on the UI: the arrows walk the focus among the topmost screen's elements, Enter presses
// the focused one, Escape and Back press the topmost back button, a shortcut key presses its
// button while a finger could; the ring shows once a key is used and a touch hides it.
#include "platform/ui/UiNavigator.h"

#include <string>
#include <vector>

#include "platform/ui/BackAction.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "tests/ui/UiFixture.h"

using namespace engine;
using namespace uitest;

namespace {

class UiNavigatorTest : public UiTest {
protected:
    UiNavigator& nav = UiNavigator::ensure(rt);

    // One frame with these keys pressed.
    void press(Key key) {
        script.key(script.frame(), key);
        script.run(rt, 1);
    }
    void press(std::initializer_list<Key> keys) {
        for (Key k : keys) press(k);
    }
    // The keys in use, the ring up, and the focus on `s`.
    void focusWithKeys(Selectable& s) {
        if (!nav.ringShown()) press(Key::Up);
        nav.setFocus(&s);
        script.run(rt, 1);
    }
    std::string focusName() const { return nav.focused() ? nav.focused()->object().name : "none"; }
    SceneObject* ring() { return rt.find("FocusRing"); }
    bool ringDrawn() {
        SceneObject* r = ring();
        return r && r->activeInHierarchy();
    }

    // A full-screen shade that takes every touch, with one button on it: an open panel.
    SceneObject& modal(const std::string& name, int* closeClicks) {
        auto& shade = box(nullptr, name, {0, 0}, {540, 960});
        shade.object().addComponent<Image>();
        button(&shade.object(), name + "Close", {200, 400}, {140, 60}, closeClicks);
        return shade.object();
    }

    std::vector<int> clicks = std::vector<int>(8, 0);
};

// Five buttons in three rows, as a menu screen lays them out (screen points, y up):
//   A B C
//   D E
//    F      (F is wide, near the screen's centre)
class GridTest : public UiNavigatorTest {
protected:
    Button& a = button(nullptr, "A", {60, 800}, {100, 60}, &clicks[0]);
    Button& b = button(nullptr, "B", {240, 800}, {100, 60}, &clicks[1]);
    Button& c = button(nullptr, "C", {420, 800}, {100, 60}, &clicks[2]);
    Button& d = button(nullptr, "D", {60, 600}, {100, 60}, &clicks[3]);
    Button& e = button(nullptr, "E", {240, 600}, {100, 60}, &clicks[4]);
    Button& f = button(nullptr, "F", {150, 400}, {300, 60}, &clicks[5]);

    Button& byName(const std::string& n) {
        Button* all[] = {&a, &b, &c, &d, &e, &f};
        for (Button* x : all)
            if (x->object().name == n) return *x;
        return a;
    }
};

TEST_F(GridTest, ArrowsGoToTheNearestElementThatWayAndStopAtTheEdges) {
    struct Case {
        const char* from;
        Key key;
        const char* to;
    };
    // At an edge the focus stays (C right, A left and up, F down); C down takes the nearer of
    // the row below; F right finds C too far up to count as right.
    const Case cases[] = {
        {"A", Key::Right, "B"}, {"B", Key::Right, "C"}, {"C", Key::Right, "C"}, {"A", Key::Left, "A"},
        {"A", Key::Up, "A"},    {"A", Key::Down, "D"},  {"D", Key::Right, "E"}, {"D", Key::Down, "F"},
        {"E", Key::Down, "F"},  {"C", Key::Down, "E"},  {"B", Key::Down, "E"},  {"E", Key::Up, "B"},
        {"F", Key::Up, "E"},    {"F", Key::Left, "D"},  {"F", Key::Right, "F"}, {"F", Key::Down, "F"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.from) + " " + keyName(k.key));
        focusWithKeys(byName(k.from));
        press(k.key);
        EXPECT_EQ(focusName(), k.to);
    }
    EXPECT_EQ(clicks, std::vector<int>(8, 0));  // walking presses nothing
}

TEST_F(GridTest, TheFirstKeyOnlyShowsTheRingOnTheElementNearestTheCentre) {
    script.run(rt, 2);
    EXPECT_FALSE(nav.ringShown());
    EXPECT_EQ(ring(), nullptr);  // nothing is made until a key is used

    press(Key::Down);
    EXPECT_TRUE(nav.ringShown());
    EXPECT_EQ(focusName(), "F");
    EXPECT_TRUE(ringDrawn());
    const Rect fRect = f.getComponent<RectTransform>()->screenRect();
    const Rect r = nav.ringRect();
    EXPECT_FLOAT_EQ(r.x, fRect.x - nav.ringGap);
    EXPECT_FLOAT_EQ(r.y, fRect.y - nav.ringGap);
    EXPECT_FLOAT_EQ(r.width, fRect.width + 2 * nav.ringGap);
    EXPECT_FLOAT_EQ(r.height, fRect.height + 2 * nav.ringGap);

    press(Key::Up);
    EXPECT_EQ(focusName(), "E");
    EXPECT_GT(nav.ringRect().y, fRect.yMax());  // the ring went with it
}

TEST_F(GridTest, ATouchHidesTheRingAndTheNextKeyShowsItWhereItWas) {
    press({Key::Down, Key::Up});
    ASSERT_EQ(focusName(), "E");
    tap({10, 10});  // on nothing
    EXPECT_FALSE(nav.ringShown());
    EXPECT_FALSE(ringDrawn());
    EXPECT_EQ(clicks, std::vector<int>(8, 0));

    press(Key::Right);  // shows, does not move
    EXPECT_TRUE(nav.ringShown());
    EXPECT_EQ(focusName(), "E");
    press(Key::Up);
    EXPECT_EQ(focusName(), "B");
}

TEST_F(GridTest, EnterPressesTheFocusedButtonOnceTheRingShows) {
    press(Key::Enter);  // shows the ring on F
    EXPECT_EQ(clicks[5], 0);
    EXPECT_FALSE(input.keyDown(Key::Enter));  // taken by the UI
    press(Key::Enter);
    EXPECT_EQ(clicks[5], 1);
    press({Key::Up, Key::Enter, Key::Enter});
    EXPECT_EQ(clicks[4], 2);
    EXPECT_EQ(clicks[5], 1);

    // A button switched off is left out of the walk: up goes to the nearer of A and C.
    b.interactable = false;
    press({Key::Up});
    EXPECT_EQ(focusName(), "A");
}

TEST_F(GridTest, AnOpenPanelTakesTheFocusAndGivesItBackWhenItCloses) {
    press({Key::Down, Key::Up});
    ASSERT_EQ(focusName(), "E");
    int closes = 0;
    SceneObject& panel = modal("Panel", &closes);
    script.run(rt, 1);
    EXPECT_EQ(focusName(), "PanelClose");  // what is under the shade is out of reach
    EXPECT_TRUE(nav.ringShown());
    const std::vector<Selectable*> reachable = nav.reachable();
    ASSERT_EQ(reachable.size(), 1u);
    EXPECT_EQ(reachable[0]->object().name, "PanelClose");
    press({Key::Up, Key::Left, Key::Down});
    EXPECT_EQ(focusName(), "PanelClose");
    press(Key::Enter);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(clicks, std::vector<int>(8, 0));

    panel.setActive(false);
    script.run(rt, 1);
    EXPECT_EQ(focusName(), "E");
}

TEST_F(GridTest, EscapeAndBackPressTheTopmostBackButtonAndOtherwiseReachTheGame) {
    a.object().addComponent<BackAction>();
    press(Key::Escape);
    EXPECT_EQ(clicks[0], 1);
    EXPECT_FALSE(input.keyDown(Key::Escape));
    EXPECT_FALSE(nav.ringShown());  // going back shows no ring

    int closes = 0;
    SceneObject& panel = modal("Panel", &closes);
    panel.findChild("PanelClose")->addComponent<BackAction>();
    for (Key key : {Key::Escape, Key::Back}) press(key);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(clicks[0], 1);  // under the panel

    panel.setActive(false);
    a.object().getComponent<BackAction>()->setEnabled(false);
    a.object().setActive(false);
    press(Key::Back);
    EXPECT_TRUE(input.keyDown(Key::Back));  // no back button: the game hears it
}

TEST_F(GridTest, AShortcutPressesItsButtonOnlyWhileAFingerCould) {
    f.navigable = false;
    f.object().addComponent<KeyShortcut>().keys = {Key::Digit1};
    press(Key::Digit1);
    EXPECT_EQ(clicks[5], 1);
    EXPECT_FALSE(input.keyDown(Key::Digit1));
    press(Key::Digit2);
    EXPECT_EQ(clicks[5], 1);

    int closes = 0;
    SceneObject& panel = modal("Panel", &closes);
    press(Key::Digit1);
    EXPECT_EQ(clicks[5], 1);  // covered
    EXPECT_TRUE(input.keyDown(Key::Digit1));
    panel.setActive(false);
    f.object().setActive(false);
    press(Key::Digit1);
    EXPECT_EQ(clicks[5], 1);  // hidden
}

TEST_F(GridTest, ButtonsLeftOutOfTheWalkAreSkippedAndWithoutAnyTheArrowsReachTheGame) {
    e.navigable = false;
    focusWithKeys(d);
    press(Key::Right);
    EXPECT_EQ(focusName(), "B");  // past E, to the next that way
    EXPECT_FALSE(input.keyHeld(Key::Right));

    for (Button* x : {&a, &b, &c, &d, &f}) x->navigable = false;
    script.holdKey(script.frame(), Key::Up, 3);
    script.stick(script.frame(), {0, 1});
    script.run(rt, 2);
    EXPECT_TRUE(input.keyHeld(Key::Up));
    EXPECT_EQ(input.stick(), (Vec2{0, 1}));
    EXPECT_FALSE(nav.ringShown());
}

TEST_F(GridTest, AnArrowHeldForTheGameWaitsToBePressedAgainWhenAPanelOpens) {
    for (Button* x : {&a, &b, &c, &d, &e, &f}) x->navigable = false;
    script.holdKey(script.frame(), Key::Right);
    script.run(rt, 10);
    EXPECT_TRUE(input.keyHeld(Key::Right));  // the game's: nothing to focus

    for (Button* x : {&a, &b, &c, &d, &e, &f}) x->navigable = true;  // a panel of buttons opens
    script.run(rt, 60);
    EXPECT_FALSE(nav.ringShown());
    EXPECT_FALSE(input.keyHeld(Key::Right));  // taken, but walks nothing
    script.releaseKey(script.frame(), Key::Right);
    script.run(rt, 1);
    press(Key::Right);
    EXPECT_TRUE(nav.ringShown());
    EXPECT_EQ(focusName(), "F");
}

TEST_F(GridTest, AHeldArrowRepeatsAfterAPauseAndTheStickWalksToo) {
    // A column of ten buttons below the grid's left edge would be long; walk a row instead.
    for (Button* x : {&a, &b, &c, &d, &e, &f}) x->object().setActive(false);
    std::vector<Button*> row;
    for (int i = 0; i < 10; ++i)
        row.push_back(&button(nullptr, "R" + std::to_string(i), {float(i) * 52, 450}, {48, 48}, nullptr));
    focusWithKeys(*row[0]);
    ASSERT_EQ(focusName(), "R0");

    // Held for one second: a step at once, then one at 0.4 s and every 0.12 s after.
    script.holdKey(script.frame(), Key::Right, 60);
    script.run(rt, 60);
    EXPECT_EQ(focusName(), "R6");
    script.run(rt, 30);
    EXPECT_EQ(focusName(), "R6");  // let go

    script.stick(script.frame(), {-0.8f, 0.2f});
    script.run(rt, 1);
    EXPECT_EQ(focusName(), "R5");
    EXPECT_EQ(input.stick(), Vec2{});  // taken by the UI
    // Under the push: no arrow.
    script.stick(script.frame(), {-0.3f, 0});
    script.run(rt, 40);
    EXPECT_EQ(focusName(), "R5");
}

TEST_F(UiNavigatorTest, LeftAndRightMoveAFocusedSliderUpAndDownLeaveIt) {
    int clicksAbove = 0;
    button(nullptr, "Above", {200, 700}, {140, 60}, &clicksAbove);
    auto& r = box(nullptr, "Slider", {120, 500}, {300, 30});
    r.object().addComponent<Image>();
    auto& slider = r.object().addComponent<Slider>();
    slider.minValue = -40;
    slider.maxValue = 0;
    slider.setValueWithoutNotify(-20);
    std::vector<float> values;
    slider.onValueChanged.addListener([&values](float v) { values.push_back(v); });
    focusWithKeys(slider);
    press({Key::Right, Key::Right, Key::Left});
    EXPECT_EQ(values, (std::vector<float>{-16, -12, -16}));
    for (int i = 0; i < 6; ++i) press(Key::Right);
    EXPECT_FLOAT_EQ(slider.value(), 0);  // stops at its end
    EXPECT_EQ(focusName(), "Slider");
    press(Key::Up);
    EXPECT_EQ(focusName(), "Above");
}

TEST_F(UiNavigatorTest, AFocusedTextFieldKeepsEveryKey) {
    int clicksOther = 0;
    button(nullptr, "Other", {200, 300}, {140, 60}, &clicksOther);
    auto& r = box(nullptr, "Name", {120, 600}, {300, 50});
    r.object().addComponent<Image>();
    auto& label = rt.createObject("Text", &r.object());
    label.addComponent<RectTransform>().stretch();
    auto& field = r.object().addComponent<TextField>();
    field.textComponent = &label.addComponent<Text>();
    std::vector<std::string> submitted;
    field.onSubmit.addListener([&submitted](std::string t) { submitted.push_back(std::move(t)); });

    focusWithKeys(field);
    press(Key::Enter);  // what a tap does: the field takes the keyboard
    ASSERT_TRUE(field.focused());
    ASSERT_TRUE(input.textInputActive());
    EXPECT_TRUE(submitted.empty());  // the Enter that focused it is not the field's

    script.text(script.frame(), "Ada");
    script.key(script.frame(), Key::Down);
    script.key(script.frame(), Key::Escape);
    script.run(rt, 1);
    EXPECT_EQ(field.text(), "Ada");
    EXPECT_EQ(focusName(), "Name");
    EXPECT_TRUE(input.keyDown(Key::Down));  // nobody took them
    EXPECT_TRUE(input.keyDown(Key::Escape));
    press(Key::Enter);
    EXPECT_EQ(submitted, std::vector<std::string>{"Ada"});
    EXPECT_FALSE(field.focused());
    EXPECT_EQ(clicksOther, 0);
    press(Key::Down);  // the keys are the UI's again
    EXPECT_EQ(focusName(), "Other");
}

TEST_F(UiNavigatorTest, AnElementScrolledOutOfViewIsReachedAndScrolledIn) {
    // A view 300 high over content 900 high holding a column of buttons.
    auto& view = box(nullptr, "View", {120, 300}, {300, 300});
    view.object().addComponent<Image>();  // catches drags between the buttons
    view.object().addComponent<RectMask2D>();
    auto& content = rt.createObject("Content", &view.object());
    auto& contentRect = content.addComponent<RectTransform>();
    contentRect.anchorMin = contentRect.anchorMax = {0.5f, 1};
    contentRect.pivot = {0.5f, 1};
    contentRect.sizeDelta = {300, 900};
    std::vector<Button*> column;
    for (int i = 0; i < 8; ++i)
        column.push_back(
            &button(&content, "Item" + std::to_string(i), {100, 900 - 100 - float(i) * 110}, {100, 80}, nullptr));
    auto& scroll = view.object().addComponent<ScrollRect>();
    scroll.content = &contentRect;
    scroll.movementType = MovementType::Clamped;
    script.run(rt, 1);

    const Rect viewRect = view.screenRect();
    const auto shownWhole = [&viewRect](const Button& b) {
        const Rect r = b.getComponent<RectTransform>()->screenRect();
        return r.yMin() >= viewRect.yMin() - 0.01f && r.yMax() <= viewRect.yMax() + 0.01f;
    };
    ASSERT_FALSE(shownWhole(*column[5]));
    focusWithKeys(*column[0]);
    for (int i = 0; i < 5; ++i) press(Key::Down);
    EXPECT_EQ(focusName(), "Item5");
    EXPECT_TRUE(shownWhole(*column[5]));
    EXPECT_TRUE(nav.ringShown());
    press(Key::Enter);  // it is pressed like any other
    script.run(rt, 2);
    EXPECT_TRUE(shownWhole(*column[5]));  // and stays in view

    // Covered, the whole scroll view is out of reach.
    modal("Panel", nullptr);
    EXPECT_FALSE(nav.isReachable(*column[7]));
}

}  // namespace
