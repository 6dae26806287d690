/*
 * Derives a control's tint from its pressed state, its own switch and the CanvasGroups above it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace sky {

bool groupsAllowInteraction(const GameObject& obj) {
    // The walk starts at the object itself and goes up to the root; one locked group is enough to
    // refuse.
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (auto* g = CanvasGroup::on(t->gameObject()); g && !g->interactable) return false;
    return true;
}

bool groupsBlockRaycasts(const GameObject& obj) {
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (auto* g = CanvasGroup::on(t->gameObject()); g && !g->blocksRaycasts) return false;
    return true;
}

bool Selectable::isInteractable() const { return interactable && groupsAllowInteraction(gameObject()); }

Color Selectable::currentTint() const {
    // Disabled wins over pressed, so a control locked during a press looks disabled at once.
    if (!isInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Selectable::applyTint() {
    if (Graphic* g = targetGraphic.get()) g->setTint(currentTint());
}

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = gameObject().getComponent<Graphic>();
    applyTint();
}

void Selectable::onDisable() {
    // Forgets a press in progress, so the control does not come back looking pressed.
    pressed_ = false;
    applyTint();
}

void Selectable::onPointerDown(const PointerEvent& e) {
    if (isInteractable()) pressed_ = true;
    // Tints now rather than waiting for lateUpdate.
    applyTint();
    UIElement::onPointerDown(e);
}

void Selectable::onPointerUp(const PointerEvent& e) {
    pressed_ = false;
    applyTint();
    UIElement::onPointerUp(e);
}

} // namespace sky
