#pragma once
// The look pad in the middle of the screen: the input method reads its raw finger position to
// turn the view. It has no picture of its own and leaves presses that belong to the UI alone.
#include "game/controls/TouchPad.h"

class GuiPad : public TouchPad {
public:
    bool Normalize = false; // output the offset from the centre in -1..1 instead of pixels

    void StartMe();

protected:
    bool mayClaim(const sky::Touch& touch) const override;
    void output(const sky::Touch& touch) override;
};
