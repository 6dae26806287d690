#pragma once
// A short-lived sign: its object is gone 1.8 s after its first frame.
#include "engine/core/Component.h"

class NoFuel : public sky::Component {
public:
    void start() override;
};
