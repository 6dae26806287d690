#include "game/controls/ControlTargets.h"

#include "engine/core/GameObject.h"
#include "game/controls/ControlLayout.h"
#include "game/missions/ManageMission.h"
#include "game/screens/ManageGUI.h"
#include "game/vehicle/CarPhysics.h"

namespace {

ControlTargets makeDefaults() {
    ControlTargets t;
    t.useDefaults();
    return t;
}

// Components that do not have a header of their own yet are reached by named methods on their
// objects; the names are those of their operations.
void send(sky::GameObject* obj, const char* method, const sky::MessageArg& arg = {}) {
    if (obj) obj->sendMessage(method, arg);
}

} // namespace

ControlTargets& ControlTargets::game() {
    static ControlTargets targets = makeDefaults();
    return targets;
}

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

    OnClickGetInCar = [] { send(sky::GameObject::find("GuiManager"), "OnClickGetInCar"); };
    OnClickGetOutCar = [] { send(sky::GameObject::find("GuiManager"), "OnClickGetOutCar"); };
    OnClickGoMenu = [] { if (auto* m = Config::myMissionManager.get()) m->OnClickGoMenu(); };
    askForPause = [](sky::GameObject& box) { box.sendMessage("askForPause"); };
    onClick_FpsNo = [](sky::GameObject& fps) { fps.sendMessage("onClick_FpsNo"); };

    pads = [] {
        if (auto* gui = Config::MyGUI.get()) return gui->pads();
        auto* layout = sky::GameObject::findObjectOfType<ControlLayout>(true);
        return layout ? layout->pads() : PadSet{};
    };
}
