/*
 * While the player controls a car, each frame hands that car's currentSteer to the character's
 * animator with speedSteerLerp as damping; a missing animator or car skips the frame.
 */
#include "game/character/CharacterSteer.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/character/Character.h"
#include "game/core/Config.h"
#include "game/vehicle/CarPhysics.h"

void CharacterSteer::update() {
    if (Config::PlayerControl != Config::PlayerControlEnum::Car) return;
    Character* c = character.get();
    sky::Animator* a = c ? c->animator.get() : nullptr;
    CarPhysics* car = Config::MyPlayer.get();
    if (!a || !car) return;
    a->setFloat("Steering", car->currentSteer, speedSteerLerp, sky::Time::deltaTime());
}
