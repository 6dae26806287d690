/*
 * Plays the death cry and then answers limb hits with sound and blood. GoDeath opens the gate that
 * GetColisionFromPart checks, and update counts down the wait between two accepted hits.
 */
#include "game/character/BloodController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "game/core/Config.h"

namespace {
// Replaces whatever the source plays: a new cry cuts the last one short.
void playOne(sky::AudioSource* source, const std::vector<std::shared_ptr<sky::AudioClip>>& clips) {
    if (!source || clips.empty()) return;
    source->clip = clips[size_t(sky::Random::range(0, int(clips.size())))];
    source->play();
}
} // namespace

void BloodController::awake() {
    Config::MyBlood = this;
    if (!myAudio) myAudio = gameObject().getComponent<sky::AudioSource>();
    setEnabled(false); // the countdown runs only after death
}

void BloodController::update() {
    if (waitNextSound > 0) waitNextSound -= sky::Time::deltaTime();
}

void BloodController::GoDeath() {
    if (isDead) return;
    // awake switched the component off; without this the wait would never run down and the first
    // hit would block the later ones.
    setEnabled(true);
    isDead = true;
    PlayHurt();
}

void BloodController::PlayHurt() { playOne(myAudio.get(), isMale ? audioHurtM : audioHurtF); }

void BloodController::PlayHit() { playOne(myAudio.get(), audioHit); }

void BloodController::GetColisionFromPart(sky::Vector3 position, float speed) {
    // A refused hit leaves the wait as it is. After an accepted one, frames of 0.02 s need about
    // 15 updates to let the next through.
    if (!isDead || speed < kMinHitSpeed || waitNextSound > 0) return;
    waitNextSound = kHitInterval;
    PlayHit();
    if (!effectBlood.empty())
        sky::Resources::instantiate(effectBlood, position + sky::Vector3::up() * kBloodLift, sky::Quaternion::identity());
}
