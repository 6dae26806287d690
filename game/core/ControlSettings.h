#pragma once
// Response curves that shape the player's input, tuned per scene. The car's wheel and tilt
// steering and the character's walk and turn read them through Config::MyControlSetting.
// Every curve defaults to the identity on [0, 1], so an untuned scene passes input through.
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"

class ControlSettings : public sky::Component {
public:
    sky::AnimationCurve FORWARD_CURVE = identity();
    sky::AnimationCurve TURN_CURVE = identity();
    sky::AnimationCurve STRAFE_CURVE = identity();
    sky::AnimationCurve THRUST_CURVE = identity();
    sky::AnimationCurve GYRO_CURVE = identity();
    sky::AnimationCurve TURN_CURVE_STICK = identity();
    sky::AnimationCurve TURN_CURVE_WHEEL = identity(); // car steer = curve(|input|) * sign(input), wheel mode
    sky::AnimationCurve TURN_CURVE_TILT = identity();  // the same in tilt mode
    sky::AnimationCurve SPEED_ATTENUATION_TURN = identity(); // character: highest walk input per turn angle
    sky::AnimationCurve TURN_ATTENUATION = identity();       // character: turn value from the pad's x

    void awake() override;

    static sky::AnimationCurve identity() { return sky::AnimationCurve::linear(0, 0, 1, 1); }
};
