#pragma once
// Spins its object about one of its own axes at a steady rate (display wheels, rotors, fans).
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class RotationWheel : public sky::Component {
public:
    sky::Vector3 direction{1, 0, 0}; // own axis
    float speed = 60.0f;             // degrees per second
    sky::Transform* thisTransform = nullptr;

    void awake() override;
    void update() override;
};
