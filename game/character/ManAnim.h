#pragma once
// A standing figure on the phone: "phonelong" at once, its ring after 1 s, "waiting" after 25 s.
#include "engine/core/Component.h"

class ManAnim : public sky::Component {
public:
    static constexpr float kPhoneRingDelay = 1.0f; // s
    static constexpr float kWaitingDelay = 25.0f;  // s
    static constexpr float kFade = 0.03f;          // of a transition to "waiting"

    void AudioPhone();
    void AnimWaiting();

    void awake() override;
    void start() override;
};
