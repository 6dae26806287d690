/*
 * Resolves each link at the moment it is asked for: an installed override wins, otherwise the
 * lookup in RealLinks runs. No result is kept here, so callers ask again for each use.
 * RouterStandIn turns driving commands into car inputs and shares Config::Step with the run: its
 * first throttle or nitro command changes the step from not ready to in-game, which
 * MissionKrank::update waits for.
 */
#include "game/missions/RunLinks.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/missions/RealLinks.h"

#include <cmath>

namespace {
RunCar* gCar = nullptr;
RunCharacter* gCharacter = nullptr;
RunDisplay* gDisplay = nullptr;
RunCamera* gCamera = nullptr;
RunScreens* gScreens = nullptr;
RunCommands* gCommands = nullptr;
} // namespace

RunCar* RunLinks::car() { return gCar ? gCar : realCarLink(); }
RunCharacter* RunLinks::character() { return gCharacter ? gCharacter : realCharacterLink(); }
RunDisplay* RunLinks::display() { return gDisplay ? gDisplay : realDisplayLink(); }
RunCamera* RunLinks::camera() { return gCamera ? gCamera : realCameraLink(); }
RunScreens* RunLinks::screens() { return gScreens ? gScreens : realScreensLink(); }

RunCommands* RunLinks::commands() {
    if (gCommands) return gCommands;
    if (RunCommands* real = realCommandsLink()) return real;
    // Static, so isUsingNos survives from one command to the next. With it the result is never
    // null.
    static RouterStandIn standIn;
    return &standIn;
}

sky::Rigidbody* RunLinks::carBody() {
    RunCar* c = car();
    sky::GameObject* go = c ? c->carObject() : nullptr;
    return go ? go->getComponent<sky::Rigidbody>() : nullptr;
}

void RunLinks::overrideCar(RunCar* c) { gCar = c; }
void RunLinks::overrideCharacter(RunCharacter* c) { gCharacter = c; }
void RunLinks::overrideDisplay(RunDisplay* d) { gDisplay = d; }
void RunLinks::overrideCamera(RunCamera* c) { gCamera = c; }
void RunLinks::overrideScreens(RunScreens* s) { gScreens = s; }
void RunLinks::overrideCommands(RunCommands* c) { gCommands = c; }
void RunLinks::clearOverrides() {
    gCar = nullptr;
    gCharacter = nullptr;
    gDisplay = nullptr;
    gCamera = nullptr;
    gScreens = nullptr;
    gCommands = nullptr;
}

void RunCommands::ChangePlayerControl() {
    if (RunCamera* cam = RunLinks::camera()) cam->ChangeControlFocus(Config::PlayerControlEnum::Car, false);
    else Config::PlayerControl = Config::PlayerControlEnum::Car; // no camera to hand control over
}

// ---- the router's car rules ----------------------------------------------------------------

void RouterStandIn::CAR_Forward(float force) {
    RunCar* c = RunLinks::car();
    if (!c) return;
    if (Config::Step == Config::stepInGame) {
        // Force counts only by its sign: 0.2 drives at 1 and -0.2 at -1. With nitro held a force
        // of 0 also gives 1, so letting go of the throttle does not cut the motor.
        if (std::fabs(force) < 1e-4f && !isUsingNos) c->InputMotor(0);
        else c->InputMotor(force < 0 ? -1.0f : 1.0f);
    } else if (Config::Step == Config::stepInGameButNotReady && force != 0) {
        // The first non-zero force only starts play and frees the brake; the motor input follows
        // with the next command.
        Config::Step = Config::stepInGame;
        c->InputBreak(0);
    }
}

void RouterStandIn::CAR_Turn(float force) {
    RunCar* c = RunLinks::car();
    if (!c || Config::Step != Config::stepInGame) return;
    // Button steering; the curves of the other pad modes are the identity here.
    c->InputSteer(Config::PadMode == 1 ? force * 0.7f : force);
}

void RouterStandIn::Breaks(bool nos) {
    RunCar* c = RunLinks::car();
    if (!c || nos == isUsingNos) return;
    if (Config::Step != Config::stepInGame) {
        // Pressing nitro may start play, releasing it may not.
        if (!(nos && Config::Step == Config::stepInGameButNotReady)) return;
        Config::Step = Config::stepInGame;
    }
    isUsingNos = nos;
    c->InputNos(nos);
    if (nos) c->InputMotor(1);
}
