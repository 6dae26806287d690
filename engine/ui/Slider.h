#pragma once
// A value between minValue and maxValue set by pressing or dragging along the slider's rectangle
// (left to right by default). It moves its fill (anchorMax) and handle (anchors) to match.
#include "engine/ui/Selectable.h"

namespace sky {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<UIRect> fillRect, handleRect;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    /// Clamps (and rounds with wholeNumbers); `onValueChanged` runs when the value changes.
    void setValue(float v, bool notify = true);
    float normalizedValue() const;
    void setNormalizedValue(float t, bool notify = true);
    /// Sets the value from a screen position inside the slider's rectangle.
    void setValueFromScreen(Vector2 screenPos);

    void awake() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    bool receivesDrag() const override { return true; }

private:
    void updateVisuals();
    float value_ = 0;
};

} // namespace sky
