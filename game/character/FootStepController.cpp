#include "game/character/FootStepController.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/character/Character.h"

namespace {
constexpr const char* kCurve = "FootstepCurve";
}

void FootStepController::awake() {
    if (!legs) legs = gameObject().getComponent<sky::AudioSource>();
    if (!animator) animator = gameObject().getComponent<sky::Animator>();
}

void FootStepController::start() {
    // The model and the walking body are siblings under the character's root: the nearest
    // ancestor holding a Character is that root (the car he may sit in lies further up).
    for (sky::Transform* t = transform().parent(); t && !character; t = t->parent())
        character = t->gameObject().getComponentInChildren<Character>(true);
}

void FootStepController::update() {
    // Without an animation controller (a ragdoll has none) the last value stays, so nothing sounds.
    if (sky::Animator* a = animator.get(); a && a->hasParameter(kCurve)) currentFootstepCurve = a->getFloat(kCurve);
    const Character* c = character.get();
    if (currentFootstepCurve * previousFootstepCurve < 0 && c && c->directionMagnitude > kMinWalk) PlayFootStepAudio();
    previousFootstepCurve = currentFootstepCurve;
}

void FootStepController::PlayFootStepAudio() {
    sky::AudioSource* source = legs.get();
    if (!source || dirtSounds.empty()) return;
    source->playOneShot(dirtSounds[size_t(sky::Random::range(0, int(dirtSounds.size())))]);
}
