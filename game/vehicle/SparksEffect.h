#pragma once
// Switches the sparks sound on its object on and off (bound to animation events and props).
#include "engine/core/Component.h"

class SparksEffect : public sky::Component {
public:
    void ActiveSparks();
    void DesactiveSparks();
};
