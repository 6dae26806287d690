/*
 * Plays a random clip on the object's audio source, which is looked up on each call, so without a
 * source nothing happens.
 */
#include "game/vehicle/Siren.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

sky::AudioSource* Siren::source() { return gameObject().getComponent<sky::AudioSource>(); }

void Siren::start() {
    if (sky::AudioSource* s = source()) {
        s->volume = 0.47f;
        s->spatialBlend = 0.0f;
    }
}

void Siren::Play() {
    sky::AudioSource* s = source();
    // An empty list must stop here, as it leaves no index to draw.
    if (!s || a.empty()) return;
    s->clip = a[size_t(sky::Random::range(0, int(a.size())))];
    s->play();
}

void Siren::Stop() {
    if (sky::AudioSource* s = source()) s->stop();
}
