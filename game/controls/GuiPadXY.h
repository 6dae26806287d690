#pragma once
// The stick pad for walking: output is the finger's offset from the centre divided by the half
// size, not clamped (a finger beyond the edge reads above 1). A knob picture, the child object
// "MobilePad", follows the finger inside a circle of half the pad's height.
#include "game/controls/TouchPad.h"

class GuiPadXY : public TouchPad {
public:
    sky::Vector2 targetPosition;
    sky::Ref<sky::ScreenTexture> guiMobilePad; // the knob; found on the child "MobilePad" when unset
    float mobilePadWidth = 0, mobilePadWidthDIV2 = 0;   // knob size and half size, pixels
    float mobilePadXcenter = 0, mobilePadYcenter = 0;   // knob corner when centred
    sky::Rect MobilePadRect;
    sky::Vector2 cercleMobilePad;    // knob offset from the centre
    float cercleMobilePadRayon = 0;  // largest knob offset
    bool isCircle = true;

    /// `padSize` is the layout's pad size S; the knob is a quarter of it.
    void StartMe(float padSize);
    void ResetPad() override;
    void onDisable() override { ResetPad(); }

protected:
    void output(const sky::Touch& touch) override;

private:
    void moveKnob(sky::Vector2 finger);
    void centreKnob();
    void placeKnob(float x, float y);
};
