/*
 * Reports a finger as raw pixels or, with Normalize, as an offset from the pad's centre, and
 * refuses touches that lie over a UI element.
 */
#include "game/controls/GuiPad.h"

#include "engine/ui/UISystem.h"

void GuiPad::StartMe() {
    isActive = true;
    position = {};
    takeZone();
}

bool GuiPad::mayClaim(const sky::Touch& touch) const {
    return !sky::UISystem::isPointerOverElement(touch.fingerId);
}

void GuiPad::output(const sky::Touch& touch) {
    if (!Normalize) {
        position = touch.position;
        return;
    }
    // With a half width of 100, a finger 150 pixels right of centre gives 1.5, clamped to 1.
    float hx = touchZoneWDiv2 > 0 ? (touch.position.x - guiCenter.x) / touchZoneWDiv2 : 0;
    float hy = touchZoneHDiv2 > 0 ? (touch.position.y - guiCenter.y) / touchZoneHDiv2 : 0;
    position = {sky::Mathf::clamp(hx, -1, 1), sky::Mathf::clamp(hy, -1, 1)};
}
