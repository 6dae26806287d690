#pragma once
// Seedable random numbers (one stream for the whole game, seeded fixed in headless runs).
#include "engine/math/Math.h"

#include <cstdint>

namespace sky {

class Random {
public:
    static void seed(uint64_t s);
    /// Uniform in [0, 1].
    static float value();
    /// Uniform float in [lo, hi].
    static float range(float lo, float hi);
    /// Uniform int in [lo, hi) (hi exclusive, as game code expects for indices).
    static int range(int lo, int hi);
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
};

} // namespace sky
