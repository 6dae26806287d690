#pragma once
// Where the player's commands land: the car, the on-foot character, the game camera, the
// screens and the pad layout. PlayerMove, the input methods and ControlManager call these hooks
// instead of the components, so each can be tested alone and the subsystems plug in as they
// arrive. `useDefaults` wires every hook to the real scene (through Config and object names);
// tests replace single hooks with recorders. An empty hook is skipped.
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "game/core/Config.h"

#include <functional>

class GuiPad;
class GuiPadHorizontale;
class GuiPadVertical;
class GuiPadXY;
class GuiSteerWheel;

namespace sky {
class GameObject;
}

/// The five pads of the touch controls (owned by the control layout, Config::MyGUI).
struct PadSet {
    sky::Ref<GuiPadVertical> padLeftPad;     // throttle, back, nitro
    sky::Ref<GuiPadHorizontale> padRightPad; // steering buttons, PadMode 1
    sky::Ref<GuiSteerWheel> padSteerPad;     // steering wheel, PadMode 2
    sky::Ref<GuiPadXY> padCharPad;           // stick, on foot
    sky::Ref<GuiPad> padCenterPad;           // look pad
};

struct ControlTargets {
    // ---- the player's car (Config::MyPlayer) -------------------------------------------------
    std::function<bool()> hasCar;
    std::function<void(float)> InputMotor, InputSteer, InputBreak;
    std::function<void(bool)> InputNos;
    // ---- the on-foot character (Config::MyCharacter) ------------------------------------------
    std::function<void(float)> InputPadX, InputPadY;
    std::function<void()> InputKill;
    // ---- the game camera --------------------------------------------------------------------
    std::function<void(sky::Vector3)> setRotate;
    std::function<void(bool)> setResetView;
    std::function<void(Config::PlayerControlEnum, bool)> ChangeControlFocus;
    // ---- screens -----------------------------------------------------------------------------
    std::function<void()> OnClickGetInCar, OnClickGetOutCar; // dialog manager
    std::function<void()> OnClickGoMenu;                     // mission manager
    std::function<void(sky::GameObject& pauseBox)> askForPause;
    std::function<void(sky::GameObject& fps)> onClick_FpsNo;
    // ---- the control layout ------------------------------------------------------------------
    std::function<PadSet()> pads;

    /// The set the game uses (process-wide, like Config).
    static ControlTargets& game();
    /// Every hook to the real scene.
    void useDefaults();
};
