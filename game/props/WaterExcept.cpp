/*
 * Counts car-layer colliders in and out, so the exemption ends with the last one leaving, not the
 * first; uncounted exits are ignored.
 */
#include "game/props/WaterExcept.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace {
constexpr int kCarLayer = 8;
}

void WaterExcept::onTriggerEnter(sky::Collider& other) {
    if (other.gameObject().layer() != kCarLayer) return;
    ++nbCol;
    exceptWater = true;
}

void WaterExcept::onTriggerExit(sky::Collider& other) {
    if (other.gameObject().layer() != kCarLayer || nbCol <= 0) return;
    if (--nbCol == 0) exceptWater = false;
}
