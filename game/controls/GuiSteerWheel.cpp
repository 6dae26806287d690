/*
 * Adds up the finger's turning around the centre into wheelAngle and outputs it as a share of
 * maximumAngle. Each move is measured against wheelTempAngle, which onClaim sets first, so
 * grabbing the wheel does not make it jump. After release update unwinds the angle, and lateUpdate
 * draws the wheel from it.
 */
#include "game/controls/GuiSteerWheel.h"

#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Immediate.h"
#include "engine/ui/ScreenTexture.h"

#include <cmath>

void GuiSteerWheel::StartMe() {
    isActive = true;
    position = {};
    takeZone();
    const float H = float(sky::Screen::height());
    // Both drawing values count y from the top: with H = 1080 and a 220 pixel zone at y 32, the
    // centre is at 938 and the top edge at 828.
    wheelCenter = {touchZone.x + touchZoneWDiv2, H - touchZone.y - touchZoneHDiv2};
    wheelPosition = {touchZone.x, H - touchZone.y - touchZone.height, touchZone.width, touchZone.height};
    wheelAngle = 0;
    if (auto* g = myGui.get()) {
        if (g->texture) wheelTexture = g->texture;
        g->visible = false;
    }
}

// wheelAngle is left alone so that update can turn the wheel back gradually, although the steering
// output drops to 0 at once.
void GuiSteerWheel::ResetPad() {
    lastFingerId = -1;
    status = Config::touchNone;
    position = {};
}

float GuiSteerWheel::angleOf(sky::Vector2 p) const { return sky::Vector2::angle({0, 1}, p - guiCenter); }

void GuiSteerWheel::onClaim(const sky::Touch& touch) { wheelTempAngle = angleOf(touch.position); }

void GuiSteerWheel::output(const sky::Touch& touch) {
    if (status == Config::touchMove) {
        const sky::Vector2 p = touch.position;
        float a = angleOf(p);
        // Inside the small dead circle the wheel holds but the reference follows the finger.
        if ((p - guiCenter).magnitude() > 0.1f * touchZone.width) {
            float d = a - wheelTempAngle;
            // Measured from straight up, the angle grows downwards on both sides, so the side
            // gives the sign: going from 30 to 50 degrees adds 20 on the right and subtracts 20 on
            // the left.
            wheelAngle += p.x > guiCenter.x ? d : -d;
        }
        wheelAngle = sky::Mathf::clamp(wheelAngle, -maximumAngle, maximumAngle);
        wheelTempAngle = a;
    }
    position.x = maximumAngle != 0 ? wheelAngle / maximumAngle : 0;
}

void GuiSteerWheel::update() {
    if (status != Config::touchNone || sky::Mathf::approximately(wheelAngle, 0)) return;
    float step = wheelFreeSpeed * sky::Time::deltaTime();
    wheelAngle = step > std::fabs(wheelAngle) ? 0 : wheelAngle - sky::Mathf::sign(wheelAngle) * step;
}

void GuiSteerWheel::lateUpdate() {
    if (!showWheel || !wheelTexture || wheelPosition.width <= 0) return;
    const float H = float(sky::Screen::height());
    sky::UIImmediate::drawTextureRotated(sky::UIImmediate::fromTopLeft(wheelPosition), wheelTexture.get(), wheelAngle,
                                         {wheelCenter.x, H - wheelCenter.y}, colorAlpha);
}
