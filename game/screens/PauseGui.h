#pragma once
// The game scene's pause screen and options panel. It owns the one pause switch of the game
// (`askForPause`: time and sound frozen, the step to return to remembered) and offers resume,
// retry, leaving the run, the control mode, the left-hand layout and the graphics quality. Its
// buttons answer touches, the mouse and the keyboard (arrows move the selection, Return presses).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <string>
#include <vector>

namespace sky {
class GameObject;
class Image;
class Slider;
class Text;
class Texture2D;
class Toggle;
class Selectable;
} // namespace sky
class ManageGUI;
class ManageQuality;

class PauseGui : public sky::Component {
public:
    PauseGui();

    sky::Ref<ManageGUI> myGui;
    sky::Ref<ManageQuality> myQuality;
    sky::Ref<sky::Text> textQuality, textControl;
    sky::Ref<sky::Image> imgCtrlButton, imgCtrlWheel, imgCtrlGyro;
    // Selected (1) and unselected (2) faces of the control mode buttons.
    std::shared_ptr<sky::Texture2D> ctrlButton1, ctrlButton2, ctrlWheel1, ctrlWheel2, ctrlGyro1, ctrlGyro2;
    sky::Ref<sky::Toggle> optLefthand;
    sky::Ref<sky::Toggle> optSound; // on: sound plays (the store's "muteall" is its opposite)
    sky::Ref<sky::Slider> sliderQuality;
    sky::Ref<sky::GameObject> btRetryingMission;
    /// Keyboard order of the screen's controls (arrows move through it). The selected one shows
    /// its child named `focusName` (a frame drawn by the scene), the others hide theirs.
    std::vector<sky::Ref<sky::Selectable>> navigation;
    std::string focusName = "Focus";

    void awake() override;
    void update() override;

    void askForPause();
    void InitPauseDiag();
    void onClick_Resume() { askForPause(); }
    void onClick_Retry();
    void onClick_Garage();
    void onClick_Home();
    void onClick_ControlGyro() { setControlMode(0); }
    void onClick_ControlButton() { setControlMode(1); }
    void onClick_ControlWheel() { setControlMode(2); }
    void onClickOptionLefthand();
    void onClickOptionSound();
    void onClick_Quality();

private:
    void setControlMode(int mode);
    void leaveTo(const char* scene);
    void moveSelection(int step);
    void showFocus();
    bool applying_ = false; // InitPauseDiag sets the widgets without storing again
};
