#pragma once
// A value between minValue and maxValue set by dragging along the slider's rectangle; shows
// it by stretching a fill rectangle and moving a knob.
#include "platform/engine/Ref.h"
#include "platform/ui/Event.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;    // stretched from the start to the value
    Ref<RectTransform> handleRect;  // the knob, placed at the value
    Event<float> onValueChanged;    // the new value

    float value() const { return value_; }
    // Clamps (and rounds for whole numbers); fires onValueChanged when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float n);
    // Moves fill and knob to the present value.
    void updateVisuals();

    bool handlesDrag() const override { return true; }
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;

    void onEnable() override;
    void onFrame() override;

private:
    float clampValue(float v) const;
    void setFromPointer(Vec2 screenPoint);
    float value_ = 0;
};

}  // namespace engine
