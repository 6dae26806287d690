#pragma once
// The touch controls' layout: pad size and margin for the screen profile (tablet, small tablet,
// mini phone), the pads' pixel rectangles with the left-hand option, and the switch between the
// car's and the character's control sets. Registers itself as Config::MyGUI.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/controls/ControlTargets.h"

namespace sky {
class GameObject;
class ScreenTexture;
} // namespace sky

class ManageGUI : public sky::Component {
public:
    sky::Ref<sky::GameObject> ALL_Control, CAR_Control, CHAR_Control;
    sky::Ref<sky::ScreenTexture> guiLeftPad, guiRightPad, guiSteerPad, guiCharPad, guiCenterPad;
    sky::Ref<GuiPadVertical> padLeftPad;
    sky::Ref<GuiPadHorizontale> padRightPad;
    sky::Ref<GuiSteerWheel> padSteerPad;
    sky::Ref<GuiPadXY> padCharPad;
    sky::Ref<GuiPad> padCenterPad;
    float size_Pad = 208;      // screen pixels, replaced at creation
    float pad_32 = 32;         // screen pixels, replaced at creation
    float rehausseControl = 0; // screen pixels the pads sit above the bottom edge

    void awake() override;
    /// Pad size and margin for the current screen profile of Config.
    void computeSizes();
    void SetControlRect();
    void UpdateLeftMode() { SetControlRect(); }
    void ChangeControl();
    void RefreshSecondBTTexture(bool) {}

    PadSet pads() const { return {padLeftPad, padRightPad, padSteerPad, padCharPad, padCenterPad}; }
};
