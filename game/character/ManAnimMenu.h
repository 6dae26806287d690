#pragma once
// A menu figure: one in four answers the phone ("phonelong" after 2 s, "waiting" after 27 s).
#include "engine/core/Component.h"

class ManAnimMenu : public sky::Component {
public:
    static constexpr float kPhoneDelay = 2.0f;    // s
    static constexpr float kWaitingDelay = 27.0f; // s
    static constexpr float kFade = 0.03f;         // of a transition

    void AnimPhone();
    void AnimWaiting();

    void awake() override;
};
