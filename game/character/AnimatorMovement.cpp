/*
 * Switches the model between two sources of motion. Character::update calls SetPositionRotation
 * each frame, which puts the model on the body while followPhysics is set; the handler installed
 * in start adds root motion when it is not.
 */
#include "game/character/AnimatorMovement.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/Character.h"
#include "game/core/Config.h"

void AnimatorMovement::start() {
    if (!animator) animator = gameObject().getComponent<sky::Animator>();
    if (sky::Animator* a = animator.get())
        a->rootMotionHandler = [this](sky::Vector3 d, sky::Quaternion q) { OnAnimatorMove(d, q); };
}

void AnimatorMovement::SetPositionRotation() {
    Character* c = character.get();
    sky::GameObject* b = physicsTransform.get();
    if (!c || !b) return;
    const sky::Vector3 f = c->horizontalForward;
    // A zero facing gives no direction to look in, so the body keeps its rotation.
    if (c->isMove && f.sqrMagnitude() > 0 && Config::Step == Config::stepInGame)
        b->transform().setRotation(sky::Quaternion::lookRotation(f));
    // Read after the turn, so the model shows the new facing in the same frame.
    if (c->followPhysics) transform().setPositionAndRotation(b->transform().position(), b->transform().rotation());
}

void AnimatorMovement::OnAnimatorMove(sky::Vector3 deltaPosition, sky::Quaternion deltaRotation) {
    Character* c = character.get();
    if (!c || c->followPhysics) return; // walking: the body's velocity moves the character
    transform().setPosition(transform().position() + deltaPosition);
    transform().setRotation(transform().rotation() * deltaRotation);
}
