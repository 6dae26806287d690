/*
 * Starts or stops the object's audio source, looked up on each call; without one nothing happens.
 */
#include "game/vehicle/SparksEffect.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

void SparksEffect::ActiveSparks() {
    if (auto* s = gameObject().getComponent<sky::AudioSource>()) s->play();
}

void SparksEffect::DesactiveSparks() {
    if (auto* s = gameObject().getComponent<sky::AudioSource>()) s->stop();
}
