/*
 * Plays the phone animation, then runs two delayed calls by name; awake binds those names before
 * start schedules them.
 */
#include "game/character/ManAnim.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

void ManAnim::awake() {
    bindMethod("AudioPhone", [this] { AudioPhone(); });
    bindMethod("AnimWaiting", [this] { AnimWaiting(); });
}

void ManAnim::start() {
    if (sky::Animator* a = gameObject().getComponent<sky::Animator>()) a->play("phonelong");
    // Both delays count from here, so "waiting" begins 24 s after the ring (25 - 1).
    invoke("AudioPhone", kPhoneRingDelay);
    invoke("AnimWaiting", kWaitingDelay);
}

void ManAnim::AudioPhone() {
    if (sky::AudioSource* s = gameObject().getComponent<sky::AudioSource>()) s->play();
}

void ManAnim::AnimWaiting() {
    if (sky::Animator* a = gameObject().getComponent<sky::Animator>()) a->crossFade("waiting", kFade);
}
