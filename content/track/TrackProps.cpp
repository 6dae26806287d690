/*
 * Moves and shows small scene objects frame by frame, registers the firework prefab and
 * synthesises the course's sounds. The components work alone, each acting on its own object. The
 * horn and bonus clips are built afresh on each call, tones first and level last, while the run
 * music is a single shared clip. Its note list is walked once to size the clip and again to make
 * the samples, so both passes must see the same notes.
 */
#include "content/track/TrackProps.h"

#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace track {

void PlatformMover::start() { origin_ = transform().position(); }

void PlatformMover::fixedUpdate() {
    t_ += sky::Time::deltaTime();
    // The offset is worked out from the starting point and the total time, so no error builds up
    // step by step. With the default values the object is 1.5 m out along the axis at 3 s, back at
    // 6 s and 1.5 m the other way at 9 s. The period must not be zero.
    const sky::Vector3 p = origin_ + axis * (amplitude * std::sin(sky::Mathf::PI * 2 * t_ / period));
    if (auto* body = gameObject().getComponent<sky::Rigidbody>()) body->movePosition(p);
    else transform().setPosition(p);
}

void Spinner::update() { transform().rotate({0, degreesPerSecond * sky::Time::deltaTime(), 0}, sky::Space::World); }

void ShownUnderwater::lateUpdate() {
    auto* renderer = gameObject().getComponent<sky::MeshRenderer>();
    const sky::Camera* cam = sky::Camera::main();
    // With no main camera the mesh stays hidden.
    if (renderer) renderer->setEnabled(cam && cam->transform().position().y < level);
}

void registerTrackPrefabs() {
    sky::Resources::registerPrefab(kFireworksPrefab, [] {
        sky::GameObject* go = sky::GameObject::create("Fireworks");
        auto* ps = go->addComponent<sky::ParticleSystem>();
        ps->maxParticles = 160;
        // 700 a second for 0.2 s makes about 140 particles, under the cap of 160; a longer or
        // denser burst needs a higher cap.
        ps->emissionRate = 700; // one short burst
        ps->loop = false;
        ps->duration = 0.2f;
        ps->startSpeed = 14;
        ps->coneAngle = 180;
        ps->startLifetime = 1.6f;
        ps->startSize = 0.6f;
        ps->gravityModifier = 0.4f;
        ps->drag = 0.8f;
        ps->startColor = {1.0f, 0.75f, 0.25f, 1};
        ps->endColor = {1.0f, 0.2f, 0.6f, 0};
        go->transform().setEulerAngles({-90, 0, 0});
        // The last particles are gone after about 0.2 + 1.6 = 1.8 s, so the object outlives its
        // effect.
        sky::GameObject::destroy(go, 2.5f);
        return go;
    });
}

std::shared_ptr<sky::AudioClip> hornClip() {
    using namespace sky::synth;
    Signal s;
    for (float hz : {370.0f, 466.0f}) {
        Tone t;
        t.wave = Wave::Saw;
        t.frequency = hz;
        t.duration = 0.6f;
        t.gain = 0.3f;
        t.envelope = {0.02f, 0.1f, 0.8f, 0.15f};
        addTone(s, t);
    }
    // Filtering changes the loudness, so the level is set after it.
    lowPass(s, 2200);
    normalize(s, 0.8f);
    return toClip(s, "horn");
}

std::shared_ptr<sky::AudioClip> bonusClip() {
    using namespace sky::synth;
    Signal s;
    const float notes[] = {784, 988, 1175, 1568};
    for (int i = 0; i < 4; ++i) {
        Tone t;
        t.wave = Wave::Triangle;
        t.frequency = notes[i];
        t.duration = 0.07f;
        t.gain = 0.4f;
        // Notes start 0.06 s apart but last 0.07 s, so each runs slightly into the next.
        addTone(s, t, 0.06f * float(i));
    }
    normalize(s, 0.8f);
    return toClip(s, "bonus");
}

namespace {
constexpr float kMusicLoopFade = 0.05f;

/// The run's loop, note by note: `play(tone, at)` for each.
template <class Play>
void runMusicNotes(Play&& play) {
    using namespace sky::synth;
    const float bass[] = {55, 55, 65.4f, 49};
    const float beat = 0.25f;
    for (int bar = 0; bar < 4; ++bar)
        for (int i = 0; i < 8; ++i) {
            Tone b;
            b.wave = Wave::Square;
            // Odd steps sound an octave up: the first bar alternates 55 and 110 Hz.
            b.frequency = bass[bar] * (i % 2 ? 2.0f : 1.0f);
            b.duration = beat * 0.8f;
            b.gain = 0.25f;
            b.pulseWidth = 0.3f;
            play(b, float(bar * 8 + i) * beat);
            Tone k;
            k.wave = Wave::Sine;
            k.frequency = 110;
            k.frequencyEnd = 40;
            k.duration = 0.12f;
            // Silent on odd steps, yet still passed to `play`.
            k.gain = i % 2 ? 0 : 0.5f;
            play(k, float(bar * 8 + i) * beat);
        }
}
} // namespace

std::shared_ptr<sky::AudioClip> runMusicClip() {
    using namespace sky::synth;
    // Its length from the notes alone (as addTone and makeLoop size it); the samples are made when
    // the music is first heard, so a run without sound never synthesises it.
    static std::shared_ptr<sky::AudioClip> clip = [] {
        size_t frames = 0;
        runMusicNotes([&](const Tone& t, float at) {
            const float total = std::max(0.0f, t.duration) + std::max(0.0f, t.envelope.release);
            frames = std::max(frames, sampleCount(at) + sampleCount(total));
        });
        frames -= std::min(sampleCount(kMusicLoopFade), frames / 2);
        // The inner function captures nothing, so it can run long after the locals here are gone.
        return sky::AudioClip::deferred("runmusic", 1, kSampleRate, frames, [] {
            Signal s;
            runMusicNotes([&](const Tone& t, float at) { addTone(s, t, at); });
            lowPass(s, 1800);
            makeLoop(s, kMusicLoopFade);
            normalize(s, 0.6f);
            return toClip(s, "runmusic");
        });
    }();
    return clip;
}

} // namespace track
