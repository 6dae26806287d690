#pragma once
// The game scene's control objects: "ControlManager" with the command router, both input
// methods, the tilt reader, the response curves and the pad layout (ManageGUI), and under it the
// on-screen pads with their procedural pictures:
//   ControlManager/ALL_Control/CAR_Control/GuiPadThrottle, .../GuiPadButtons, .../GuiPadWheel
//   ControlManager/ALL_Control/CHAR_Control/GuiPadStick (its knob: .../GuiPadStick/MobilePad)
//   ControlManager/ALL_Control/GuiPadLook (the look pad: a touch area without a picture)
namespace sky {
class GameObject;
}

/// Registers the prefab "controls/ControlManager" (the same objects as `buildControlObjects`).
void registerControlsContent();

/// Creates the control objects in the scene being built and returns "ControlManager".
/// `rehausseControl` raises every pad above the bottom edge (screen pixels).
sky::GameObject* buildControlObjects(float rehausseControl = 0);
