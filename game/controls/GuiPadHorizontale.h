#pragma once
// The left/right steering buttons: the finger's side of the centre sets the direction, and the
// output ramps towards it (full lock from the centre in about 0.45 s); a change of side starts
// again from 0, and a released pad springs back to 0 fast.
#include "game/controls/TouchPad.h"

class GuiPadHorizontale : public TouchPad {
public:
    sky::Vector2 targetPosition;
    float rampSpeed = 2.2f;   // output units per second towards the held side
    float returnSpeed = 10.f; // output units per second back to 0 when released

    void StartMe();
    void ResetPad() override;
    void update() override;
    void onDisable() override { ResetPad(); }

protected:
    void output(const sky::Touch& touch) override;
};
