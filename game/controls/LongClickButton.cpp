/*
 * Times a press and settles its outcome at release. Pointer down starts the count, update advances
 * it and shows it in the fill, and Reset returns everything to idle.
 */
#include "game/controls/LongClickButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

void LongClickButton::onPointerDown(const sky::PointerEvent&) {
    pointerDown = true;
    if (auto* f = fillGo.get()) f->setActive(true);
}

void LongClickButton::update() {
    if (!pointerDown) return;
    pointerDownTimer += sky::Time::deltaTime();
    if (auto* img = fillImage.get()) {
        // A hold time of zero or less shows a full fill at once instead of dividing by zero.
        img->fillAmount = sky::Mathf::clamp01(requiredHoldTime > 0 ? pointerDownTimer / requiredHoldTime : 1);
        if (pointerDownTimer >= requiredHoldTime) img->color = green;
    }
}

void LongClickButton::onPointerUp(const sky::PointerEvent&) {
    // Decided before Reset, which clears both values read here.
    bool held = pointerDown && pointerDownTimer >= requiredHoldTime;
    Reset();
    if (held) onLongClick.invoke();
}

void LongClickButton::Reset() {
    pointerDown = false;
    pointerDownTimer = 0;
    if (auto* img = fillImage.get()) {
        img->fillAmount = 0;
        img->color = red;
    }
    if (auto* f = fillGo.get()) f->setActive(false);
}
