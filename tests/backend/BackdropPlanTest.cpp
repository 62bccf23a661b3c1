// The software frame's plan: what later opaque layers hide and which fills fold into the backdrop.
#include "platform/backend/BackdropPlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::BackdropPlan;
using Role = BackdropPlan::Role;
using Action = BackdropPlan::Action;
using Command = BackdropPlan::Command;

// Rows are half-open: top is the first row and bottom is one past the last, so 0 to 500 and 500 to
// 960 meet with no gap. The colour matters for fills, where the folds hand it back.
Command cmd(Role role, int top, int bottom, std::uint32_t colour = 0) { return Command{role, top, bottom, colour}; }

struct PlanCase {
    // Becomes part of the gtest test name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    std::string name;
    std::vector<Command> commands;
    // One per command, at the same index.
    std::vector<Action> actions;
    std::vector<std::uint32_t> folded;  // colours in order
};

class BackdropPlanTable : public ::testing::TestWithParam<PlanCase> {};

TEST_P(BackdropPlanTable, ActionsAndFolds) {
    const PlanCase& c = GetParam();
    BackdropPlan plan;
    plan.plan(c.commands);
    // Compares the whole vector, so a missing or extra action fails as well as a wrong one.
    EXPECT_EQ(plan.actions(), c.actions);
    std::vector<std::uint32_t> colours;
    for (const auto& f : plan.folds()) colours.push_back(f.colour);
    EXPECT_EQ(colours, c.folded);
}

const Action D = Action::Draw, H = Action::Hidden, F = Action::Folded, B = Action::Backdrop;

// A backdrop is marked B only when some fill folds into it; otherwise it is drawn plainly as D. A
// fill folds only if nothing drawn since the backdrop shares its rows: after a layer on 100 to 700
// a fill from 720 still folds, but a layer ending at 730 shares rows 720 to 729 and keeps it out.
// A fill left unfolded blocks later ones the same way. Hidden layers block nothing, and a later
// backdrop hides what lies under it just as a cover does.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackdropPlanTable,
    ::testing::Values(
        PlanCase{"UnderALaterCover", {cmd(Role::Other, 10, 20), cmd(Role::Cover, 0, 960)}, {H, D}, {}},
        PlanCase{"PartlyOutsideTheCover", {cmd(Role::Other, 10, 120), cmd(Role::Cover, 0, 100)}, {D, D}, {}},
        PlanCase{"TwoCoversTogether",
                 {cmd(Role::Backdrop, 0, 960), cmd(Role::Other, 400, 600), cmd(Role::Cover, 0, 500),
                  cmd(Role::Cover, 500, 960)},
                 {H, H, D, D},
                 {}},
        PlanCase{"CoversWithAGapHideNothingAcrossIt",
                 {cmd(Role::Other, 95, 105), cmd(Role::Cover, 0, 100), cmd(Role::Cover, 101, 960)},
                 {D, D, D},
                 {}},
        PlanCase{"AFillIsNoCover", {cmd(Role::Other, 10, 20), cmd(Role::Fill, 0, 960, 7)}, {D, D}, {}},
        PlanCase{"FillsLaidOnTheBackdropFold",
                 {cmd(Role::Backdrop, 0, 500), cmd(Role::Backdrop, 500, 960), cmd(Role::Fill, 0, 960, 1),
                  cmd(Role::Fill, 0, 100, 2), cmd(Role::Other, 100, 700), cmd(Role::Fill, 720, 960, 3)},
                 {B, B, F, F, D, F},
                 {1, 2, 3}},
        PlanCase{"AFillOverSomethingDrawnSinceStays",
                 {cmd(Role::Backdrop, 0, 960), cmd(Role::Other, 700, 730), cmd(Role::Fill, 720, 960, 3)},
                 {D, D, D},
                 {}},
        PlanCase{"AFillPastTheBackdropsRowsStays",
                 {cmd(Role::Backdrop, 100, 960), cmd(Role::Fill, 0, 960, 1)},
                 {D, D},
                 {}},
        PlanCase{"AFillOverAnUnfoldedFillStays",
                 {cmd(Role::Backdrop, 0, 960), cmd(Role::Other, 0, 50), cmd(Role::Fill, 0, 100, 1),
                  cmd(Role::Fill, 80, 200, 2)},
                 {D, D, D, D},
                 {}},
        PlanCase{"OnlyTheFirstRunOfBackdropsTakesFolds",
                 {cmd(Role::Backdrop, 0, 100), cmd(Role::Other, 300, 310), cmd(Role::Backdrop, 400, 960),
                  cmd(Role::Fill, 0, 100, 1), cmd(Role::Fill, 400, 500, 2)},
                 {B, D, D, F, D},
                 {1}},
        PlanCase{"NothingCommandsAreLookedThrough",
                 {cmd(Role::Nothing, 0, 0), cmd(Role::Backdrop, 0, 960), cmd(Role::Nothing, 0, 0),
                  cmd(Role::Fill, 0, 960, 4)},
                 {D, B, D, F},
                 {4}},
        PlanCase{"HiddenBackdropsGiveWayToTheLastOnes",
                 {cmd(Role::Backdrop, 0, 960), cmd(Role::Other, 20, 40), cmd(Role::Backdrop, 0, 960),
                  cmd(Role::Fill, 0, 960, 5)},
                 {H, H, B, F},
                 {5}}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return info.param.name; });

TEST(RowSet, MergesTouchingSpansAndAnswersCoverAndTouch) {
    engine::RowSet rows;
    rows.add(10, 20);
    rows.add(30, 40);
    // Rows 20 to 29 are still missing between the two spans.
    EXPECT_FALSE(rows.covers(15, 35));
    EXPECT_TRUE(rows.touches(19, 31));
    // This is exactly the gap: row 20 is past the first span and row 30 starts the second, so
    // shared end points are no touch.
    EXPECT_FALSE(rows.touches(20, 30));
    rows.add(20, 30);  // bridges the gap
    EXPECT_TRUE(rows.covers(10, 40));
    // Added below and then above the merged span, so spans need not arrive in row order.
    rows.add(0, 5);
    rows.add(50, 60);
    EXPECT_TRUE(rows.covers(0, 5));
    // Rows 5 to 9 belong to no span.
    EXPECT_FALSE(rows.covers(0, 10));
    EXPECT_TRUE(rows.covers(50, 60));
    // Row 7 itself lies in a gap, yet an empty range counts as covered.
    EXPECT_TRUE(rows.covers(7, 7));  // no rows at all
}

}  // namespace
