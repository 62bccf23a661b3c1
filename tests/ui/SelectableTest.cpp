// A selectable's tint follows the canvas groups above it, which it remembers between frames:
// each row changes the groups or the parents after the button's first frames and checks the
// tint one frame later.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/CanvasGroup.h"
#include "tests/ui/UiFixture.h"

namespace {

using engine::CanvasGroup;
using engine::Image;
using engine::SceneObject;

// canvas -> outer -> middle -> button, and a locked panel beside outer.
struct Tree {
    // Starts with no CanvasGroup of its own, so a case can add the first one here.
    SceneObject* outer = nullptr;
    SceneObject* middle = nullptr;
    SceneObject* locked = nullptr;
    // Already not interactable when the first frames run, so whatever a case moves under `locked`
    // is expected to turn disabled.
    CanvasGroup* lockedGroup = nullptr;
    CanvasGroup* middleGroup = nullptr;  // interactable, on middle
};

// One row: `change` edits the tree once the button has settled, and `interactableAfter` gives both
// the expected isInteractable() and which of the two colours the tint must have.
struct GroupCase {
    std::string name;
    // May step the runtime itself when the button has to see a state in between.
    std::function<void(engine::Runtime&, Tree&, engine::Button&)> change;
    bool interactableAfter;
};

class SelectableGroups : public uitest::UiTest, public ::testing::WithParamInterface<GroupCase> {};

// The first asserts fix the starting point, interactable with the normal colour, so a row
// expecting false proves a real change of tint.
TEST_P(SelectableGroups, TintFollowsTheChange) {
    Tree t;
    t.outer = &box(nullptr, "Outer", {0, 0}, {540, 960}).object();
    t.middle = &box(t.outer, "Middle", {0, 0}, {540, 960}).object();
    t.middleGroup = &t.middle->addComponent<CanvasGroup>();
    t.locked = &box(nullptr, "Locked", {0, 0}, {540, 960}).object();
    t.lockedGroup = &t.locked->addComponent<CanvasGroup>();
    t.lockedGroup->interactable = false;
    auto& b = button(t.middle, "Button", {10, 10}, {100, 100}, nullptr);
    auto* img = b.getComponent<Image>();
    // These frames let the button take in the groups above it; a change made earlier would not
    // test what it remembers.
    script.run(rt, 3);
    ASSERT_TRUE(b.isInteractable());
    ASSERT_EQ(img->tint(), b.normalColor);

    GetParam().change(rt, t, b);
    script.run(rt, 2);  // a destroyed group goes at the end of the first frame
    EXPECT_EQ(b.isInteractable(), GetParam().interactableAfter);
    EXPECT_EQ(img->tint(), GetParam().interactableAfter ? b.normalColor : b.disabledColor);
}

// Each row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectableGroups,
    ::testing::Values(
        GroupCase{"AGroupAddedAbove",
                  [](engine::Runtime&, Tree& t, engine::Button&) {
                      t.outer->addComponent<CanvasGroup>().interactable = false;
                  },
                  false},
        GroupCase{"AGroupAboveLocks",
                  [](engine::Runtime&, Tree& t, engine::Button&) { t.middleGroup->interactable = false; }, false},
        GroupCase{"ALockingGroupSwitchedOff",
                  [](engine::Runtime&, Tree& t, engine::Button&) {
                      // No frame runs between the two lines, so the button meets the group already
                      // switched off, and a disabled group must not lock.
                      t.middleGroup->interactable = false;
                      t.middleGroup->setEnabled(false);
                  },
                  true},
        GroupCase{"MovedOutOfALockingWrapperThatIsThenDestroyed",
                  [](engine::Runtime& rt, Tree& t, engine::Button& b) {
                      auto& wrapper = rt.createObject("Wrapper", t.middle);
                      wrapper.addComponent<engine::RectTransform>();
                      wrapper.addComponent<CanvasGroup>().interactable = false;
                      b.object().setParent(&wrapper, false);
                      // With this frame the wrapper's group is among those the button has seen;
                      // without it the destroyed group would never have been remembered.
                      rt.step(engine::Runtime::kDefaultFrame);
                      // The button leaves before the wrapper is destroyed, since the checks still
                      // use it afterwards.
                      b.object().setParent(t.middle, false);
                      rt.destroy(&wrapper);
                  },
                  true},
        GroupCase{"TheButtonMovedUnderALockedPanel",
                  [](engine::Runtime&, Tree& t, engine::Button& b) { b.object().setParent(t.locked, false); }, false},
        GroupCase{"AParentMovedUnderALockedPanel",
                  [](engine::Runtime&, Tree& t, engine::Button&) { t.middle->setParent(t.locked, false); }, false},
        GroupCase{"TheButtonMovedOutOfALockedPanel",
                  [](engine::Runtime& rt, Tree& t, engine::Button& b) {
                      b.object().setParent(t.locked, false);
                      // Lets the button see the lock first, so the move out has something to undo.
                      rt.step(engine::Runtime::kDefaultFrame);
                      // Under `outer` there is no group at all, unlike `middle`, so nothing but
                      // the absence of a lock makes it interactable again.
                      b.object().setParent(t.outer, false);
                  },
                  true}),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return info.param.name; });

}  // namespace
