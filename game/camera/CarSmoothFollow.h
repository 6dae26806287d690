#pragma once
// A plain chase camera for the car: stays `distance` behind and `height` above it, turns with
// the car's heading on a spring and backs off further the faster the car goes. Finds the car
// (the object tagged "Player") on its first frame; without one it does nothing.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace sky {
class Rigidbody;
}

class CarSmoothFollow : public sky::Component {
public:
    sky::Ref<sky::GameObject> target;          // followed object; "Player" when unset
    sky::Ref<sky::Rigidbody> parentRigidbody;  // gives the speed; the target's when unset
    float distance = 20.0f;          // m behind at rest
    float height = 5.0f;             // m above the target
    float heightDamping = 2.0f;      // per second
    float lookAtHeight = 0.0f;       // m above the target's origin that is looked at
    float rotationSnapTime = 0.3f;   // s, yaw spring
    float distanceSnapTime = 0.0f;   // s, distance spring
    float distanceMultiplier = 0.0f; // extra m of distance per m/s of speed

    sky::Vector3 lookAtVector{};
    float usedDistance = 0;
    float wantedRotationAngle = 0, currentRotationAngle = 0;
    float wantedHeight = 0, currentHeight = 0;
    sky::Vector3 wantedPosition{};
    float yVelocity = 0, zVelocity = 0;

    void start() override;
    void lateUpdate() override;
};
