/*
 * Simulates billboard particles in a pool whose first `count_` entries are the live ones: spawning
 * appends to that range and a death fills its gap with the last live particle. Each `simulate`
 * step ages and moves the live particles, then emits new ones by rate while playing. An explicit
 * `emit` works whether or not the system is playing.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace sky {

static std::vector<ParticleSystem*>& psList() {
    static std::vector<ParticleSystem*> l;
    return l;
}

const std::vector<ParticleSystem*>& ParticleSystem::all() { return psList(); }

void ParticleSystem::onEnable() {
    auto& l = psList();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void ParticleSystem::onDisable() {
    auto& l = psList();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void ParticleSystem::awake() {
    ensurePool();
    if (playOnAwake) play();
}

// Called before the pool is used, so a changed `maxParticles` takes effect on the next step, burst
// or play. Shrinking drops the live particles beyond the new end.
void ParticleSystem::ensurePool() {
    maxParticles = std::max(maxParticles, 1);
    if (int(pool_.size()) != maxParticles) {
        pool_.resize(size_t(maxParticles));
        count_ = std::min(count_, maxParticles);
    }
    // Xorshift started from 0 would return 0 forever, so a zero seed becomes 1.
    if (rng_ == 0) rng_ = seed ? seed : 1;
}

float ParticleSystem::rnd() { // xorshift32: each system has its own stream, so effects never
    rng_ ^= rng_ << 13;       // disturb the game's shared random sequence
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // 24 bits fit a float exactly; the result runs from 0 to 1, both included.
    return float(rng_ & 0xffffff) / float(0xffffff);
}

void ParticleSystem::play() {
    ensurePool();
    playing_ = true;
    time_ = 0;
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() { count_ = 0; }

void ParticleSystem::emit(int n) {
    ensurePool();
    const Transform& t = transform();
    bool world = simulationSpace == ParticleSpace::World;
    Vector3 origin = world ? t.position() : Vector3{};
    Quaternion rot = world ? t.rotation() : Quaternion::identity();
    for (int i = 0; i < n; ++i) spawn(origin, rot);
}

void ParticleSystem::spawn(const Vector3& origin, const Quaternion& rot) {
    // Pool full, or the device's preset allows fewer: the burst is clipped, never grown.
    if (count_ >= QualitySettings::particleLimit(int(pool_.size()))) return;
    Particle& p = pool_[size_t(count_++)];
    // The square root spreads particles evenly instead of bunching them on the axis: with a 20
    // degree cone, a draw of 0.25 gives 10 degrees. `phi` also places the particle on the disc, so
    // those off centre lean outward.
    float a = coneAngle * Mathf::Deg2Rad * std::sqrt(rnd()), phi = rnd() * 2 * Mathf::PI;
    Vector3 dir{std::sin(a) * std::cos(phi), std::sin(a) * std::sin(phi), std::cos(a)};
    float r = startRadius * std::sqrt(rnd());
    Vector3 off{r * std::cos(phi), r * std::sin(phi), 0};
    p.position = origin + rot * off;
    p.velocity = rot * dir * (startSpeed * (1 + speedRandomness * (rnd() * 2 - 1)));
    p.age = 0;
    // The floor keeps the division by `lifetime` in `simulate` valid.
    p.lifetime = std::max(0.01f, startLifetime * (1 + lifetimeRandomness * (rnd() * 2 - 1)));
    p.size = startSize;
    p.rotation = rnd() * 360;
    p.color = startColor;
}

void ParticleSystem::simulate(float dt) {
    ensurePool();
    if (dt <= 0) return;
    Vector3 g = Vector3{0, -9.81f, 0} * gravityModifier;
    if (simulationSpace == ParticleSpace::Local) g = transform().inverseTransformDirection(g);
    // Drag 2 over 0.1 s keeps 0.8 of the speed; the clamp stops a long step from reversing the
    // motion.
    float damp = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1.0f;
    for (int i = 0; i < count_;) {
        Particle& p = pool_[size_t(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // `i` stays put, so the particle moved into this slot is still simulated in this step.
            p = pool_[size_t(--count_)];
            continue;
        }
        p.velocity = (p.velocity + g * dt) * damp;
        p.position += p.velocity * dt;
        float life = p.age / p.lifetime;
        p.size = startSize * Mathf::lerp(1.0f, endSize, life);
        p.color = Color::lerp(startColor, startColor * endColor, life);
        ++i;
    }
    if (playing_) {
        time_ += dt;
        if (!loop && time_ >= duration) playing_ = false;
        if (enableEmission && emissionRate > 0) {
            // The fraction carries over between steps: 20 per second at 0.016 s adds 0.32, so the
            // fourth step reaches 1.28, emits one and keeps 0.28.
            emitAccum_ += dt * emissionRate;
            int n = int(emitAccum_);
            emitAccum_ -= float(n);
            if (n > 0) emit(n);
        }
    }
}

void ParticleSystem::update() { simulate(Time::deltaTime()); }

} // namespace sky
