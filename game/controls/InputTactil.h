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
    /// The controls are back after being hidden (pause, end screens, loading): fingers lifted
    /// meanwhile were never seen to lift, and the pads hidden with the controls forgot theirs
    /// without a word. Lets go of everything the pads held, as a lift would, so nothing drives,
    /// boosts, steers or turns the view on its own; a finger still down must press again.
    void LetGo(PlayerMove& playerMove);

private:
    void feedTouches(bool car);
    void carCommands(PlayerMove& pm);
    void lookCommands(PlayerMove& pm);
    void letGoOfCar(PlayerMove& pm);
    void letGoOnFoot(PlayerMove& pm);
    bool lookRefused_ = false; // the look pad's finger began while the UI had a selection
    // What the pads last sent still holds the car or the character (not yet let go).
    bool driveHeld_ = false, steerHeld_ = false, walkHeld_ = false;
    bool wasCar_ = false; // what the player controlled at the last update
};
