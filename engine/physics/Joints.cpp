/*
 * Forwards joint changes to the current physics world, where rebuildJoint makes the Bullet
 * constraint that `connected` and `angle` read.
 */
#include "engine/physics/Joints.h"

#include "engine/physics/PhysicsInternal.h"

namespace sky {

using namespace phys;

Joint::~Joint() {
    if (rec_)
        if (WorldImpl* w = currentImpl()) w->removeJoint(this);
}

void Joint::onEnable() {
    if (WorldImpl* w = currentImpl()) w->addJoint(this);
}

void Joint::onDisable() {
    if (!rec_) return;
    if (WorldImpl* w = currentImpl()) w->removeJoint(this);
    rec_ = nullptr;
}

void Joint::reconnect() {
    if (!rec_) return;
    if (WorldImpl* w = currentImpl()) w->jointChanged(this, true);
}

void Joint::settingsChanged() {
    if (!rec_) return;
    if (WorldImpl* w = currentImpl()) w->jointChanged(this, false);
}

bool Joint::connected() const {
    // Flushes pending work first, so a joint changed just now is judged by its new state.
    if (rec_)
        if (WorldImpl* w = currentImpl()) w->flush();
    return rec_ && rec_->constraint != nullptr;
}

float HingeJoint::angle() const {
    if (!connected()) return 0;
    // Negated to undo the sign flip that rebuildJoint applies to limits and motor speed.
    return -float(static_cast<btHingeConstraint*>(rec_->constraint.get())->getHingeAngle()) * Mathf::Rad2Deg;
}

} // namespace sky
