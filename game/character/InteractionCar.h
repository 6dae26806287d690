#pragma once
// The car as an interactive object: the door opens on reaching it, the character rides with the
// car, seating hands control to the car and getting out hands it back.
#include "game/character/InteractiveObject.h"

namespace sky {
class Animator;
}
class CarPhysics;

class InteractionCar : public InteractiveObject {
public:
    sky::Ref<sky::Animator> frontLeftDoor;  // the door's animation ("DoorIn", "DoorOut")
    std::string animatorTriggerInterrupt;   // the character's get-out trigger
    bool isPassenger = false;               // entering does not take the wheel
    sky::Ref<CarPhysics> car;               // found on the root when empty

    void ReachInteraction(Character& c) override;
    void StartInteraction(Character& c) override;
    void InterruptInteraction(Character& c) override;

    CarPhysics* carPhysics();
    bool doorTornOff();
};
