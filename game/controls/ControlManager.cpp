#include "game/controls/ControlManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/ScreenTexture.h"
#include "game/controls/ControlTargets.h"
#include "game/controls/GuiPadHorizontale.h"
#include "game/controls/GuiPadVertical.h"
#include "game/controls/GuiPadXY.h"
#include "game/controls/GuiSteerWheel.h"
#include "game/controls/InputClavier.h"
#include "game/controls/InputTactil.h"
#include "game/controls/PlayerMove.h"
#include "game/core/Config.h"
#include "game/screens/ManageGUI.h"

ControlTargets& ControlManager::t() const { return targets ? *targets : ControlTargets::game(); }

bool ControlManager::usesTouch() {
    // The desktop's `--touch` makes the mouse a finger; the pads are then the way to play.
    return forceTouch || sky::Input::mouseAsTouch() || sky::Application::isMobilePlatform();
}

void ControlManager::awake() {
    Config::PauseBecauseInterstitial = false;
    if (!Config::muteAll) sky::AudioListener::pause = false;
    if (auto* menu = sky::GameObject::find("CanvasMenu")) menu->setActive(false);
}

void ControlManager::start() {
    // The first scene of a process reads the screen profile and the options (StartUp) after the
    // layout was made at creation; lay the pads out again before the input method takes them.
    if (auto* gui = Config::MyGUI.get()) {
        gui->computeSizes();
        gui->SetControlRect();
    }
    if (usesTouch()) {
        if (forceTouch) sky::Input::setMouseAsTouch(true);
        inTactil = gameObject().getComponent<InputTactil>();
        if (auto* m = inTactil.get()) {
            if (!m->targets) m->targets = targets;
            m->StartMe();
        }
    } else {
        inClavier = gameObject().getComponent<InputClavier>();
        if (auto* m = inClavier.get()) {
            if (!m->targets) m->targets = targets;
            m->StartMe();
        }
    }
    playerMove = gameObject().getComponent<PlayerMove>();
    if (auto* pm = playerMove.get()) {
        if (!pm->targets) pm->targets = targets;
        pm->StartMe();
    }
    pauseMenu = sky::GameObject::find("PauseBox");
    hideUnusedSteering();
    if (!inTactil) hidePadPictures();
}

void ControlManager::hidePadPictures() {
    // Played by keys, the touch pads would only cover the road; the look pad stays as the area
    // where a mouse drag starts, and it has no picture anyway.
    PadSet pads = t().pads ? t().pads() : PadSet{};
    TouchPad* drawn[] = {pads.padLeftPad.get(), pads.padRightPad.get(), pads.padCharPad.get()};
    for (TouchPad* p : drawn)
        if (p && p->myGui) p->myGui->visible = false;
    if (auto* stick = pads.padCharPad.get(); stick && stick->guiMobilePad) stick->guiMobilePad->visible = false;
    if (auto* wheel = pads.padSteerPad.get()) wheel->showWheel = false;
}

void ControlManager::hideUnusedSteering() {
    // The throttle pad is always shown; only the steering the PadMode does not use goes.
    PadSet pads = t().pads ? t().pads() : PadSet{};
    if (Config::PadMode != 1)
        if (auto* p = pads.padRightPad.get()) p->gameObject().setActive(false);
    if (Config::PadMode != 2)
        if (auto* p = pads.padSteerPad.get()) p->gameObject().setActive(false);
}

void ControlManager::update() {
    auto* pm = playerMove.get();
    auto* all = Config::AllControl.get();
    if (pm && all && all->activeInHierarchy()) {
        if (controlsAway_) {
            // Whatever was held when the controls went away was let go of unseen.
            if (auto* m = inTactil.get()) m->LetGo(*pm);
            else if (auto* k = inClavier.get()) k->LetGo(*pm);
            controlsAway_ = false;
        }
        if (auto* m = inTactil.get()) m->UpdateMe(*pm);
        else if (auto* k = inClavier.get()) k->UpdateMe(*pm);
    } else {
        controlsAway_ = true;
    }
    if (sky::Input::getKeyDown(sky::Key::Escape)) onBackKey();
}

void ControlManager::onBackKey() {
    switch (Config::Step) {
    case Config::stepFin:
    case Config::stepFinFailed:
    case Config::stepWinMission: return; // the end screens have their own buttons
    case Config::stepLoadingMission:
        if (t().OnClickGoMenu) t().OnClickGoMenu();
        return;
    case Config::stepPauseLowFps:
        if (auto* fps = sky::GameObject::find("Fps"); fps && t().onClick_FpsNo) t().onClick_FpsNo(*fps);
        return;
    default:
        if (auto* box = pauseMenu.get(); box && t().askForPause) t().askForPause(*box);
        return;
    }
}

void ControlManager::onApplicationPause(bool isPause) {
    auto* box = pauseMenu.get();
    if (isPause && Config::Step != Config::stepPause && box && !Config::PauseBecauseInterstitial &&
        Config::Step != Config::stepPauseLowFps) {
        if (t().askForPause) t().askForPause(*box);
        Config::PauseBecauseInterstitial = false;
        return;
    }
    if (Config::Step == Config::stepPause) sky::AudioListener::pause = true;
    Config::PauseBecauseInterstitial = false;
}
