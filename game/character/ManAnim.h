#pragma once
// A standing figure on the phone: "phonelong" at once, its ring after 1 s, "waiting" after 25 s.
#include "engine/core/Component.h"

class ManAnim : public sky::Component {
public:
    void AudioPhone();
    void AnimWaiting();

    void awake() override;
    void start() override;
};
