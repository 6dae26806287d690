/*
 * Wires the command hooks to the live scene. The lambdas hold no component: each looks its target
 * up through Config, or on the object passed in, when it is called, so a replaced car or screen is
 * picked up without wiring again. A missing target turns the command into a no-op.
 */
#include "game/controls/ControlTargets.h"

#include "engine/core/GameObject.h"
#include "game/core/Fps.h"
#include "game/missions/ManageMission.h"
#include "game/screens/ManageDialog.h"
#include "game/screens/ManageGUI.h"
#include "game/screens/PauseGui.h"
#include "game/vehicle/CarPhysics.h"

namespace {

ControlTargets makeDefaults() {
    ControlTargets t;
    t.useDefaults();
    return t;
}

// The character is reached by its named operations on its object, which also reach a
// character that is being swapped (ragdoll, respawn).
void send(sky::GameObject* obj, const char* method, const sky::MessageArg& arg = {}) {
    if (obj) obj->sendMessage(method, arg);
}

} // namespace

// Built on the first call and shared from then on. The reference is mutable, so a hook replaced
// here stays replaced for every later caller until it is set again.
ControlTargets& ControlTargets::game() {
    static ControlTargets targets = makeDefaults();
    return targets;
}

// Overwrites all hooks, including the three camera ones, which become empty; running it again
// later drops whatever the camera had installed.
void ControlTargets::useDefaults() {
    hasCar = [] { return bool(Config::MyPlayer); };
    InputMotor = [](float f) { if (auto* c = Config::MyPlayer.get()) c->InputMotor(f); };
    InputSteer = [](float f) { if (auto* c = Config::MyPlayer.get()) c->InputSteer(f); };
    InputBreak = [](float f) { if (auto* c = Config::MyPlayer.get()) c->InputBreak(f); };
    InputNos = [](bool n) { if (auto* c = Config::MyPlayer.get()) c->InputNos(n); };

    InputPadX = [](float x) { send(Config::MyCharacterGO.get(), "InputPadX", x); };
    InputPadY = [](float y) { send(Config::MyCharacterGO.get(), "InputPadY", y); };
    InputKill = [] { send(Config::MyCharacterGO.get(), "InputKill"); };

    // The game camera takes vectors and enums, which messages cannot carry; CameraMove sets
    // these when it arrives.
    setRotate = nullptr;
    setResetView = nullptr;
    ChangeControlFocus = nullptr;

    OnClickGetInCar = [] { if (auto* d = Config::MyManageDialog.get()) d->OnClickGetInCar(); };
    OnClickGetOutCar = [] { if (auto* d = Config::MyManageDialog.get()) d->OnClickGetOutCar(); };
    OnClickGoMenu = [] { if (auto* m = Config::myMissionManager.get()) m->OnClickGoMenu(); };
    askForPause = [](sky::GameObject& box) { if (auto* p = box.getComponent<PauseGui>()) p->askForPause(); };
    onClick_FpsNo = [](sky::GameObject& fps) { if (auto* f = fps.getComponent<Fps>()) f->onClick_FpsNo(); };

    pads = [] {
        // Without a layout the caller gets a set of empty handles, so each pad needs a null check
        // before use.
        if (auto* gui = Config::MyGUI.get()) return gui->pads();
        return PadSet{};
    };
}
