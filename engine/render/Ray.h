#pragma once
// A half-line from `origin` along unit `direction` (screen rays, picking).
#include "engine/math/Math.h"

namespace sky {

struct Ray {
    Vector3 origin{};
    Vector3 direction{0, 0, 1};
    Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

} // namespace sky
