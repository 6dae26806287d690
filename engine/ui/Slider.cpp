/*
 * Maps a screen position to a value and the value to the anchors of the fill and handle. Presses
 * and drags go through setValueFromScreen and setNormalizedValue to setValue, the one place that
 * stores the value, moves the visuals and notifies.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace sky {

void Slider::awake() {
    Selectable::awake();
    // Brings the stored value into the configured range without telling listeners.
    setValue(value_, false);
    updateVisuals();
}

void Slider::setValue(float v, bool notify) {
    // Sorted limits let minValue be the larger one, which clamp alone would not handle.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = Mathf::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // Compared after clamping and rounding, so a drag within one whole step does not notify. The
    // value is stored before the event runs, so listeners read the new one.
    bool changed = v != value_;
    value_ = v;
    updateVisuals();
    if (changed && notify) onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return Mathf::clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t, bool notify) {
    setValue(minValue + (maxValue - minValue) * Mathf::clamp01(t), notify);
}

void Slider::setValueFromScreen(Vector2 p) {
    UIFrame f;
    if (!computeFrame(gameObject(), f)) return;
    Rect r = f.screenRect();
    float t = 0;
    // Measures from the edge where the direction starts: right to left, x = 150 in a rectangle
    // from 100 to 300 gives (300 - 150) / 200 = 0.75. Positions outside give values beyond 0 to 1,
    // which setNormalizedValue clamps.
    switch (direction) {
    case SliderDirection::LeftToRight: t = r.width > 0 ? (p.x - r.x) / r.width : 0; break;
    case SliderDirection::RightToLeft: t = r.width > 0 ? (r.xMax() - p.x) / r.width : 0; break;
    case SliderDirection::BottomToTop: t = r.height > 0 ? (p.y - r.y) / r.height : 0; break;
    case SliderDirection::TopToBottom: t = r.height > 0 ? (r.yMax() - p.y) / r.height : 0; break;
    }
    setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    if (isInteractable()) setValueFromScreen(e.position);
}

void Slider::onDrag(const PointerEvent& e) {
    UIElement::onDrag(e);
    if (isInteractable()) setValueFromScreen(e.position);
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // Anchors run left to right and bottom to top, so reversed directions mirror t: at t = 0.25
    // the handle sits at 0.75 and the fill spans 0.75 to 1.
    float at = reversed ? 1 - t : t;
    if (UIRect* fill = fillRect.get()) {
        if (horizontal) {
            fill->anchorMin.x = reversed ? at : 0;
            fill->anchorMax.x = reversed ? 1 : at;
        } else {
            fill->anchorMin.y = reversed ? at : 0;
            fill->anchorMax.y = reversed ? 1 : at;
        }
    }
    if (UIRect* handle = handleRect.get()) {
        if (horizontal) handle->anchorMin.x = handle->anchorMax.x = at;
        else handle->anchorMin.y = handle->anchorMax.y = at;
    }
}

} // namespace sky
