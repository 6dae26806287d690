#include "game/character/ManAnimMenu.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

void ManAnimMenu::awake() {
    bindMethod("AnimPhone", [this] { AnimPhone(); });
    bindMethod("AnimWaiting", [this] { AnimWaiting(); });
    // About one figure in four answers the phone; the others keep their default animation.
    if (sky::Random::range(0, 4) == 1) {
        invoke("AnimPhone", kPhoneDelay);
        invoke("AnimWaiting", kWaitingDelay);
    }
}

void ManAnimMenu::AnimPhone() {
    if (sky::Animator* a = gameObject().getComponent<sky::Animator>()) a->crossFade("phonelong", kFade);
}

void ManAnimMenu::AnimWaiting() {
    if (sky::Animator* a = gameObject().getComponent<sky::Animator>()) a->crossFade("waiting", kFade);
}
