/*
 * Ties a character to a car through three steps. Reaching the car opens the door and parents the
 * character's root to the start collider, starting runs the engine and moves control to the car,
 * and interrupting undoes the engine and control changes.
 */
#include "game/character/InteractionCar.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/character/Character.h"
#include "game/character/CharacterInteraction.h"
#include "game/character/CharacterLinks.h"
#include "game/vehicle/CarPhysics.h"

CarPhysics* InteractionCar::carPhysics() {
    if (!car) car = gameObject().getComponentInParent<CarPhysics>();
    return car.get();
}

// With no car found this answers false, so the door animation still plays.
bool InteractionCar::doorTornOff() {
    CarPhysics* p = carPhysics();
    return p && p->isDoorLeftDestroyed();
}

void InteractionCar::ReachInteraction(Character& c) {
    if (!doorTornOff())
        if (sky::Animator* door = frontLeftDoor.get()) door->play("DoorIn");
    // The character rides with the car from here on.
    if (sky::GameObject* root = c.originalParent.get())
        if (sky::Collider* start = interactionStartCollider.get())
            root->transform().setParent(&start->transform(), true);
}

void InteractionCar::StartInteraction(Character&) {
    // A passenger stops here: engine and control focus stay untouched, which is why
    // InterruptInteraction skips both for him too.
    if (isPassenger) return;
    if (CarPhysics* p = carPhysics()) p->InputStartEngine(true);
    CharacterLinks::get().ChangeControlFocus(Config::PlayerControlEnum::Car, false);
}

void InteractionCar::InterruptInteraction(Character& c) {
    // The base version is not called, so the claim made by StartGoToInteraction is released here.
    isAvailable = true;
    if (sky::Animator* a = c.animator.get(); a && !animatorTriggerInterrupt.empty())
        a->setTrigger(animatorTriggerInterrupt);
    if (!isPassenger) {
        if (CarPhysics* p = carPhysics()) p->InputStartEngine(false);
        CharacterLinks::get().ChangeControlFocus(Config::PlayerControlEnum::Character, false);
    }
    if (!doorTornOff())
        if (sky::Animator* door = frontLeftDoor.get()) door->play("DoorOut");
    if (CharacterInteraction* i = c.interaction.get()) i->SetState(CharacterInteraction::State::InterruptInteraction);
}
