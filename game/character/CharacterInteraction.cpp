/*
 * Takes the character to an interactive object, leaves it to the animation there and gives control
 * back afterwards. The state value drives this: StartGoToInteraction leaves Move, trigger contacts
 * and waypoints steer the walk, ReachInteraction freezes the body, and the animation events
 * StartInteraction and RetrieveControlToCharacter carry it on and end it. Character's canControl
 * and followPhysics, the body and the layer contact change along with the state, so a way back to
 * Move has to restore them together. update starts the model's placement routines from flags and
 * reports to the UI through CharacterLinks.
 */
#include "game/character/CharacterInteraction.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/AnimatorMovement.h"
#include "game/character/Character.h"
#include "game/character/CharacterLinks.h"
#include "game/character/IKController.h"
#include "game/character/InteractionCar.h"
#include "game/character/InteractiveObject.h"
#include "game/character/InterractiveCheck.h"
#include "game/character/InterractiveStart.h"
#include "game/core/Config.h"
#include "game/vehicle/CarPhysics.h"

using sky::Vector3;

namespace {

constexpr const char* kTag = "Interractiv";
constexpr float kCheckRaise = 0.5f; // waypoint lines run this far above the volumes' centres
constexpr float kPosDelay = 0.8f;   // s before the seated height is blended in

sky::Routine lerpLocation(sky::Ref<sky::GameObject> model, sky::Ref<sky::GameObject> target, float time,
                          float altitude, bool changePos) {
    float f = 0;
    while (true) {
        sky::GameObject* m = model.get();
        sky::GameObject* t = target.get();
        if (!m || !t) co_return;
        // The floor keeps a time of 0 from dividing by zero; at ordinary frame times the blend
        // then ends on its first pass.
        f += sky::Time::deltaTime() / (time > 1e-4f ? time : 1e-4f);
        if (changePos)
            m->transform().setPosition(Vector3::lerp(m->transform().position(),
                                                     t->transform().position() + Vector3::up() * altitude, f));
        m->transform().setRotation(sky::Quaternion::slerp(m->transform().rotation(), t->transform().rotation(),
                                                          sky::Mathf::clamp01(f)));
        if (f >= 1) co_return;
        co_await sky::nextFrame();
    }
}

sky::Routine lerpLocationPosDelay(sky::Ref<sky::GameObject> model, sky::Ref<sky::GameObject> target, float time,
                                  float altitude) {
    // Until this has passed the routine leaves the model's place to root motion, while
    // lerpLocation, started beside it, turns the model.
    co_await sky::waitSeconds(kPosDelay);
    float f = 0;
    while (true) {
        sky::GameObject* m = model.get();
        sky::GameObject* t = target.get();
        if (!m || !t) co_return;
        f += sky::Time::deltaTime() / (time > 1e-4f ? time : 1e-4f);
        m->transform().setPosition(
            Vector3::lerp(m->transform().position(), t->transform().position() + Vector3::up() * altitude, f));
        if (f >= 1) co_return;
        co_await sky::nextFrame();
    }
}

sky::Transform* startPoint(InteractiveObject* o) {
    sky::Collider* c = o ? o->interactionStartCollider.get() : nullptr;
    return c ? &c->transform() : nullptr;
}

} // namespace

// ---- creation -------------------------------------------------------------------------------

void CharacterInteraction::awake() {
    startLerpCharacterLocationTrigger = false;
    startLerpCharacterLocationTriggerOut = false;
    availableInteractiveObjects.clear();
    // The pair may still be ignored from an earlier walk, as the setting belongs to the physics
    // and not to this component.
    sky::Physics::ignoreLayerCollision(layerCharacter, layerVoiture, false);
    // The run asks for the automatic entry by name on the character tree.
    bindMessage("ForceGetInCar", [this](const sky::MessageArg& a) {
        if (auto* i = std::get_if<int>(&a)) ForceGetInCar = *i != 0;
        else ForceGetInCar = true;
    });
}

sky::GameObject* CharacterInteraction::model() const {
    Character* c = character.get();
    sky::Animator* a = c ? c->animator.get() : nullptr;
    return a ? &a->gameObject() : nullptr;
}

// ---- volumes --------------------------------------------------------------------------------

void CharacterInteraction::onTriggerEnter(sky::Collider& other) {
    sky::GameObject& go = other.gameObject();
    if (!go.compareTag(kTag)) return;
    if (InteractiveObject* o = go.getComponent<InteractiveObject>()) {
        bool present = false;
        for (auto& r : availableInteractiveObjects) present = present || r.get() == o;
        if (!present) availableInteractiveObjects.emplace_back(o);
    }
    InteractiveObject* cur = currentInteractiveObject.get();
    // The start and waypoint volumes need the tag as well, since the test at the top returns
    // before they are compared here.
    if (state == State::WalkToInteraction && cur) {
        if (&other == cur->interactionStartCollider.get()) {
            state = State::ReachInteraction;
            ReachInteraction();
        } else if (&other == cur->checkColliderFL.get() || &other == cur->checkColliderFR.get() ||
                   &other == cur->checkColliderBL.get() || &other == cur->checkColliderBR.get()) {
            if (InterractiveCheck* check = go.getComponent<InterractiveCheck>())
                if (sky::Collider* next = check->nextCheck.get())
                    if (Character* c = character.get()) {
                        // Reaching a waypoint sends the walk on to that waypoint's nextCheck, so a
                        // chain of them leads round the obstacle until the start volume is
                        // touched.
                        c->moveTarget = next->transform().position();
                        haveToSmoothRotate = true;
                    }
        }
    }
    // Remembered so that StartGoToInteraction can skip the walk when the character already stands
    // at the start.
    if (go.getComponent<InterractiveStart>()) isSmallTriggerReached = true;
}

void CharacterInteraction::onTriggerExit(sky::Collider& other) {
    sky::GameObject& go = other.gameObject();
    if (!go.compareTag(kTag)) return;
    if (InteractiveObject* o = go.getComponent<InteractiveObject>())
        std::erase_if(availableInteractiveObjects, [o](const sky::Ref<InteractiveObject>& r) { return r.get() == o; });
    if (go.getComponent<InterractiveStart>()) isSmallTriggerReached = false;
}

InteractiveObject* CharacterInteraction::FindClosestInteractiveObject() {
    // Dead handles go first, because the loop below uses each entry without a null test.
    std::erase_if(availableInteractiveObjects, [](const sky::Ref<InteractiveObject>& r) { return !r; });
    Character* c = character.get();
    const Vector3 from = c ? c->transform().position() : transform().position();
    InteractiveObject* best = nullptr;
    float bestDist = 0;
    for (auto& r : availableInteractiveObjects) {
        const float d = Vector3::distance(from, r->transform().position());
        if (!best || d < bestDist) {
            best = r.get();
            bestDist = d;
        }
    }
    return best;
}

// ---- going to an object -----------------------------------------------------------------------

void CharacterInteraction::StartGoToInteraction() {
    Character* c = character.get();
    InteractiveObject* o = FindClosestInteractiveObject();
    // The object may refuse, and a second request during a walk or interaction ends here, before
    // any state has changed.
    if (!c || !o || state != State::Move || !o->InteractionConditionsCheck(*c)) return;
    currentInteractiveObject = o;
    o->StartGoToInteraction(*c);
    // Has to come before FindClosestCheck, which reads the positions of the object's volumes.
    o->MoveColliders(*c);
    c->canControl = false;
    if (isSmallTriggerReached) {
        state = State::ReachInteraction;
        ReachInteraction();
    } else {
        state = State::WalkToInteraction;
        FindClosestCheck();
        // The character passes through the car's layer while walking; RetrieveControlToCharacter
        // and InterruptGoToInteraction turn the contact on again.
        sky::Physics::ignoreLayerCollision(layerCharacter, layerVoiture, true);
    }
}

void CharacterInteraction::FindClosestCheck() {
    Character* c = character.get();
    InteractiveObject* o = currentInteractiveObject.get();
    sky::Transform* start = startPoint(o);
    if (!c || !start) return;
    haveToSmoothRotate = true;
    const Vector3 raisedStart = start->position() + Vector3::up() * kCheckRaise;
    Vector3 from = c->transform().position();
    from.y = raisedStart.y;
    const uint32_t mask = uint32_t(layerMask);
    if (!sky::Physics::linecast(from, raisedStart, mask)) {
        c->moveTarget = start->position();
        // With a clear way the character faces the start at once instead of turning gradually.
        haveToSmoothRotate = false;
        return;
    }
    sky::Collider* order[4] = {o->checkColliderFL.get(), o->checkColliderBL.get(), o->checkColliderFR.get(),
                               o->checkColliderBR.get()};
    // The first waypoint in the list with a clear line is taken, even if a later one is nearer.
    for (sky::Collider* check : order) {
        if (!check) continue;
        const Vector3 p = check->transform().position();
        if (!sky::Physics::linecast(from, p + Vector3::up() * kCheckRaise, mask)) {
            c->moveTarget = p;
            return;
        }
    }
    // With no clear line the walk still needs a target, so it takes the first waypoint, or the
    // start when that one is unset.
    c->moveTarget = o->checkColliderFL ? o->checkColliderFL->transform().position() : start->position();
    haveToSmoothRotate = false;
}

void CharacterInteraction::ReachInteraction() {
    Character* c = character.get();
    if (!c) return;
    if (InteractiveObject* o = currentInteractiveObject.get()) {
        if (IKController* ik = c->ik.get()) ik->SetLookAtWeight(0);
        // From here root motion moves the model; with followPhysics still set, Character::update
        // would steer on towards moveTarget and OnAnimatorMove would ignore the animation's
        // motion.
        c->followPhysics = false;
        if (sky::Rigidbody* rb = c->body.get()) {
            // Cleared while the body is still dynamic, so the speed of the walk is not carried
            // into the interaction.
            rb->setVelocity({0, 0, 0});
            rb->setIsKinematic(true);
        }
        if (sky::Collider* col = c->bodyCollider.get()) col->setIsTrigger(true);
        // The body jumps to the start point, while the model is brought over gradually by the
        // routines that update starts from the flag below.
        if (sky::Transform* start = startPoint(o))
            c->transform().setPositionAndRotation(start->position(), start->rotation());
        startLerpCharacterLocationTrigger = true;
        if (sky::Animator* a = c->animator.get(); a && !o->animatorTriggerStart.empty())
            a->setTrigger(o->animatorTriggerStart);
        o->ReachInteraction(*c);
    }
    // Character::update writes no walk value while both modes are off, so the last one would keep
    // the walk animation running.
    c->directionMagnitude = 0;
    c->isMove = false;
}

void CharacterInteraction::ForceReachInteraction() {
    Character* c = character.get();
    CarPhysics* car = Config::MyPlayer.get();
    auto* o = car ? dynamic_cast<InteractiveObject*>(car->interactionCar.get()) : nullptr;
    if (!c || !o) return;
    c->canControl = false;
    state = State::ReachInteraction;
    currentInteractiveObject = o;
    if (sky::Transform* start = startPoint(o))
        c->transform().setPositionAndRotation(start->position(), start->rotation());
    ReachInteraction();
}

// ---- animation events -------------------------------------------------------------------------

void CharacterInteraction::StartInteraction() {
    if (state != State::ReachInteraction) return;
    InteractiveObject* o = currentInteractiveObject.get();
    if (o && o->isInterruptable) {
        state = State::ContinuouslyInteract;
        // InterruptInteraction reads this handle later, when the player asks to stop.
        currentInterruptable = o;
    } else {
        state = State::Interact;
    }
    if (Character* c = character.get(); c && o) o->StartInteraction(*c);
}

void CharacterInteraction::RetrieveControlToCharacter() {
    // ContinuouslyInteract is not accepted: while it lasts, this event gives no control back.
    if (state != State::Interact && state != State::InterruptInteraction) return;
    state = State::Move;
    sky::Physics::ignoreLayerCollision(layerCharacter, layerVoiture, false);
    Character* c = character.get();
    if (!c) return;
    if (InteractiveObject* o = currentInteractiveObject.get()) o->RetrieveControlToCharacter(*c);
    c->canControl = true;
    c->followPhysics = true;
    if (IKController* ik = c->ik.get()) ik->SetLookAtWeight(1);
    if (sky::Rigidbody* rb = c->body.get()) rb->setIsKinematic(false);
    if (sky::Collider* col = c->bodyCollider.get()) col->setIsTrigger(false);
    // The interaction may have put the root under another object; the character walks free of it
    // again.
    if (sky::GameObject* root = c->originalParent.get()) root->transform().setParent(nullptr, true);
    if (sky::GameObject* m = model()) {
        // Takes the facing from where the animation left the model; the old one would swing the
        // character back to its heading from before.
        c->goalHorizontalForward = m->transform().forward();
        c->horizontalForward = c->goalHorizontalForward;
    }
}

void CharacterInteraction::PlayInteractionAudio() {
    if (InteractiveObject* o = currentInteractiveObject.get())
        if (Character* c = character.get()) o->PlayInteractionAudio(*c);
}

// ---- leaving ----------------------------------------------------------------------------------

void CharacterInteraction::InterruptInteraction() {
    // A walk can be cancelled at once, but a continuous interaction goes through the object's own
    // InterruptInteraction; in the other states the request is ignored.
    if (state == State::WalkToInteraction) {
        InterruptGoToInteraction();
        if (InteractiveObject* o = currentInteractiveObject.get()) o->SetAvailability(true);
    } else if (state == State::ContinuouslyInteract) {
        if (InteractiveObject* o = currentInterruptable.get())
            if (Character* c = character.get()) o->InterruptInteraction(*c);
        startLerpCharacterLocationTriggerOut = true;
    }
}

void CharacterInteraction::InterruptGoToInteraction() {
    Character* c = character.get();
    if (!c) return;
    c->directionMagnitude = 0;
    c->isMove = false;
    c->canControl = true;
    c->followPhysics = true;
    if (IKController* ik = c->ik.get()) ik->SetLookAtWeight(1);
    if (sky::Rigidbody* rb = c->body.get()) rb->setIsKinematic(false);
    if (sky::Collider* col = c->bodyCollider.get()) col->setIsTrigger(false);
    if (sky::GameObject* root = c->originalParent.get()) root->transform().setParent(nullptr, true);
    if (sky::GameObject* m = model()) {
        const Vector3 f = m->transform().forward();
        // The body goes to the model, because SetPositionRotation will put the model on the body
        // now that followPhysics is on.
        c->transform().setPositionAndRotation(m->transform().position(), m->transform().rotation());
        c->goalHorizontalForward = {f.x, 0, f.z};
        // A model facing straight up or down leaves a zero vector, which has no look rotation; the
        // copied rotation then stays.
        if (c->goalHorizontalForward.sqrMagnitude() > 0)
            c->transform().setRotation(sky::Quaternion::lookRotation(c->goalHorizontalForward));
    }
    state = State::Move;
    sky::Physics::ignoreLayerCollision(layerCharacter, layerVoiture, false);
}

// ---- each frame ---------------------------------------------------------------------------------

void CharacterInteraction::LerpCharacterLocation(sky::Component& runner, sky::GameObject& model,
                                                 sky::Transform& target, float time, float altitude,
                                                 bool changePos) {
    runner.startCoroutine(lerpLocation(&model, &target.gameObject(), time, altitude, changePos));
}

void CharacterInteraction::LerpCharacterLocationPosDelay(sky::Component& runner, sky::GameObject& model,
                                                         sky::Transform& target, float time, float altitude) {
    runner.startCoroutine(lerpLocationPosDelay(&model, &target.gameObject(), time, altitude));
}

void CharacterInteraction::update() {
    Character* c = character.get();
    sky::GameObject* m = model();
    InteractiveObject* cur = currentInteractiveObject.get();
    sky::Transform* start = startPoint(cur);
    // The routines run on the model, so they go on when this body's components are switched off.
    sky::Component* runner = m ? static_cast<sky::Component*>(m->getComponent<AnimatorMovement>()) : nullptr;
    if (!runner && c) runner = c->animator.get();

    if (startLerpCharacterLocationTrigger) {
        // Cleared before the test, so a request that lacks a model or start point is dropped and
        // not tried again each frame.
        startLerpCharacterLocationTrigger = false;
        if (m && start && runner) {
            // The turn begins now and leaves the position alone; the second routine moves the
            // model to the seat height 0.8 s later.
            LerpCharacterLocation(*runner, *m, *start, characterLerpTime, cur->SteerAltitude, false);
            LerpCharacterLocationPosDelay(*runner, *m, *start, characterLerpTime, cur->SteerAltitude);
        }
    }
    if (startLerpCharacterLocationTriggerOut) {
        startLerpCharacterLocationTriggerOut = false;
        // On the way out position and turn are blended together, without delay and to the start
        // point's own height.
        if (m && start && runner) LerpCharacterLocation(*runner, *m, *start, characterLerpTime, 0, true);
    }

    const bool game = Config::SCENE == Config::SceneEnum::Game;
    CharacterLinks& links = CharacterLinks::get();
    // GetInOutCarUI gets 2 during the walk, 1 with an object in reach and 0 during an interaction
    // or with none near; outside the Game scene, Move reports the object's root or null instead.
    if (state == State::WalkToInteraction) {
        if (game) links.GetInOutCarUI(2);
    } else if (state != State::Move) {
        if (game) links.GetInOutCarUI(0);
    } else {
        std::erase_if(availableInteractiveObjects, [](const sky::Ref<InteractiveObject>& r) { return !r; });
        if (!availableInteractiveObjects.empty()) {
            if (game) links.GetInOutCarUI(1);
            else links.InterractWithCar(&availableInteractiveObjects.front()->transform().root().gameObject());
            const int step = Config::Step;
            if (ForceGetInCar && (step == Config::stepInGame || step == Config::stepInGameButNotReady ||
                                  step == Config::stepIntroCam)) {
                // Used up before the attempt, so a refusal does not repeat it each frame.
                ForceGetInCar = false;
                if (c && c->canControl) c->StartGoToInteraction();
            }
        } else {
            if (game) links.GetInOutCarUI(0);
            else links.InterractWithCar(nullptr);
        }
    }
}
