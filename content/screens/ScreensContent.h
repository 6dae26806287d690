#pragma once
// The in-run screens of the "FreeFlight" scene as scene data: the heads-up display ("CanvasUI"
// with "KrankUI"), the dialog manager ("GuiManager") and its dialog layer ("Canvas"), the pause,
// end and loading screens ("PauseBox", "LostBox", "LoadingBox", each with its "CanvasMenu"),
// the frame-rate watchdog with its dialog ("Fps") and the toast. The touch controls ("ALL_Control",
// laid out by ManageGUI) come with the control objects.
namespace sky {
class GameObject;
}

/// Builds every screen object at the root of the scene being built, filling the empty objects of
/// those names that the scene may have made already. `controlManager` (found by name when null)
/// is checked for the pads' layout. Call it from the scene builder before the scene activates.
void buildGameScreens(sky::GameObject* controlManager = nullptr);

/// Registers the screens' resources ("Achievement" and the popups "ui/CountDown",
/// "ui/CheckpointTime", "ui/AddCoins", "ui/LostCoin", "ui/LostStar") and adds the screens to the
/// "FreeFlight" build (once per process).
void registerScreensContent();
