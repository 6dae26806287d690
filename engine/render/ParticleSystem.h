#pragma once
// CPU billboard particles from a fixed pool: a rate and bursts, lifetime, start size, speed and
// colour, size and colour over life, gravity, an emission cone around the object's forward axis,
// world or local simulation. Nothing is allocated after the pool is made (on awake or when
// `maxParticles` changes). Simulation runs in update with game time.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sky {

class Texture2D;

enum class ParticleSpace { World, Local };
enum class ParticleBlend { Additive, Alpha };

struct Particle {
    Vector3 position, velocity;
    float age = 0, lifetime = 1, size = 1, rotation = 0;
    Color color;
};

class ParticleSystem : public Component {
public:
    int maxParticles = 256;
    float emissionRate = 20;          // particles per second while emitting
    bool enableEmission = true;       // emission on/off; live particles finish their life
    bool playOnAwake = true;
    bool loop = true;
    float duration = 5;               // seconds of emission per cycle when not looping
    float startLifetime = 1.5f;       // seconds
    float lifetimeRandomness = 0.2f;  // fraction
    float startSize = 0.5f;           // metres
    float startSpeed = 3;             // metres per second
    float speedRandomness = 0.3f;     // fraction
    float coneAngle = 20;             // degrees around forward
    float startRadius = 0;            // metres, emission disc
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};       // colour over life: start -> end (multiplied)
    float endSize = 1.5f;             // size over life: multiplier at death
    float gravityModifier = 0;        // times world gravity (9.81 m/s² down)
    float drag = 0;                   // per second
    ParticleSpace simulationSpace = ParticleSpace::World;
    ParticleBlend blend = ParticleBlend::Additive;
    std::shared_ptr<Texture2D> texture; // null: a soft round sprite
    uint32_t seed = 12345;

    void play();
    void stop();                      // stops emitting; live particles finish
    void clear();                     // removes every live particle
    void emit(int count);
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || count_ > 0; }
    int particleCount() const { return count_; }
    const Particle* particles() const { return pool_.data(); }
    /// Advances by dt (the engine calls it from update; tests may call it directly).
    void simulate(float dt);

    static const std::vector<ParticleSystem*>& all();
    void awake() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { onDisable(); }

private:
    void ensurePool();
    void spawn(const Vector3& origin, const Quaternion& rot);
    float rnd();

    std::vector<Particle> pool_;
    int count_ = 0;
    bool playing_ = false;
    float emitAccum_ = 0, time_ = 0;
    uint32_t rng_ = 0;
};

} // namespace sky
