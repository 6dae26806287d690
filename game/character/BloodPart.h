#pragma once
// On a bone collider whose hits sound and bleed: reports each contact to Config::MyBlood.
#include "engine/core/Component.h"

class BloodPart : public sky::Component {
public:
    void onCollisionEnter(const sky::Collision& c) override;
};
