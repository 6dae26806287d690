/*
 * Each public show call here goes through showOnly, which hides the other dialogs before switching
 * the two canvases, so callers need not close one dialog before opening the next. The car buttons
 * are a small state machine around currentStatusInterrractCar, and clicks on them are passed to
 * the character through the ScreenLinks hooks. The speedometer is rewritten from the player's car
 * in update.
 */
#include "game/screens/ManageDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/screens/PauseGui.h"
#include "game/screens/ScreenLinks.h"
#include "game/vehicle/CarPhysics.h"

#include <cmath>
#include <cstdio>

ManageDialog::ManageDialog() {
    dict = {{"CP", "关卡"},
            {"BEST RECORD", "最佳纪录"},
            {"IN ONE GO", "一口气"},
            {"RANK #10", "等级 #10"},
            {"TIME", "时间"},
            {"KRANKRIDE", "天际飞驰"},
            {"LOADING...", "加载中..."},
            {"GO", "开始"},
            {"ABORT", "取消"},
            {"AIR CONTROL : in mid-air, use the <color=orange>brake pedal</color> to slow down the car",
             "空中控制 : 在半空中，使用 <color=orange>制动踏板</color> 使车辆减速"}};
    // The names are looked up as strings: showAchievement passes "ShowAchievmentNow" to invoke, so
    // a rename has to change both places.
    bindMethod("OnClickGetInCar", [this] { OnClickGetInCar(); });
    bindMethod("OnClickGetOutCar", [this] { OnClickGetOutCar(); });
    bindMethod("ShowAchievmentNow", [this] { ShowAchievmentNow(); });
    bindMethod("hideAchievment", [this] { hideAchievment(); });
}

void ManageDialog::awake() {
    Config::MyManageDialog = this;
    ScreenText::show(CanvasUI, true);
    // The status starts at -1, so this first call is not skipped and hides both buttons.
    GetInOutCarUI(0);
    ScreenText::translate(LoadingMission.get(), dict);
}

void ManageDialog::formatSpeed(std::string& out, float speed) {
    char buf[24];
    // The car's speed is signed (negative reversing); the dial shows how fast, not which way.
    long v = std::lround(std::fabs(speed) * Config::SpeedAdjust);
    std::snprintf(buf, sizeof buf, "%ld", v);
    out.assign(buf);
    out.append("\n<size=24>km/h</size>");
}

void ManageDialog::update() {
    auto* t = SpeedText.get();
    auto* car = Config::MyPlayer.get();
    if (!t || !car) return;
    formatSpeed(speedBuf_, car->Speed);
    ScreenText::set(t, speedBuf_);
}

// The requested dialog is left out of the hiding loop, so one that is already up is not switched
// off and on again. With `yes` false, all four dialogs end up hidden and the in-run interface
// returns, whichever dialog was named.
void ManageDialog::showOnly(const sky::Ref<sky::GameObject>& dialog, bool yes) {
    for (auto* d : {&PauseUI, &LostUI, &LoadingMission, &PauseLowFpsUI})
        if (!(*d == dialog.get())) ScreenText::show(*d, false);
    ScreenText::show(dialog, yes);
    ScreenText::show(Canvas, yes);
    ScreenText::show(CanvasUI, !yes);
}

void ManageDialog::showPause(bool yes) { showOnly(PauseUI, yes); }
void ManageDialog::showLoadingMission(bool yes) { showOnly(LoadingMission, yes); }
void ManageDialog::showPauseLowFps(bool yes) { showOnly(PauseLowFpsUI, yes); }

void ManageDialog::showLost(bool yes) {
    if (yes) {
        sky::Log::info("失败");
        auto& links = ScreenLinks::game();
        links.call(links.isVivo() ? links.Ad3Func : links.Ad2Func);
    }
    showOnly(LostUI, yes);
}

void ManageDialog::setCanvasUIActive(bool on) { ScreenText::show(CanvasUI, on); }

void ManageDialog::GetInOutCarUI(int status) {
    // Repeated requests for the same status cost nothing. Code that changes the buttons directly
    // must also set the status to -1, as ResetStatusInterractCar does, or the next request may be
    // skipped.
    if (status == currentStatusInterrractCar) return;
    currentStatusInterrractCar = status;
    ScreenText::show(GetInCar, status == 1);
    ScreenText::show(GetOutCar, status == 2);
}

void ManageDialog::ResetStatusInterractCar() {
    sky::Log::info("重置");
    // A (re)start puts the driver beside the car: no car button until someone asks for one (the
    // get-out button shown before a fall would otherwise stay up through the walk to the car).
    ScreenText::show(GetInCar, false);
    ScreenText::show(GetOutCar, false);
    currentStatusInterrractCar = -1;
}

void ManageDialog::OnClickGetInCar() {
    if (auto& f = ScreenLinks::game().InputInteraction) f(true);
    GetInOutCarUI(0);
    ScreenText::show(Config::AllControl, false);
}

void ManageDialog::OnClickGetOutCar() {
    // PlayerControl is read before the hook runs, so the controls come up only if the player has
    // already left Car mode by now.
    ScreenText::show(Config::AllControl, Config::PlayerControl != Config::PlayerControlEnum::Car);
    if (auto& f = ScreenLinks::game().InputInteraction) f(false);
    GetInOutCarUI(0);
}

void ManageDialog::OnCickPauseBT() {
    sky::Log::info("暂停");
    // The hook fires on every press, including one that resumes or that askForPause ignores.
    ScreenLinks::game().call(ScreenLinks::game().Ad2Func);
    if (auto* p = pauseMenu.get()) p->askForPause();
}

void ManageDialog::OnCickGarageBT() { ScreenLinks::game().load("Garage"); }

void ManageDialog::showAchievement() { invoke("ShowAchievmentNow", 3); }

void ManageDialog::ShowAchievmentNow() {
    activeAchievement = true;
    sky::Resources::instantiate(achievementResource);
}
