#include "game/core/CosSinFast.h"

#include "game/core/Config.h"

#include <cmath>

void CosSinFast::InitTab() {
    mconst = float(lookupTableSize) / Config::TwoPi;
    // The running angle accumulates the step in single precision (not i * step): the animators
    // were tuned against exactly these entries.
    const float step = Config::TwoPi / float(lookupTableSize);
    float angle = 0.0f;
    for (int i = 0; i < lookupTableSize; ++i) {
        mSin[size_t(i)] = std::sin(angle);
        mCos[size_t(i)] = std::cos(angle);
        angle += step;
    }
    built_ = true;
}

int CosSinFast::index(float radians) {
    if (!built_) InitTab();
    if (!std::isfinite(radians)) return 0;
    float r = std::fmod(radians, Config::TwoPi);
    if (r < 0.0f) r += Config::TwoPi;
    if (r >= Config::TwoPi) r = 0.0f; // a tiny negative angle can round up to 2π
    int i = int(std::floor(r * mconst));
    return i < 0 ? 0 : (i >= lookupTableSize ? lookupTableSize - 1 : i);
}
