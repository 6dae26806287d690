/*
 * Produces the walking output and moves the knob as two separate results of the same finger
 * position: the knob is held within its limit, the output is not. StartMe must run first, since it
 * sets the zone, the knob's size and its resting corner.
 */
#include "game/controls/GuiPadXY.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ScreenTexture.h"

void GuiPadXY::StartMe(float padSize) {
    isActive = true;
    position = targetPosition = {};
    takeZone();
    if (!guiMobilePad)
        if (sky::Transform* knob = transform().find("MobilePad"))
            guiMobilePad = knob->gameObject().getComponent<sky::ScreenTexture>();
    // A pad size of 200 gives a knob 50 pixels wide with a half size of 25.
    mobilePadWidth = 0.25f * padSize;
    mobilePadWidthDIV2 = 0.125f * padSize;
    cercleMobilePadRayon = touchZoneHDiv2;
    // The picture is placed by its corner, so half its size is taken off to put its middle on the
    // centre.
    mobilePadXcenter = guiCenter.x - mobilePadWidthDIV2;
    mobilePadYcenter = guiCenter.y - mobilePadWidthDIV2;
    centreKnob();
}

void GuiPadXY::ResetPad() {
    TouchPad::ResetPad();
    targetPosition = {};
    centreKnob();
}

void GuiPadXY::output(const sky::Touch& touch) {
    const sky::Vector2 p = touch.position;
    // On release the knob returns at once, while the output below still reads the finger's last
    // position.
    if (status == Config::touchUp) centreKnob();
    else moveKnob(p);
    float hx = touchZoneWDiv2 > 0 ? (p.x - guiCenter.x) / touchZoneWDiv2 : 0;
    float hy = touchZoneHDiv2 > 0 ? (p.y - guiCenter.y) / touchZoneHDiv2 : 0;
    targetPosition = {hx, hy};
    position = targetPosition;
}

void GuiPadXY::moveKnob(sky::Vector2 finger) {
    if (isCircle) {
        cercleMobilePad = finger - guiCenter;
        if (cercleMobilePad.magnitude() > cercleMobilePadRayon) {
            // Keeps the direction and shortens the length: with a radius of 100, an offset of
            // (150, 200) has length 250 and becomes (60, 80).
            cercleMobilePad = cercleMobilePad.normalized() * cercleMobilePadRayon;
            placeKnob(mobilePadXcenter + cercleMobilePad.x, mobilePadYcenter + cercleMobilePad.y);
        } else {
            placeKnob(finger.x - mobilePadWidthDIV2, finger.y - mobilePadWidthDIV2);
        }
        return;
    }
    float x = sky::Mathf::clamp(finger.x, touchZone.xMin(), touchZone.xMax());
    float y = sky::Mathf::clamp(finger.y, touchZone.yMin(), touchZone.yMax());
    cercleMobilePad = sky::Vector2{x, y} - guiCenter;
    placeKnob(x - mobilePadWidthDIV2, y - mobilePadWidthDIV2);
}

void GuiPadXY::centreKnob() {
    cercleMobilePad = {};
    placeKnob(mobilePadXcenter, mobilePadYcenter);
}

void GuiPadXY::placeKnob(float x, float y) {
    MobilePadRect = {x, y, mobilePadWidth, mobilePadWidth};
    if (auto* k = guiMobilePad.get()) k->pixelInset = MobilePadRect;
}
