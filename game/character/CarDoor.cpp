/*
 * Plays the door's two sounds through one source, so a new sound replaces the clip of the last.
 * awake fills in the source and car if unset and binds the names.
 */
#include "game/character/CarDoor.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/vehicle/CarPhysics.h"

void CarDoor::awake() {
    if (!source) source = gameObject().getComponent<sky::AudioSource>();
    if (!car) car = gameObject().getComponentInParent<CarPhysics>();
    bindMethod("PlayOpenDoorSound", [this] { PlayOpenDoorSound(); });
    bindMethod("PlayCloseDoorSound", [this] { PlayCloseDoorSound(); });
}

bool CarDoor::torn() {
    CarPhysics* p = car.get();
    // A door without a car counts as attached, so its sounds still play.
    return p && p->isDoorLeftDestroyed();
}

void CarDoor::PlayOpenDoorSound() {
    sky::AudioSource* s = source.get();
    if (!s || !doorOpenSound || torn()) return;
    s->clip = doorOpenSound;
    s->play();
}

void CarDoor::PlayCloseDoorSound() {
    sky::AudioSource* s = source.get();
    if (!s || !doorCloseSound || torn()) return;
    s->clip = doorCloseSound;
    s->play();
}
