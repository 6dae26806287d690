/*
 * Turns the held side into a target of full lock and moves position.x towards it while touched;
 * update brings it back once the status is touchNone.
 */
#include "game/controls/GuiPadHorizontale.h"

#include "engine/core/Time.h"

#include <cmath>

void GuiPadHorizontale::StartMe() {
    isActive = true;
    position = targetPosition = {};
    takeZone();
}

void GuiPadHorizontale::ResetPad() {
    TouchPad::ResetPad();
    targetPosition = {};
}

void GuiPadHorizontale::output(const sky::Touch& touch) {
    targetPosition.x = sky::Mathf::sign(touch.position.x - guiCenter.x);
    if (sky::Mathf::sign(position.x) != targetPosition.x) position.x = 0;
    position.x = sky::Mathf::moveTowards(position.x, targetPosition.x, rampSpeed * sky::Time::deltaTime());
}

void GuiPadHorizontale::update() {
    if (status != Config::touchNone || sky::Mathf::approximately(position.x, 0)) return;
    float step = returnSpeed * sky::Time::deltaTime();
    // At 60 frames per second the step is about 0.17; one larger than the remainder lands on 0
    // instead of overshooting.
    position.x = step > std::fabs(position.x) ? 0 : position.x - sky::Mathf::sign(position.x) * step;
}
