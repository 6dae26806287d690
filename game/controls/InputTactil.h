#pragma once
// The touch input method: each frame it hands every touch to the pads of what the player
// controls, then reads the pads (and the tilt when steering by tilt) and issues PlayerMove's
// commands. One finger can hold the throttle while another steers and a third turns the view.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/controls/ControlTargets.h"

class InputGyro;
class PlayerMove;

class InputTactil : public sky::Component {
public:
    sky::Ref<GuiPadVertical> padLeftPad;
    sky::Ref<GuiPadHorizontale> padRightPad;
    sky::Ref<GuiSteerWheel> padSteerPad;
    sky::Ref<GuiPadXY> padCharPad;
    sky::Ref<GuiPad> padCenterPad;
    float previousX = 0, previousY = 0; // last look-pad position, pixels
    float TOUCH_SCALE_FACTOR = 0.2f;    // degrees of view per pixel of drag
    sky::Ref<InputGyro> inGyro;
    ControlTargets* targets = nullptr;  // where the pads come from; null: the game's

    /// Takes the five pads from the control layout and the tilt reader on this object.
    void StartMe();
    void UpdateMe(PlayerMove& playerMove);

private:
    void feedTouches(bool car);
    void carCommands(PlayerMove& pm);
    void lookCommands(PlayerMove& pm);
    bool lookRefused_ = false; // the look pad's finger began while the UI had a selection
};
