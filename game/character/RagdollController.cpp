#include "game/character/RagdollController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/AnimatorMovement.h"
#include "game/character/BloodController.h"
#include "game/character/Character.h"
#include "game/character/CharacterLinks.h"
#include "game/character/CharacterSteer.h"
#include "game/character/IKController.h"
#include "game/core/Config.h"
#include "game/vehicle/CarPhysics.h"

namespace {

sky::Transform* findDeep(sky::Transform& from, std::string_view name) {
    for (sky::Transform* child : from.children()) {
        if (child->gameObject().name() == name) return child;
        if (sky::Transform* t = findDeep(*child, name)) return t;
    }
    return nullptr;
}

// Takes a component out of this frame's work at once (a disabled component gets no more calls)
// and destroys it at the end of the frame.
void removeNow(sky::Component* c) {
    if (!c) return;
    c->setEnabled(false);
    sky::GameObject::destroy(c);
}

} // namespace

void RagdollController::awake() {
    if (!Hips)
        if (sky::Transform* h = findDeep(transform(), "Hips")) Hips = &h->gameObject();
    allM.clear();
    allR.clear();
    allC.clear();
    for (auto* m : gameObject().getComponentsInChildren<sky::MeshRenderer>(true)) allM.emplace_back(m);
    for (auto* r : gameObject().getComponentsInChildren<sky::Rigidbody>(true)) allR.emplace_back(r);
    for (auto* c : gameObject().getComponentsInChildren<sky::Collider>(true)) allC.emplace_back(c);
    DisableRagdoll();
}

void RagdollController::DisableRagdoll() {
    for (auto& r : allR)
        if (sky::Rigidbody* rb = r.get()) rb->setIsKinematic(true);
    for (auto& c : allC)
        if (sky::Collider* col = c.get()) col->setIsTrigger(true);
}

sky::Vector3 RagdollController::LaunchVelocity() const {
    if (Config::PlayerControl == Config::PlayerControlEnum::Car) {
        // The driver dies in his seat: he keeps most of the car's momentum and is thrown up and
        // out to one side, clear of the body shell.
        sky::Vector3 car;
        if (CarPhysics* p = Config::MyPlayer.get()) {
            sky::Rigidbody* rb = p->thisRigidbody ? p->thisRigidbody : p->gameObject().getComponent<sky::Rigidbody>();
            if (rb) car = rb->velocity();
        }
        const float side = sky::Random::range(0, 2) == 0 ? -kLaunchSide : kLaunchSide;
        return car * kLaunchCarShare + sky::Vector3{side, kLaunchUp, 0};
    }
    const Character* c = character.get();
    const sky::Rigidbody* body = c ? c->body.get() : nullptr;
    return body ? body->velocity() : sky::Vector3{};
}

void RagdollController::EnableRagdoll() {
    if (!isAlive) return;
    isAlive = false;

    // The car no longer pushes the body around (he may be lying in it), for the rest of the run.
    sky::Physics::ignoreLayerCollision(kLayerCharacter, kLayerCar, true);

    Character* c = character.get();
    sky::GameObject* root = c ? c->originalParent.get() : Config::MyCharacterGO.get();
    if (root) root->transform().setParent(nullptr, true);

    const sky::Vector3 launch = LaunchVelocity();

    sky::Rigidbody* body = c ? c->body.get() : nullptr;
    if (c) {
        removeNow(c->animator.get());
        removeNow(c->animatorMovement.get());
        removeNow(c->myCharSteer.get());
        removeNow(c->bodyCollider.get());
        removeNow(body);
        removeNow(c->ik.get());
        removeNow(c);
    } else {
        removeNow(gameObject().getComponent<sky::Animator>());
        removeNow(gameObject().getComponent<AnimatorMovement>());
        removeNow(gameObject().getComponent<IKController>());
    }

    for (auto& r : allR) {
        sky::Rigidbody* rb = r.get();
        if (!rb || rb == body) continue;
        rb->setIsKinematic(false);
        rb->setVelocity(launch);
        rb->setCollisionDetectionMode(sky::CollisionDetectionMode::Continuous);
    }
    for (auto& col : allC)
        if (sky::Collider* k = col.get()) k->setIsTrigger(false);
    // allM: our renderers bound each mesh from its current pose every frame, so a ragdoll thrown
    // out of the view keeps being drawn right without a setting for it.

    if (BloodController* blood = Config::MyBlood.get()) blood->GoDeath();
    CharacterLinks::get().ChangeControlFocus(Config::PlayerControlEnum::Ragdoll, false);
}
