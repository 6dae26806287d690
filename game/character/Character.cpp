/*
 * Turns stick values into a facing and a walk value and drives animator, model and body from them.
 * The axis calls just store values; update reads them, or steers to moveTarget in a scripted walk,
 * then sends the animation parameters, lets AnimatorMovement turn the body, and last sets the
 * velocity. awake has to run first, because it finds the companions and gives them their pointer
 * back to this character. CharacterMessages relays calls by name from the root to the Character
 * below it.
 */
#include "game/character/Character.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/AnimatorEvents.h"
#include "game/character/AnimatorMovement.h"
#include "game/character/CharacterInteraction.h"
#include "game/character/CharacterLinks.h"
#include "game/character/CharacterSteer.h"
#include "game/character/IKController.h"
#include "game/character/RagdollController.h"
#include "game/core/Config.h"
#include "game/core/ControlSettings.h"

using sky::Vector3;

void Character::awake() {
    Config::MyCharacter = this;
    sky::Transform* parent = transform().parent();
    originalParent = parent ? &parent->gameObject() : &gameObject();
    Config::MyCharacterGO = originalParent.get();

    body = gameObject().getComponent<sky::Rigidbody>();
    bodyCollider = gameObject().getComponent<sky::Collider>();
    if (!animator) animator = originalParent->getComponentInChildren<sky::Animator>(true);
    if (sky::GameObject* cam = sky::GameObject::findWithTag("MainCamera")) myCam = cam;

    interaction = gameObject().getComponent<CharacterInteraction>();
    myCharSteer = gameObject().getComponent<CharacterSteer>();
    if (sky::Animator* a = animator.get()) {
        sky::GameObject& model = a->gameObject();
        animatorMovement = model.getComponent<AnimatorMovement>();
        animatorEvents = model.getComponent<AnimatorEvents>();
        ik = model.getComponent<IKController>();
        ragdoll = model.getComponent<RagdollController>();
    }
    // AnimatorEvents and AnimatorMovement do nothing while their character is empty, so events and
    // root motion take effect from here on.
    if (auto* i = interaction.get()) i->character = this;
    if (auto* s = myCharSteer.get()) s->character = this;
    if (auto* e = animatorEvents.get()) e->character = this;
    if (auto* r = ragdoll.get()) r->character = this;
    if (auto* k = ik.get()) k->character = this;
    if (auto* m = animatorMovement.get()) {
        m->character = this;
        m->physicsRigidbody = body;
        m->physicsTransform = &gameObject();
        m->animator = animator;
    }
    horizontalForward = transform().forward();
    goalHorizontalForward = horizontalForward;
}

// ---- pad input ------------------------------------------------------------------------------

void Character::InputPadX(float x) {
    const float mag = std::fabs(x);
    const ControlSettings* cs = Config::MyControlSetting.get();
    // The curve shapes the size alone and the sign is put back after it; without settings -0.5
    // stays -0.5.
    inputAxeX = (cs ? cs->TURN_ATTENUATION.evaluate(mag) : mag) * sky::Mathf::sign(x);
}

void Character::InputPadY(float y) { inputAxeY = y; }

void Character::InputReset() { inputAxeX = inputAxeY = 0; }

void Character::StopCharacter() {
    directionMagnitude = 0;
    isMove = false;
}

void Character::InputInteraction(bool go) {
    if (go) {
        // Starting needs pad control, while an interrupt has to get through without it, because a
        // walk to an object has already cleared canControl.
        if (canControl) StartGoToInteraction();
    } else {
        InterruptInteraction();
    }
}

void Character::StartGoToInteraction() {
    if (auto* i = interaction.get()) i->StartGoToInteraction();
}

void Character::InterruptInteraction() {
    if (auto* i = interaction.get()) i->InterruptInteraction();
}

void Character::InputKill() {
    if (Config::Step != Config::stepInGame) return;
    if (auto* r = ragdoll.get()) r->EnableRagdoll();
    CharacterLinks::get().LostMission();
}

void Character::InputChangeControl(bool active) {
    if (!active) {
        // These run before the switch-off, since a disabled component gets no update that would
        // send IsMove false to the animator.
        InputReset();
        StopCharacter();
        SendAnimationParameters();
    }
    if (auto* c = bodyCollider.get()) c->setEnabled(active);
    if (auto* k = ik.get()) k->setEnabled(active);
    if (auto* i = interaction.get()) i->setEnabled(active);
    setEnabled(active);
}

void Character::SendAnimationParameters() {
    sky::Animator* a = animator.get();
    if (!a) return;
    a->setFloat("Vertical", directionMagnitude, speedSpeedLerp, sky::Time::fixedDeltaTime());
    a->setBool("IsMove", isMove);
}

// ---- each frame -----------------------------------------------------------------------------

void Character::update() {
    const float dt = sky::Time::deltaTime();
    if (canControl) readPads(dt);
    else if (followPhysics) walkToTarget(dt);

    SendAnimationParameters();
    // The body is turned before the velocity is set, so the push below follows this frame's
    // facing.
    if (auto* m = animatorMovement.get()) m->SetPositionRotation();

    sky::Rigidbody* rb = body.get();
    if (followPhysics && rb && !rb->isKinematic()) {
        const Vector3 f = transform().forward() * (directionMagnitude * CharacterSpeed);
        // The vertical speed is kept so that falling goes on; a walk value of 0.75 at
        // CharacterSpeed 1 gives 0.75 m/s forwards.
        rb->setVelocity({f.x, rb->velocity().y, f.z});
    }
}

void Character::readPads(float dt) {
    isMove = true;
    // Stick forward lies on x here, so the angle below is 0 for straight ahead and 90 for full
    // right.
    directionFromPad = {inputAxeY, 0, inputAxeX};
    const float padLength = directionFromPad.magnitude();
    if (padLength > 0) {
        const float sign = inputAxeX >= 0 ? 1.0f : -1.0f;
        // A stick pulled straight back measures 180 and counts as right, since 0 takes the plus
        // sign; the clamp makes it 160, and the facing ends 0.8 × 160 = 128 degrees from the
        // camera.
        goalAngle = sky::Mathf::clamp(Vector3::angle({1, 0, 0}, directionFromPad) * sign, -kMaxGoalAngle, kMaxGoalAngle);
        Vector3 camForward = myCam ? myCam->transform().forward() : Vector3::forward();
        camForward.y = 0;
        goalHorizontalForward = sky::Quaternion::angleAxis(kPadTurnFactor * currentAngle, Vector3::up()) * camForward;
    } else {
        // At rest the angle returns to 0 but goalHorizontalForward is kept, so the character does
        // not turn to the camera's heading.
        goalAngle = 0;
    }
    currentAngle = sky::Mathf::moveTowards(currentAngle, goalAngle, kTurnRate * dt);
    horizontalForward = Vector3::lerp(horizontalForward, goalHorizontalForward, speedAngleLerp * dt);

    float walk = sky::Mathf::clamp(padLength, 0.0f, kMaxPadWalk);
    if (const ControlSettings* cs = Config::MyControlSetting.get()) {
        // The turn curve can only lower the walk value: 0.75 with a cap of 0.5 becomes 0.5, with a
        // cap of 1 it stays 0.75.
        const float cap = cs->SPEED_ATTENUATION_TURN.evaluate(std::fabs(currentAngle));
        if (cap < walk) walk = cap;
    }
    directionMagnitude = walk;
}

void Character::walkToTarget(float dt) {
    directionMagnitude = kScriptedWalk;
    isMove = true;
    const Vector3 from = body ? body->transform().position() : transform().position();
    // The difference is not normalised; its length does not change the speed, which comes from
    // directionMagnitude along the body's forward.
    goalHorizontalForward = moveTarget - from;
    const CharacterInteraction* i = interaction.get();
    if (i && i->haveToSmoothRotate)
        horizontalForward = Vector3::lerp(horizontalForward, goalHorizontalForward, kSmoothWalkTurn * dt);
    else
        horizontalForward = goalHorizontalForward;
}

// ---- deadly contacts ------------------------------------------------------------------------

void Character::onTriggerEnter(sky::Collider& other) {
    if (other.gameObject().compareTag("DeadZone")) InputKill();
}

void Character::onCollisionEnter(const sky::Collision& c) {
    // Touching an object tagged Terrain is deadly in play, so surfaces meant for walking need
    // another tag.
    if (c.gameObject && c.gameObject->compareTag("Terrain")) InputKill();
}

// ---- messages to the root -------------------------------------------------------------------

Character* CharacterMessages::target() const { return gameObject().getComponentInChildren<Character>(true); }

void CharacterMessages::awake() {
    bindMessage("InputPadX", [this](const sky::MessageArg& a) {
        // A payload of another type is dropped, so an int sent to InputPadX has no effect.
        if (auto* f = std::get_if<float>(&a); f && target()) target()->InputPadX(*f);
    });
    bindMessage("InputPadY", [this](const sky::MessageArg& a) {
        if (auto* f = std::get_if<float>(&a); f && target()) target()->InputPadY(*f);
    });
    bindMessage("InputInteraction", [this](const sky::MessageArg& a) {
        if (auto* i = std::get_if<int>(&a); i && target()) target()->InputInteraction(*i != 0);
    });
    bindMessage("InputChangeControl", [this](const sky::MessageArg& a) {
        if (auto* i = std::get_if<int>(&a); i && target()) target()->InputChangeControl(*i != 0);
    });
    bindMethod("InputKill", [this] { if (Character* c = target()) c->InputKill(); });
    bindMethod("InputReset", [this] { if (Character* c = target()) c->InputReset(); });
}
