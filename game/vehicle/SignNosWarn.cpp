/*
 * Two named callbacks change the colour and schedule each other, so no update is needed. awake
 * must bind both names before start sets off the first delayed call.
 */
#include "game/vehicle/SignNosWarn.h"

#include "engine/render/Material.h"

void SignNosWarn::awake() {
    bindMethod("ChangeColorWhite", [this] { ChangeColorWhite(); });
    bindMethod("ChangeColorWarn", [this] { ChangeColorWarn(); });
}

void SignNosWarn::start() { ChangeColorWhite(); }

void SignNosWarn::ChangeColorWhite() {
    if (mat) mat->color = sky::Color::white();
    invoke("ChangeColorWarn", 0.4f);
}

void SignNosWarn::ChangeColorWarn() {
    if (mat) mat->color = colorWarn;
    invoke("ChangeColorWhite", 0.25f);
}
