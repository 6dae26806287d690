/*
 * Records where the part hangs when it is created and uses that record to undo
 * CarPhysics::BreakOff, which detached the part and gave it a body and a box.
 */
#include "game/vehicle/DestructableCarPart.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

void DestructableCarPart::awake() {
    posInitial = transform().localPosition();
    sky::Transform* p = transform().parent();
    parentInitial = p ? &p->gameObject() : nullptr;
}

void DestructableCarPart::Repare() {
    if (!isDestroyed) return; // still on the car: nothing moved, nothing to remove
    isDestroyed = false;
    sky::GameObject* parent = parentInitial.get();
    // Parent first, because the position and rotation set next are relative to it. A parent that
    // is gone leaves the part at the scene root.
    transform().setParent(parent ? &parent->transform() : nullptr, false);
    transform().setLocalPosition(posInitial);
    transform().setLocalRotation(sky::Quaternion::identity());
    if (auto* body = gameObject().getComponent<sky::Rigidbody>()) sky::GameObject::destroy(body);
    if (auto* box = gameObject().getComponent<sky::BoxCollider>()) sky::GameObject::destroy(box);
}
