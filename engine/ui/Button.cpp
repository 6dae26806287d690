/*
 * Turns clicks into events or state changes. Pointer clicks and direct calls both go through
 * press(), so the same active and interactable checks apply.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace sky {

void Button::onPointerClick(const PointerEvent& e) {
    UIElement::onPointerClick(e);
    press();
}

bool Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return false;
    onClick.invoke();
    return true;
}

void Toggle::awake() {
    Selectable::awake();
    showGraphic();
}

void Toggle::setIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    // The state and check mark change before listeners run, so a listener that reads isOn() sees
    // the new value.
    isOn_ = on;
    showGraphic();
    if (notify) onValueChanged.invoke(isOn_);
}

void Toggle::lateUpdate() {
    Selectable::lateUpdate();
    showGraphic();
}

void Toggle::showGraphic() {
    // Acts only on a mismatch, which keeps the per-frame call cheap.
    if (Graphic* g = graphic.get(); g && g->enabled() != isOn_) g->setEnabled(isOn_);
}

void Toggle::onPointerClick(const PointerEvent& e) {
    UIElement::onPointerClick(e);
    press();
}

bool Toggle::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return false;
    setIsOn(!isOn_);
    return true;
}

} // namespace sky
