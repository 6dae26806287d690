#pragma once
// The development panel along the top edge of the screen: pick a checkpoint and restart the run
// there, erase the saved state, or take a respawn star away. Enabled only with Config::DEBUG.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

class DebugMission : public sky::Component {
public:
    int nbmission = 1; // the checkpoint GO restarts at, kept within 1..kLastCP

    static constexpr int kLastCP = 13;

    void start() override;
    void update() override;

    /// The panel's buttons, as the immediate-mode layer runs them.
    void OnClickMinus();
    void OnClickPlus();
    void OnClickGo();
    void OnClickReset();
    void OnClickStar();

    /// Rectangle of control k (0, 1.1, 2.2, 3, 4.2, 5), top-left based, for a screen width.
    static sky::Rect controlRect(float k, float screenWidth);
};
