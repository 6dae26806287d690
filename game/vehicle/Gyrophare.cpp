/*
 * One running phase drives three sine waves, and each colour's pair of flares shares a wave, so
 * both flares of a pair stay in step. Switching off also disables the component, so the phase
 * stops and later resumes from the same point.
 */
#include "game/vehicle/Gyrophare.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/LensFlare.h"

#include <cmath>

namespace {
void setBright(sky::LensFlare* f, float b) {
    if (f) f->brightness = b;
}
void enableFlare(sky::LensFlare* f, bool on) {
    if (f) f->setEnabled(on);
}
} // namespace

void Gyrophare::SetActive(bool yes) {
    isActive = yes;
    setEnabled(yes);
    for (sky::LensFlare* f : {blue, red, white, blue2, red2, white2}) enableFlare(f, yes);
}

void Gyrophare::update() {
    time += sky::Time::deltaTime() * 15.0f;
    // Shifts the sine above zero: with MaxBright 6 the brightness is 3 ± 3.
    const float half = MaxBright * 0.5f;
    const float r = half + half * std::sin(time);
    const float w = half + half * std::sin(time + sky::Mathf::PI * 0.5f);
    const float b = half + half * std::sin(time + sky::Mathf::PI);
    setBright(red, r);
    setBright(red2, r);
    setBright(white, w);
    setBright(white2, w);
    setBright(blue, b);
    setBright(blue2, b);
}
