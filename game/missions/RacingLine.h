#pragma once
// The line a good driver takes through the course, kept with the track's data: points every few
// metres along the road with the speed to carry there and where nitro pays. The autopilot
// follows it; the scene carries it on the object "RacingLine".
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <vector>

class RacingLine : public sky::Component {
public:
    struct Point {
        sky::Vector3 position;  // on the road surface
        float speed = 30;       // m/s to carry here
        bool nitro = false;     // nitro pays here
        float width = 14;       // m of road
        bool airborne = false;  // over a gap: hold the line, no steering
    };
    std::vector<Point> points;
    /// Distance along the line to stop and wait for the start barrier (m from the first point).
    float barrierStop = 0;
};
