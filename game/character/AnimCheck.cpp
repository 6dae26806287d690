/*
 * Moves a texture offset back and forth: start resets the shared material and picks the first of
 * the object's materials, which update then scrolls.
 */
#include "game/character/AnimCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void AnimCheck::start() {
    sky::MeshRenderer* r = gameObject().getComponent<sky::MeshRenderer>();
    if (!r) return;
    if (auto shared = r->sharedMaterial()) shared->setMainTextureOffset({0, 0});
    const auto& own = r->materials();
    if (!own.empty()) _material = own.front();
}

void AnimCheck::update() {
    curCount.y += sky::Time::deltaTime() * Speed * float(sens);
    // Limit.x is the lower and Limit.y the upper bound. The sign is set by side, not toggled, so a
    // long overshoot can't trap it.
    if (curCount.y > Limit.y) sens = -1;
    else if (curCount.y < Limit.x) sens = 1;
    if (_material) _material->setMainTextureOffset(curCount);
}
