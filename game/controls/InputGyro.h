#pragma once
// Tilt steering: the device's sideways acceleration turned into a steering value, full at
// `maxPitch` (about 23 degrees from level). No calibration or dead zone here; the tilt
// response curve shapes it downstream.
#include "engine/core/Component.h"

class InputGyro : public sky::Component {
public:
    float pitchReal = 0; // acceleration x (g) x 90
    float pitch = 0;     // -1..1, right side down is positive
    float maxPitch = 35;

    void StartMe() {}
    void UpdateMe();
    /// The steering value for a given pitchReal.
    static float pitchFrom(float pitchReal, float maxPitch);
};
