#pragma once
// Keeps its object alive across scene loads (the click sound, the publisher services).
#include "engine/core/Component.h"

class DontDestroy : public sky::Component {
public:
    void awake() override;
};
