#pragma once
// The record on a trigger volume tagged "DecrocheCam": when the car drives in, the game camera
// leaves it for a detach shot from `DecrochePos`, flying along the car's heading. The car sends
// "DecrocheCar" to the volume; this component answers by starting the shot.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace sky {
class GameObject;
}

class DecrocheCam : public sky::Component {
public:
    float DecrocheTime = 2.0f;   // s of game time the shot lasts
    float DecrocheSpeed = 20.0f; // m/s of game time along the car's heading
    bool SlowMotion = false;     // slow the game during the first half of the shot
    sky::Ref<sky::GameObject> DecrochePos; // where the camera jumps to; the volume itself when unset

    /// Starts the game camera's detach shot with this record (ignored while one runs).
    void DecrocheCar();

    void awake() override;
};
