#pragma once
// A tunnel volume inside the water: while any of the car's colliders is inside it, the water
// around it does not fail the run (the underwater tunnel).
#include "engine/core/Component.h"

class WaterExcept : public sky::Component {
public:
    bool exceptWater = false; // the tunnel holds the car
    int nbCol = 0;            // car colliders inside the volume

    void onTriggerEnter(sky::Collider& other) override;
    void onTriggerExit(sky::Collider& other) override;
};
