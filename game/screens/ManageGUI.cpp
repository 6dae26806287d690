/*
 * Computes one pad size and one margin, then derives every pad rectangle from them. awake runs
 * computeSizes before SetControlRect, which only reads the stored sizes and can therefore be
 * called again alone when the left-hand option changes.
 */
#include "game/screens/ManageGUI.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/ScreenTexture.h"
#include "game/controls/GuiPad.h"
#include "game/controls/GuiPadHorizontale.h"
#include "game/controls/GuiPadVertical.h"
#include "game/controls/GuiPadXY.h"
#include "game/controls/GuiSteerWheel.h"

#include <algorithm>

void ManageGUI::awake() {
    Config::MyGUI = this;
    if (ALL_Control) Config::AllControl = ALL_Control;
    computeSizes();
    const sky::Color tint{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 100 / 255.0f};
    for (auto* img : {guiLeftPad.get(), guiRightPad.get(), guiSteerPad.get(), guiCharPad.get()})
        if (img) img->color = tint;
    SetControlRect();
}

// The tablet profiles cap the width-based size by screen density, so pads do not grow with a large
// screen. With WidthRatio 1 and 102.5 DPI, t is 102.5 * 1.6 / 164 = 1 and the tablet pad is
// min(198, 145) = 145.
void ManageGUI::computeSizes() {
    const float r = Config::WidthRatio;
    size_Pad = 198 * r;
    pad_32 = 32 * r;
    if (Config::Tablette) {
        const float t = Config::screenDPI * 1.6f / 164;
        size_Pad = std::min(198 * r, 145 * t);
        pad_32 = std::min(pad_32, 32 * t);
    }
    if (Config::MiniTablette) {
        const float m = Config::screenDPI * 1.6f / 306;
        size_Pad = std::min(size_Pad, 192 * m);
        pad_32 = std::min(pad_32, 32 * m);
    }
    // This profile comes last and assigns instead of capping, so it overrides the results above.
    if (Config::Mini) {
        size_Pad = 204 * r;
        pad_32 = 20 * r;
    }
}

// With s = 200, p = 32 and W = 1000, the left pad starts at x = 40, or at 760 in left-hand mode.
// The character pad ignores that option.
void ManageGUI::SetControlRect() {
    const float s = size_Pad, p = pad_32, q = p / 4, h = rehausseControl;
    const float W = float(sky::Screen::width()), H = float(sky::Screen::height());
    const bool L = Config::leftHand;
    auto place = [](const sky::Ref<sky::ScreenTexture>& img, sky::Rect r) { if (auto* i = img.get()) i->pixelInset = r; };
    place(guiLeftPad, {L ? W - s - (q + p) : p + q, p + h, 1.1f * s, 1.2f * s});
    place(guiRightPad, {L ? p : W - 1.35f * s - p, q + p + h, 1.35f * s, 0.5f * s});
    place(guiSteerPad, {L ? p : W - 1.1f * s - p, p + h, 1.1f * s, 1.1f * s});
    place(guiCharPad, {W - s - p, p + h, s, s});
    // The centre area leaves the same strip free on both sides: with the numbers above lookX is
    // 334, so its width is 332.
    const float lookX = 1.35f * s + 2 * p;
    place(guiCenterPad, {lookX, 0.35f * H, W - 2 * lookX, 0.5f * H});
    // The pads are started only after all rectangles are in place.
    if (auto* x = padLeftPad.get()) x->StartMe();
    if (auto* x = padRightPad.get()) x->StartMe();
    if (auto* x = padSteerPad.get()) x->StartMe();
    if (auto* x = padCharPad.get()) x->StartMe(size_Pad);
    if (auto* x = padCenterPad.get()) x->StartMe();
}

void ManageGUI::ChangeControl() {
    const auto pc = Config::PlayerControl;
    if (auto* c = CAR_Control.get()) c->setActive(pc == Config::PlayerControlEnum::Car);
    if (auto* c = CHAR_Control.get()) c->setActive(pc == Config::PlayerControlEnum::Character);
}
