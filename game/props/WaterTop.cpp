/*
 * Fails the run when the car's tagged volume enters the water during play. The tunnel flag, kept
 * by WaterExcept, is read only at that entry, so the car must already be counted inside the tunnel
 * for the exemption to hold.
 */
#include "game/props/WaterTop.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Config.h"
#include "game/missions/RunLinks.h"
#include "game/props/WaterExcept.h"

namespace {
constexpr int kCarLayer = 8;
}

void WaterTop::awake() {
    for (sky::Transform* child : transform().children())
        if (auto* t = child->gameObject().getComponentInChildren<WaterExcept>(true)) {
            myTunnel = t;
            break;
        }
}

void WaterTop::onTriggerEnter(sky::Collider& other) {
    if (Config::Step != Config::stepInGame && Config::Step != Config::stepInGameButNotReady) return;
    if (auto* tunnel = myTunnel.get())
        if (tunnel->exceptWater) return;
    if (other.gameObject().layer() != kCarLayer || !other.gameObject().compareTag(kTopWaterTag)) return;
    if (RunCar* car = RunLinks::car()) car->FailedWater();
}
