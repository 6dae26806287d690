#include "game/controls/PlayerMove.h"

#include "game/core/ControlSettings.h"

#include <cmath>

namespace {
bool inGame() { return Config::Step == Config::stepInGame; }
bool waiting() { return Config::Step == Config::stepInGameButNotReady; }
bool runStep() { return inGame() || waiting(); }
template <class F, class... A> void call(const F& f, A... a) {
    if (f) f(a...);
}
} // namespace

void PlayerMove::StartMe() {
    if (auto* s = Config::MyControlSetting.get()) {
        TURN_CURVE_WHEEL = s->TURN_CURVE_WHEEL;
        TURN_CURVE_TILT = s->TURN_CURVE_TILT;
    }
    // The car stands on its handbrake until the player's first drive input.
    if (t().hasCar && t().hasCar()) call(t().InputBreak, 1.0f);
}

void PlayerMove::CAR_Forward(float force) {
    if (inGame()) {
        // Throttle is all or nothing; nitro alone drives forward.
        bool idle = sky::Mathf::approximately(force, 0) && !isUsingNos;
        call(t().InputMotor, idle ? 0.0f : sky::Mathf::sign(force));
    } else if (waiting() && force != 0) {
        // This command only starts play; the car moves from the next one.
        Config::Step = Config::stepInGame;
        call(t().InputBreak, 0.0f);
    }
}

float PlayerMove::steerFor(float force) const {
    const float s = sky::Mathf::sign(force);
    switch (Config::PadMode) {
    case 1: return force * 0.7f;
    case 2: return TURN_CURVE_WHEEL.evaluate(std::fabs(force)) * s;
    default: return TURN_CURVE_TILT.evaluate(std::fabs(force)) * s;
    }
}

void PlayerMove::CAR_Turn(float force) {
    if (inGame()) call(t().InputSteer, steerFor(force));
}

void PlayerMove::Breaks(bool nos) {
    if (nos == isUsingNos) return;
    if (!inGame()) {
        // A release always lets go: nitro held when a run was lost or paused is not still held
        // when the next one starts (the next press would be lost and the car would boost).
        if (!nos) {
            isUsingNos = false;
            call(t().InputNos, false);
            return;
        }
        if (!waiting()) return;
        Config::Step = Config::stepInGame;
        call(t().InputBreak, 0.0f); // a nitro start drives off at once, like the first throttle
    }
    isUsingNos = nos;
    call(t().InputNos, nos);
    if (nos) call(t().InputMotor, 1.0f);
}

void PlayerMove::CHAR_Forward(float force) {
    if (inGame()) call(t().InputPadY, force);
    else if (waiting() && force != 0) Config::Step = Config::stepInGame;
}

void PlayerMove::CHAR_Turn(float force) {
    if (inGame()) call(t().InputPadX, force);
    else if (waiting() && force != 0) Config::Step = Config::stepInGame;
}

void PlayerMove::ResetView(bool b) {
    if (runStep()) call(t().setResetView, b);
}

void PlayerMove::RotateView(float x, float y) {
    if (runStep()) call(t().setRotate, sky::Vector3{x, y, 0});
}

void PlayerMove::ChangePlayerControl() { call(t().ChangeControlFocus, Config::PlayerControlEnum::Car, false); }
void PlayerMove::CharacterRagdoll() { call(t().InputKill); }
void PlayerMove::CharacterCarIn() { call(t().OnClickGetInCar); }
void PlayerMove::CharacterCarOut() { call(t().OnClickGetOutCar); }
