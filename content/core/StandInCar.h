#pragma once
// A placeholder for the player's car under "car/KrankCar0".."car/KrankCar9" until the real car
// lands: an object that registers itself as Config::MyPlayer, nothing more. Delete this file pair
// (and its registration in CoreContent.cpp) when game/vehicle/CarPhysics arrives; the two would
// not link together.
#include "engine/core/Component.h"

class CarPhysics : public sky::Component {
public:
    explicit CarPhysics(int model = 0) : model(model) {}
    ~CarPhysics() override;
    void awake() override;

    int model; // which of the ten car prefabs this is
};

/// Registers the ten stand-in car prefabs.
void registerStandInCars();
