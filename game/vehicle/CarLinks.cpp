/*
 * Each outgoing call tries its hook first and returns straight after it, so an installed hook
 * replaces the default behaviour instead of adding to it. Without a hook, four of the calls fetch
 * their target from Config at the moment of the call and test it for null, while the camera call
 * looks for a component on the volume it is handed.
 */
#include "game/vehicle/CarLinks.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/camera/DecrocheCam.h"
#include "game/character/Character.h"
#include "game/core/Config.h"
#include "game/missions/ManageMission.h"
#include "game/missions/MissionKrank.h"
#include "game/screens/ManageDialog.h"

float CarLinks::nosGauge() {
    if (nosGaugeHook) return nosGaugeHook();
    MissionKrank* run = Config::MyKrank.get();
    return run ? run->Nos : 0.0f;
}

void CarLinks::lostMission() {
    if (lostMissionHook) return lostMissionHook();
    if (ManageMission* m = Config::myMissionManager.get()) m->LostMission();
}

void CarLinks::killCharacter() {
    if (killCharacterHook) return killCharacterHook();
    if (Character* c = Config::MyCharacter.get()) c->InputKill();
}

void CarLinks::getInOutCarUI(int status) {
    if (getInOutCarUIHook) return getInOutCarUIHook(status);
    if (ManageDialog* d = Config::MyManageDialog.get()) d->GetInOutCarUI(status);
}

void CarLinks::decrocheCam(sky::Collider& volume) {
    if (decrocheCamHook) return decrocheCamHook(volume);
    // The record knows its camera and passes its own position, speed, length and slow motion.
    if (DecrocheCam* rec = volume.gameObject().getComponent<DecrocheCam>()) rec->DecrocheCar();
}

// The hooks are static and outlive any single car, so one left set keeps diverting calls until it
// is emptied here.
void CarLinks::clearHooks() {
    nosGaugeHook = nullptr;
    lostMissionHook = nullptr;
    killCharacterHook = nullptr;
    getInOutCarUIHook = nullptr;
    decrocheCamHook = nullptr;
}
