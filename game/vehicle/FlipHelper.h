#pragma once
// Puts a car back on its wheels when it has lain on its roof or side for `MaxFlippedTime`
// seconds of play: lifted 2 m and turned to its heading alone. Counts only while the run is on,
// so a pause or an intro never flips anyone.
#include "engine/core/Component.h"

class FlipHelper : public sky::Component {
public:
    float MaxFlippedTime = 5.0f; // s upside down (up axis y <= 0) before the flip
    float m_LastTimeUp = 0.0f;   // game time of the last upright moment
    sky::Transform* thisTransform = nullptr;

    void awake() override;
    void update() override;
};
