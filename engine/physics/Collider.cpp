/*
 * Forwards a collider's enabling, disabling and setting changes to the current physics world.
 * While rec_ is null, setters only store their values.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsInternal.h"

namespace sky {

using namespace phys;

Collider::~Collider() {
    if (rec_)
        if (WorldImpl* w = currentImpl()) w->removeCollider(this);
}

void Collider::onEnable() {
    if (WorldImpl* w = currentImpl()) w->addCollider(this);
}

void Collider::onDisable() {
    if (!rec_) return;
    if (WorldImpl* w = currentImpl()) w->removeCollider(this);
    // Cleared even without a world, so the destructor does not ask for a second removal.
    rec_ = nullptr;
}

void Collider::setIsTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    shapeChanged();
}

void Collider::setCenter(Vector3 c) {
    center_ = c;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (!rec_) return;
    if (WorldImpl* w = currentImpl()) w->colliderChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (rec_) {
        // Pending changes are flushed before the owner is read; a StaticBody owner yields null.
        if (WorldImpl* w = currentImpl()) w->flush();
        if (rec_ && rec_->owner) return rec_->owner->rb;
        return nullptr;
    }
    return gameObject().getComponentInParent<Rigidbody>();
}

} // namespace sky
