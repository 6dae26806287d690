#include "game/vehicle/CarLinks.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Config.h"

namespace {
void sendTo(const char* objectName, const char* message, const sky::MessageArg& arg = {}) {
    if (sky::GameObject* go = sky::GameObject::find(objectName)) go->sendMessage(message, arg);
}
} // namespace

float CarLinks::nosGauge() {
    if (nosGaugeHook) return nosGaugeHook();
    return sky::GameObject::find("Missions") ? 1.0f : 0.0f;
}

void CarLinks::lostMission() {
    if (lostMissionHook) return lostMissionHook();
    sendTo("Missions", "LostMission");
}

void CarLinks::killCharacter() {
    if (killCharacterHook) return killCharacterHook();
    if (sky::GameObject* c = Config::MyCharacterGO.get()) c->sendMessage("InputKill");
}

void CarLinks::getInOutCarUI(int status) {
    if (getInOutCarUIHook) return getInOutCarUIHook(status);
    sendTo("GuiManager", "GetInOutCarUI", status);
}

void CarLinks::decrocheCam(sky::Collider& volume) {
    if (decrocheCamHook) return decrocheCamHook(volume);
    volume.gameObject().sendMessage("DecrocheCar");
}

void CarLinks::clearHooks() {
    nosGaugeHook = nullptr;
    lostMissionHook = nullptr;
    killCharacterHook = nullptr;
    getInOutCarUIHook = nullptr;
    decrocheCamHook = nullptr;
}
