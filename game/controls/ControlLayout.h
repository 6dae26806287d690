#pragma once
// A minimal pad layout for scenes without the game's control layout (ManageGUI): the same
// placement table and control-set switch, for tools and tests that want pads and nothing else.
// The game scene uses ManageGUI; where both exist, the command router takes ManageGUI's pads.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "game/controls/ControlTargets.h"

namespace sky {
class GameObject;
}

/// Pad rectangles in screen pixels (origin bottom left).
struct PadRects {
    sky::Rect throttle, buttons, wheel, stick, look;
};

/// Pad size S and margin P for the current screen profile (Config's ratio, tablet and mini flags).
struct PadMetrics {
    float size_Pad = 198;
    float pad_32 = 32;
};
PadMetrics padMetrics();

/// The layout table: pad size `s`, margin `p`, raise `h`, screen `W` x `H`, left-hand mode.
PadRects padRects(float s, float p, float h, float W, float H, bool leftHand);

class ControlLayout : public sky::Component {
public:
    sky::Ref<sky::GameObject> ALL_Control, CAR_Control, CHAR_Control;
    sky::Ref<GuiPadVertical> padLeftPad;
    sky::Ref<GuiPadHorizontale> padRightPad;
    sky::Ref<GuiSteerWheel> padSteerPad;
    sky::Ref<GuiPadXY> padCharPad;
    sky::Ref<GuiPad> padCenterPad;
    float size_Pad = 208;      // replaced at creation
    float pad_32 = 32;         // replaced at creation
    float rehausseControl = 0; // extra height of every pad above the bottom edge, pixels

    /// Registers ALL_Control as Config::AllControl, sizes the pads and lays them out.
    void awake() override;
    void SetControlRect();
    void UpdateLeftMode() { SetControlRect(); }
    /// Shows the car's or the character's controls for Config::PlayerControl.
    void ChangeControl();

    PadSet pads() const { return {padLeftPad, padRightPad, padSteerPad, padCharPad, padCenterPad}; }
};
