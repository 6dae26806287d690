#pragma once
// The start line: the car or the driver crossing it before the run has begun starts the clock,
// the count-down and the barrier.
#include "engine/core/Component.h"

class StartRaceTrigger : public sky::Component {
public:
    void onTriggerEnter(sky::Collider& other) override;
};
