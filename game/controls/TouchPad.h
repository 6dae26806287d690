#pragma once
// Common ground of the on-screen pads: a screen texture whose rectangle is also the touch area,
// the one finger the pad follows and its status (Config::touchNone/Down/Move/Up). A pad only
// claims a finger that begins inside it; it keeps that finger when it slides out, and it keeps
// the finger after release until the input method resets it (so the method reads touchUp once).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "game/core/Config.h"

namespace sky {
class ScreenTexture;
}

class TouchPad : public sky::Component {
public:
    sky::Ref<sky::ScreenTexture> myGui; // the picture; its pixel rectangle is the layout's
    int lastFingerId = -1;
    sky::Rect touchZone;                // copy of the picture's rectangle taken by StartMe
    int status = Config::touchNone;
    bool isActive = false;              // inactive pads ignore touches
    sky::Vector2 position;              // the pad's output; meaning per pad
    sky::Vector2 guiCenter;
    float touchZoneWDiv2 = 0, touchZoneHDiv2 = 0;

    /// Offers one touch of the frame; the pad decides whether it is its own.
    void UpdateMe(const sky::Touch& touch);
    /// Finger none, status idle, output zero (pads add their own parts).
    virtual void ResetPad();
    void setActive(bool b);

protected:
    /// Takes the picture's rectangle as the touch area, with its centre and half sizes.
    void takeZone();
    /// Extra condition for a claim (the look pad refuses presses that belong to the UI).
    virtual bool mayClaim(const sky::Touch&) const { return true; }
    virtual void onClaim(const sky::Touch&) {}
    /// The pad's output step, run for a claim and for every later sample of its finger.
    virtual void output(const sky::Touch& touch) = 0;
};
