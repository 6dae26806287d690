#pragma once
// Button, Toggle: the two clickable controls. A click (press and release on the same control)
// runs `onClick` or flips the toggle, only while the control is interactable.
#include "engine/ui/Selectable.h"

namespace sky {

class Button : public Selectable {
public:
    UIEvent<> onClick;

    void onPointerClick(const PointerEvent& e) override;
    /// Runs the click as a finger would; false (nothing runs) when not interactable.
    bool press();
};

class Toggle : public Selectable {
public:
    UIEvent<bool> onValueChanged;
    /// Shown while on (the check mark); optional.
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    /// Sets the state; `onValueChanged` runs when it changes and `notify` is set.
    void setIsOn(bool on, bool notify = true);

    void awake() override;
    /// Keeps the check mark in step when scene data binds it after creation.
    void lateUpdate() override;
    void onPointerClick(const PointerEvent& e) override;
    bool press();

private:
    void showGraphic();
    bool isOn_ = false;
};

} // namespace sky
