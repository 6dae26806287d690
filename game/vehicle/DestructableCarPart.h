#pragma once
// A body part of the car that can break off in a fast crash (the car decides when and which,
// see CarPhysics) and lies loose on the track until the next (re)start of a run puts it back.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"

class DestructableCarPart : public sky::Component {
public:
    int OneChanceOn = 2;              // breaks off with a chance of 1 in 2 × OneChanceOn when chosen
    sky::Vector3 posInitial;          // local position at creation
    bool isDestroyed = false;         // the part has broken off
    sky::Ref<sky::GameObject> parentInitial; // parent at creation

    void awake() override;
    /// Back on the car where it was made, unrotated; the loose body and its box go at frame end.
    void Repare();
};
