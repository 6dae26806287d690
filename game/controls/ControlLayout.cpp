/*
 * Turns the screen profile into pad sizes and the sizes into rectangles, then hands each pad its
 * rectangle and starts it. The sizes are worked out once, in awake, and stay in size_Pad and
 * pad_32. SetControlRect reads them together with the current screen size and hand setting, so it
 * can run again whenever either changes, but it does not resize the pads.
 */
#include "game/controls/ControlLayout.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/ScreenTexture.h"
#include "game/controls/GuiPad.h"
#include "game/controls/GuiPadHorizontale.h"
#include "game/controls/GuiPadVertical.h"
#include "game/controls/GuiPadXY.h"
#include "game/controls/GuiSteerWheel.h"

#include <algorithm>

PadMetrics padMetrics() {
    const float r = Config::WidthRatio;
    PadMetrics m{198 * r, 32 * r};
    if (Config::Tablette) {
        // At 164 dpi t is 1.6, so the pad is capped at 145 * 1.6 = 232 pixels and the margin at
        // 51.2.
        float t = Config::screenDPI * 1.6f / 164;
        m.size_Pad = std::min(198 * r, 145 * t);
        m.pad_32 = std::min(m.pad_32, 32 * t);
    }
    if (Config::MiniTablette) {
        float t = Config::screenDPI * 1.6f / 306;
        m.size_Pad = std::min(m.size_Pad, 192 * t);
        m.pad_32 = std::min(m.pad_32, 32 * t);
    }
    // Replaces the tablet results instead of capping them, so this test has to stay last.
    if (Config::Mini) m = {204 * r, 20 * r};
    return m;
}

PadRects padRects(float s, float p, float h, float W, float H, bool leftHand) {
    const float q = p / 4;
    // With s = 200 and p = 32 this is 334, the button pad's width plus a margin on both sides; on
    // a 1280 pixel wide screen the look pad is then 612 wide. The stick and the look pad ignore
    // leftHand.
    const float lookX = 1.35f * s + 2 * p;
    PadRects r;
    r.throttle = {leftHand ? W - s - (q + p) : p + q, p + h, 1.1f * s, 1.2f * s};
    r.buttons = {leftHand ? p : W - 1.35f * s - p, q + p + h, 1.35f * s, 0.5f * s};
    r.wheel = {leftHand ? p : W - 1.1f * s - p, p + h, 1.1f * s, 1.1f * s};
    r.stick = {W - s - p, p + h, s, s};
    r.look = {lookX, 0.35f * H, W - 2 * lookX, 0.5f * H};
    return r;
}

void ControlLayout::awake() {
    if (ALL_Control) Config::AllControl = ALL_Control;
    PadMetrics m = padMetrics();
    size_Pad = m.size_Pad;
    pad_32 = m.pad_32;
    // The pictures are drawn light; the tint keeps them in the background of the scene.
    const sky::Color tint{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 100 / 255.0f};
    TouchPad* tinted[] = {padLeftPad.get(), padRightPad.get(), padSteerPad.get(), padCharPad.get()};
    for (TouchPad* p : tinted)
        if (p && p->myGui) p->myGui->color = tint;
    SetControlRect();
}

namespace {
void place(TouchPad* pad, const sky::Rect& r) {
    if (pad)
        if (auto* g = pad->myGui.get()) g->pixelInset = r;
}
} // namespace

void ControlLayout::SetControlRect() {
    PadRects r = padRects(size_Pad, pad_32, rehausseControl, float(sky::Screen::width()),
                          float(sky::Screen::height()), Config::leftHand);
    // The rectangle goes in before StartMe, which takes the touch zone and derives the pad's
    // thresholds from it. StartMe also clears the pad's output.
    if (auto* p = padLeftPad.get()) place(p, r.throttle), p->StartMe();
    if (auto* p = padRightPad.get()) place(p, r.buttons), p->StartMe();
    if (auto* p = padSteerPad.get()) place(p, r.wheel), p->StartMe();
    if (auto* p = padCharPad.get()) place(p, r.stick), p->StartMe(size_Pad);
    if (auto* p = padCenterPad.get()) place(p, r.look), p->StartMe();
}

void ControlLayout::ChangeControl() {
    const auto pc = Config::PlayerControl;
    if (auto* c = CAR_Control.get()) c->setActive(pc == Config::PlayerControlEnum::Car);
    if (auto* c = CHAR_Control.get()) c->setActive(pc == Config::PlayerControlEnum::Character);
}
