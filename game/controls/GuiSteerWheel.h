#pragma once
// The steering wheel: turning the finger around the centre turns the wheel (clockwise is
// positive) up to ±maximumAngle; output x is angle / maximumAngle. A released wheel spins back
// at wheelFreeSpeed. It draws itself rotated in the immediate layer, its picture hidden.
#include "game/controls/TouchPad.h"

#include <memory>

namespace sky {
class Texture2D;
}

class GuiSteerWheel : public TouchPad {
public:
    float maximumAngle = 200;   // degrees each way
    float wheelFreeSpeed = 800; // degrees per second back to 0 when released
    std::shared_ptr<sky::Texture2D> wheelTexture;
    float wheelAngle = 0;       // degrees, clockwise positive
    float wheelTempAngle = 0;   // angle of the finger from "up" at the last sample, 0..180
    sky::Rect wheelPosition;    // drawing rectangle, origin top left
    sky::Vector2 wheelCenter;   // pivot, origin top left
    sky::Color colorAlpha{1, 1, 1, 220.0f / 255.0f};
    bool showWheel = true;      // false: the wheel still steers but is not drawn

    void StartMe();
    /// Only finger, status and output: the angle spins back on its own.
    void ResetPad() override;
    void update() override;
    void lateUpdate() override; // draws

protected:
    void onClaim(const sky::Touch& touch) override;
    void output(const sky::Touch& touch) override;

private:
    float angleOf(sky::Vector2 p) const;
};
