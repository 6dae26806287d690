#pragma once
// A pickup on the track: the first time the car or the driver enters it, the run applies its
// bonus (GetBonusNos: a full nitro gauge) and the pickup goes away.
#include "engine/core/Component.h"

class BonusNos : public sky::Component {
public:
    bool once = false; // taken

    void onTriggerEnter(sky::Collider& other) override;
};
