#pragma once
// The command router: turns the input methods' abstract commands into operations on what the
// player controls (the car, the on-foot character) or on the game camera, and decides by the
// game step whether a command counts. While the car waits at the start, the first drive input
// starts play. Commands reach their targets through ControlTargets::game() unless `targets` is set.
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "game/controls/ControlTargets.h"

class PlayerMove : public sky::Component {
public:
    sky::AnimationCurve TURN_CURVE_WHEEL = sky::AnimationCurve::linear(0, 0, 1, 1);
    sky::AnimationCurve TURN_CURVE_TILT = sky::AnimationCurve::linear(0, 0, 1, 1);
    bool isUsingNos = false;
    ControlTargets* targets = nullptr; // null: the game's

    void StartMe();

    // ---- car -----------------------------------------------------------------------------
    void CAR_Forward(float force);
    void CAR_Turn(float force);
    /// The nitro command, press (true) and release (false).
    void Breaks(bool nos);
    // ---- character ---------------------------------------------------------------------------
    void CHAR_Forward(float force);
    void CHAR_Turn(float force);
    // ---- camera ------------------------------------------------------------------------------
    void ResetView(bool b);
    void RotateView(float x, float y);
    // ---- direct actions ------------------------------------------------------------------------
    void Action() {}
    void ChangePlayerControl();
    void CharacterRagdoll();
    void CharacterCarIn();
    void CharacterCarOut();

    /// Steering value for a command `force` under the current PadMode.
    float steerFor(float force) const;

private:
    ControlTargets& t() const { return targets ? *targets : ControlTargets::game(); }
};
