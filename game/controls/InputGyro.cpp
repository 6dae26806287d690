/*
 * Clamps the scaled acceleration and divides it: 0.2 g gives 18, and 18 / 35 is about 0.51.
 */
#include "game/controls/InputGyro.h"

#include "engine/input/Input.h"
#include "engine/math/Math.h"

float InputGyro::pitchFrom(float real, float maxPitch) {
    if (maxPitch <= 0) return 0;
    return sky::Mathf::clamp(real, -maxPitch, maxPitch) / maxPitch;
}

void InputGyro::UpdateMe() {
    pitchReal = sky::Input::acceleration().x * 90;
    pitch = pitchFrom(pitchReal, maxPitch);
}
