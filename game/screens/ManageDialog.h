#pragma once
// The game scene's switch between the in-run interface and its full-screen dialogs (pause, end
// of run, mission loading, low frame rate): every show operation leaves exactly one dialog, or
// the in-run interface, visible. It also keeps the get-in / get-out buttons, writes the
// speedometer, translates the loading screen and spawns the achievement popup.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/screens/ScreenText.h"

#include <string>

namespace sky {
class GameObject;
class Text;
} // namespace sky
class LostGui;
class LoadingMissionGui;
class PauseGui;

class ManageDialog : public sky::Component {
public:
    ManageDialog();

    sky::Ref<sky::GameObject> Canvas;   // dialog layer (backdrop), up while any dialog is
    sky::Ref<sky::GameObject> CanvasUI; // in-run interface, up exactly when no dialog is
    sky::Ref<sky::GameObject> PauseUI, LostUI, LoadingMission, PauseLowFpsUI;
    sky::Ref<LostGui> myLostGui;
    sky::Ref<LoadingMissionGui> myLoadingGui;
    sky::Ref<PauseGui> pauseMenu;
    sky::Ref<sky::Text> SpeedText;
    sky::Ref<sky::GameObject> GetInCar, GetOutCar;
    int currentStatusInterrractCar = -1; // -1 re-apply, 0 none, 1 get-in, 2 get-out
    bool activeAchievement = false;
    std::string achievementResource = "Achievement";
    TextDict dict;

    void awake() override;
    void update() override;

    void showPause(bool yes);
    void showLoadingMission(bool yes);
    void showLost(bool yes);
    void showPauseLowFps(bool yes);
    void setCanvasUIActive(bool on);

    void GetInOutCarUI(int status);
    void ResetStatusInterractCar();
    void OnClickGetInCar();
    void OnClickGetOutCar();
    void OnCickPauseBT();
    void OnCickGarageBT();
    void showAchievement();
    void ShowAchievmentNow();
    void hideAchievment() { activeAchievement = false; }

    /// The speedometer text for a car speed value (m/s, signed): km/h rounded, unit below.
    static void formatSpeed(std::string& out, float speed);

private:
    // One dialog (or none) up; the in-run interface exactly when none is.
    void showOnly(const sky::Ref<sky::GameObject>& dialog, bool yes);
    std::string speedBuf_;
};
