/*
 * Reports a collision's first contact point with the full length of the relative velocity, so
 * sliding speed counts too.
 */
#include "game/character/BloodPart.h"

#include "engine/physics/PhysicsTypes.h"
#include "game/character/BloodController.h"
#include "game/core/Config.h"

void BloodPart::onCollisionEnter(const sky::Collision& c) {
    if (c.contactCount <= 0) return;
    if (BloodController* blood = Config::MyBlood.get())
        blood->GetColisionFromPart(c.contact(0).point, c.relativeVelocity.magnitude());
}
