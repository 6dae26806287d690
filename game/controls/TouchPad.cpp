#include "game/controls/TouchPad.h"

#include "engine/ui/ScreenTexture.h"

void TouchPad::UpdateMe(const sky::Touch& touch) {
    if (!isActive) return;
    if (touch.phase == sky::TouchPhase::Began && touchZone.contains(touch.position) && mayClaim(touch)) {
        // A second finger that begins inside takes the pad over from the first.
        status = Config::touchDown;
        lastFingerId = touch.fingerId;
        onClaim(touch);
    } else if (touch.fingerId == lastFingerId && touch.phase != sky::TouchPhase::Began) {
        // A finger number that begins again outside is a new press, not ours.
        bool lifted = touch.phase == sky::TouchPhase::Ended || touch.phase == sky::TouchPhase::Canceled;
        status = lifted ? Config::touchUp : Config::touchMove;
    } else {
        return;
    }
    output(touch);
}

void TouchPad::ResetPad() {
    lastFingerId = -1;
    status = Config::touchNone;
    position = {};
}

void TouchPad::setActive(bool b) {
    isActive = b;
    if (!b) ResetPad();
}

void TouchPad::takeZone() {
    touchZone = myGui ? myGui->pixelInset : sky::Rect{};
    touchZoneWDiv2 = touchZone.width * 0.5f;
    touchZoneHDiv2 = touchZone.height * 0.5f;
    guiCenter = touchZone.center();
}
