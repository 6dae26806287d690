#pragma once
// The frame-rate watchdog of the game scene: counts frames in one-second windows of play and,
// after the eleventh slow window (below Config::constLowFps), pauses the game and offers the
// player the low graphics level in a dialog. Armed at most once per launch (Config::checkLowFps).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class ManageQuality;

class Fps : public sky::Component {
public:
    Fps();

    float lastTime = 0;
    int currentFPS = 0;
    int nbFPS = 0;
    int countLowFps = 0;
    sky::Ref<ManageQuality> myQuality;

    void start() override;
    void update() override;

    void ShowCheckFpsDialog();
    void HideCheckFpsDialog();
    void onClick_FpsIncreasePerf();
    void onClick_FpsNo() { HideCheckFpsDialog(); }
};
