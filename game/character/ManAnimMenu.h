#pragma once
// A menu figure: one in four answers the phone ("phonelong" after 2 s, "waiting" after 27 s).
#include "engine/core/Component.h"

class ManAnimMenu : public sky::Component {
public:
    void AnimPhone();
    void AnimWaiting();

    void awake() override;
};
