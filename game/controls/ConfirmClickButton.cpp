/*
 * Keeps the confirmation box and isClicking in step: OnClick raises both, and while they are up
 * update waits for a new press and lowers both through Reset if it landed elsewhere.
 */
#include "game/controls/ConfirmClickButton.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"

void ConfirmClickButton::OnClick() {
    isClicking = true;
    if (auto* b = goBox.get()) b->setActive(true);
}

void ConfirmClickButton::update() {
    if (!isClicking) return;
    bool pressBegan = sky::Input::getMouseButtonDown(0);
    for (const sky::Touch& t : sky::Input::touches()) pressBegan = pressBegan || t.phase == sky::TouchPhase::Began;
    if (!pressBegan) return;
    // The UI has already moved the selection to whatever this press landed on.
    sky::GameObject* sel = sky::UISystem::currentSelectedGameObject();
    // With nothing selected sel is null, so the press counts as outside.
    bool ours = sel && (sel == &gameObject() || sel == btYes.get() || sel == btNo.get());
    if (!ours) Reset();
}

void ConfirmClickButton::Reset() {
    isClicking = false;
    if (auto* b = goBox.get()) b->setActive(false);
}
