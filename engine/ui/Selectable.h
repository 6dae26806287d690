#pragma once
// Base of the controls a finger presses (Button, Toggle, Slider): the interactable switch, the
// tints of its target graphic (normal, pressed, disabled) and the pressed state. A control under
// a CanvasGroup that is not interactable behaves as not interactable.
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"

namespace sky {

class Selectable : public UIElement {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic; // defaults to a Graphic on the same object
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Interactable itself and not locked by a CanvasGroup above it.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }
    /// The tint for the current state (applied to the target graphic each frame).
    Color currentTint() const;
    void applyTint();

    void awake() override;
    void lateUpdate() override { applyTint(); }
    void onDisable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    bool receivesPointer() const override { return true; }

private:
    bool pressed_ = false;
};

/// False when a CanvasGroup on `obj` or above it is not interactable.
bool groupsAllowInteraction(const GameObject& obj);
/// False when a CanvasGroup on `obj` or above it does not block raycasts.
bool groupsBlockRaycasts(const GameObject& obj);

} // namespace sky
