/*
 * Moves the game between loading, launch, win and loss by setting Config::Step and passing the
 * change on to the run, car, character, camera and screens. A retry shows the loading screen and
 * resets the run at a checkpoint; the launch click then starts the race and hides that screen a
 * frame later. Placing the car is a coroutine that finishes on the next frame. Linked objects are
 * tested before use, so a missing one is skipped.
 */
#include "game/missions/ManageMission.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Config.h"
#include "game/missions/MissionKrank.h"
#include "game/missions/RunLinks.h"

void ManageMission::awake() {
    Config::myMissionManager = this;
    bindMethod("onClickLaunchMission", [this] { onClickLaunchMission(); });
    bindMethod("OnClickGoMenu", [this] { OnClickGoMenu(); });
}

void ManageMission::start() { ResetCar(); }

void ManageMission::ResetCar() {
    if (RunCar* car = RunLinks::car()) car->InputReset(false);
    if (RunCharacter* ch = RunLinks::character()) ch->InputReset();
    if (sky::Rigidbody* body = RunLinks::carBody()) {
        body->setVelocity({});
        body->setAngularVelocity({});
    }
}

void ManageMission::SpawnCarCP(sky::Vector3 position, sky::Quaternion rotation) {
    startCoroutine(SpawnCarCPDelayed(position, rotation));
}

sky::Routine ManageMission::SpawnCarCPDelayed(sky::Vector3 position, sky::Quaternion rotation) {
    RunCar* car = RunLinks::car();
    sky::GameObject* go = car ? car->carObject() : nullptr;
    if (!go) co_return;
    // Kinematic during the move, so gravity and contacts cannot push the car before it is released
    // on the next frame.
    if (sky::Rigidbody* body = go->getComponent<sky::Rigidbody>()) body->setIsKinematic(true);
    ResetCar();
    // A car respawned while a moving platform carried it would otherwise stay its child and
    // ride on with it; the spawn point is a world pose.
    if (go->transform().parent()) go->transform().setParent(nullptr, true);
    go->transform().setRotation(rotation);
    // The lift goes along world up, whatever the rotation of the spawn point.
    go->transform().setPosition(position + sky::Vector3::up() * kSpawnLift);
    // Only this Ref is used after the wait, because the car may be destroyed before the routine
    // resumes and a raw pointer would then dangle.
    sky::Ref<sky::GameObject> held = go;
    co_await sky::nextFrame();
    if (sky::GameObject* g = held.get())
        if (sky::Rigidbody* body = g->getComponent<sky::Rigidbody>()) {
            body->setIsKinematic(false);
            // A kinematic body picks up the speed of its last placement; it starts from rest.
            body->setVelocity({});
            body->setAngularVelocity({});
        }
}

void ManageMission::LaunchLoadingMission() {
    if (RunScreens* s = RunLinks::screens()) s->showLoadingMission(true);
}

void ManageMission::onClickLaunchMission() {
    Config::Step = Config::stepInGameButNotReady;
    if (auto* run = Config::MyKrank.get()) run->RetryStartRace();
    // Hiding waits a frame, so RetryStartRace has already run when the loading screen goes.
    startCoroutine(HideLoading());
}

sky::Routine ManageMission::HideLoading() {
    co_await sky::nextFrame();
    if (RunScreens* s = RunLinks::screens()) s->showLoadingMission(false);
}

void ManageMission::OnClickGoMenu() { sky::SceneManager::loadScene("Garage"); }

void ManageMission::RetryMission(int cp) {
    Config::Step = Config::stepLoadingMission;
    LaunchLoadingMission();
    if (auto* run = Config::MyKrank.get()) run->ResetRace(cp);
}

void ManageMission::hideRunInterface() {
    if (auto* ctl = Config::AllControl.get()) ctl->setActive(false);
    if (RunScreens* s = RunLinks::screens()) s->setCanvasUIActive(false);
}

void ManageMission::WinMission() {
    Config::Step = Config::stepWinMission;
    Config::MissionStep = Config::mstepEnd;
    if (RunCamera* cam = RunLinks::camera()) cam->SetWinningCam();
    // One end screen serves both outcomes: 1 here for a win, 0 in LostMission.
    if (RunScreens* s = RunLinks::screens()) s->showLost(true, 1);
    hideRunInterface();
    if (RunCar* car = RunLinks::car()) car->InputReset(true);
    if (RunCharacter* ch = RunLinks::character()) ch->InputReset();
    // Ten times the drag set in LostMission, so a car still rolling after a win slows down sooner.
    if (sky::Rigidbody* body = RunLinks::carBody()) body->setDrag(0.5f);
    if (RunCar* car = RunLinks::car()) car->SetDefaultMaxspeed();
}

void ManageMission::LostMission() {
    auto* run = Config::MyKrank.get();
    // A call still scheduled on the run could otherwise fire after the loss.
    if (run) run->cancelInvoke();
    Config::Step = Config::stepFinFailed;
    Config::MissionStep = Config::mstepEnd;
    if (RunScreens* s = RunLinks::screens()) s->showLost(true, 0);
    if (run)
        if (auto* music = run->audioBackground.get()) music->stop();
    hideRunInterface();
    if (RunCar* car = RunLinks::car()) car->InputReset(false);
    if (RunCharacter* ch = RunLinks::character()) ch->InputReset();
    if (sky::Rigidbody* body = RunLinks::carBody()) body->setDrag(0.05f);
    if (RunCar* car = RunLinks::car()) car->SetDefaultMaxspeed();
}
