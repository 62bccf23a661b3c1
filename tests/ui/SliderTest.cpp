/*
 * Checks a slider over -80 to 0 from three sides: values set by code, the fill and knob that show
 * them, and touches along its rectangle. The fixture wires up the slider and records its change
 * events in a list, which the tests compare with the calls or drags they made. The rectangle spans
 * x 100 to 300, so a touch at x stands for the fraction (x - 100) / 200 of the range.
 */
#include "platform/ui/Slider.h"

#include "tests/ui/UiFixture.h"

using namespace engine;
using namespace uitest;

namespace {

class SliderTest : public UiTest {
protected:
    // Declared before the slider, whose initializer adds a listener that appends here; members are
    // constructed in this order.
    std::vector<float> changes;
    RectTransform& area = box(nullptr, "Volume", {100, 100}, {200, 20});
    Slider& slider = [this]() -> Slider& {
        rt.beginBuild();
        area.object().addComponent<Image>();
        auto& fill = rt.createObject("Fill", &area.object()).addComponent<RectTransform>();
        fill.stretch();
        fill.object().addComponent<Image>();
        auto& knob = rt.createObject("Handle", &area.object()).addComponent<RectTransform>();
        knob.sizeDelta = {20, 0};
        knob.object().addComponent<Image>();
        auto& s = area.object().addComponent<Slider>();
        s.minValue = -80;
        s.maxValue = 0;
        s.fillRect = &fill;
        s.handleRect = &knob;
        s.onValueChanged.addListener([this](float v) { changes.push_back(v); });
        rt.endBuild();
        return s;
    }();
};

TEST_F(SliderTest, ValueChangedFiresWithTheNewValueOnlyOnChange) {
    slider.setValue(-20);
    slider.setValue(-20);
    slider.setValue(50);  // clamped to the top
    slider.setValue(-200);
    // The repeated -20 adds nothing, 50 arrives as 0 and -200 as -80: listeners get the clamped
    // value, not the one asked for.
    EXPECT_EQ(changes, (std::vector<float>{-20, 0, -80}));
    slider.setValueWithoutNotify(-40);
    EXPECT_FLOAT_EQ(slider.value(), -40);
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(SliderTest, FillAndKnobFollowTheValue) {
    slider.setValue(-20);  // three quarters
    // (-20 + 80) / 80 = 0.75.
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.75f);
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 0.75f);
    EXPECT_FLOAT_EQ(slider.handleRect->anchorMin.x, 0.75f);
    // Three quarters of 200 is 150, which puts the knob's centre at 100 + 150 = 250.
    EXPECT_NEAR(slider.fillRect->screenRect().width, 150, 1e-3);
    EXPECT_NEAR(slider.handleRect->screenRect().center().x, 250, 1e-3);
}

TEST_F(SliderTest, DraggingSetsTheValueAlongTheRectangle) {
    long long end = 0;
    script.drag(script.frame(), 0, {150, 110}, {250, 110}, 4, &end);
    script.run(rt, end - script.frame() + 2);
    ASSERT_FALSE(changes.empty());
    // x 150 is a quarter of the way: -80 + 20 = -60. The drag ends at x 250, three quarters along,
    // hence -20.
    EXPECT_FLOAT_EQ(changes.front(), -60);  // the press itself at a quarter
    EXPECT_FLOAT_EQ(changes.back(), -20);
    EXPECT_FLOAT_EQ(slider.value(), -20);
    // Past the end it stays at the end.
    script.drag(script.frame(), 0, {250, 110}, {500, 110}, 2, &end);
    script.run(rt, end - script.frame() + 2);
    EXPECT_FLOAT_EQ(slider.value(), 0);
}

TEST_F(SliderTest, WholeNumbersAndNonInteractable) {
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    slider.setValue(3.4f);
    EXPECT_FLOAT_EQ(slider.value(), 3);
    slider.interactable = false;
    tap({290, 110});
    // The tap would have given another value, as the same tap does once the slider is interactable
    // again.
    EXPECT_FLOAT_EQ(slider.value(), 3);
    slider.interactable = true;
    tap({290, 110});
    // (290 - 100) / 200 of 10 is 9.5, which rounds to 10.
    EXPECT_FLOAT_EQ(slider.value(), 10);
}

}  // namespace
