/*
 * Splits the touch zone with three thresholds fixed in StartMe and turns the finger's place among
 * them straight into an output, with no ramp. isTexturePadNos remembers whether the nitro picture
 * is up, so the texture changes only when the finger crosses that area's border.
 */
#include "game/controls/GuiPadVertical.h"

#include "engine/ui/ScreenTexture.h"

void GuiPadVertical::StartMe() {
    isActive = true;
    position = targetPosition = {};
    takeZone();
    // For a zone at the origin, 220 wide and 240 high, the thresholds are y 88.8, x 107.8 and y
    // 144.
    PositionY0 = touchZone.y + 0.37f * touchZone.height;
    PositionNosX = touchZone.x + 0.49f * touchZone.width;
    PositionNosY = touchZone.y + 0.6f * touchZone.height;
}

void GuiPadVertical::ResetPad() {
    TouchPad::ResetPad();
    targetPosition = {};
    show(texturePadNormal);
    isTexturePadNos = false;
}

void GuiPadVertical::onClaim(const sky::Touch&) { show(texturePadPressed); }

void GuiPadVertical::output(const sky::Touch& touch) {
    // The finger may have left the rectangle; the areas still read from its position.
    const sky::Vector2 p = touch.position;
    if (p.x >= PositionNosX) {
        targetPosition = {0, p.y >= PositionY0 ? 1.0f : -1.0f};
        if (isTexturePadNos) {
            isTexturePadNos = false;
            show(texturePadPressed);
        }
    } else if (p.y >= PositionNosY) {
        targetPosition = {1, 0};
        if (!isTexturePadNos) {
            isTexturePadNos = true;
            show(texturePadNos);
        }
    } else {
        targetPosition = {0, 0};
        if (isTexturePadNos) {
            isTexturePadNos = false;
            show(texturePadPressed);
        }
    }
    position = targetPosition;
}

void GuiPadVertical::show(const std::shared_ptr<sky::Texture2D>& tex) {
    // A picture that was not assigned leaves the current one showing.
    if (auto* g = myGui.get(); g && tex) g->texture = tex;
}
