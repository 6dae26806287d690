#pragma once
// The keyboard-and-mouse input method (and a gamepad, which drives the same axes and buttons):
// the "Horizontal"/"Vertical" axes drive the car or the character, the "Brake" and "Nitro"
// buttons (Space, N, left shift, the pad's A, B and right shoulder) hold nitro, a left-button drag that starts on the look pad turns the view, and
// C, K, E, R are the direct actions (back to the car, ragdoll, get in, get out).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/controls/ControlTargets.h"

class PlayerMove;

class InputClavier : public sky::Component {
public:
    float previousX = 0, previousY = 0; // last mouse position while dragging, pixels
    bool leftClick = false;             // a view drag is on
    float TOUCH_SCALE_FACTOR = 0.2f;    // degrees of view per pixel of drag
    sky::Ref<GuiPad> padCenterPad;      // only its zone: where a drag may start
    ControlTargets* targets = nullptr;  // where the look pad comes from; null: the game's

    void StartMe();
    void UpdateMe(PlayerMove& playerMove);
    /// The controls are back after being hidden: a drag whose button went up meanwhile ends
    /// (the view springs back), and a nitro key still held counts as a new press.
    void LetGo(PlayerMove& playerMove);

private:
    bool nitroHeld_ = false;
};
