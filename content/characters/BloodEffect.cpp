#include "content/characters/BloodEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/ParticleSystem.h"

#include <cstdint>

namespace CharacterEffects {

namespace {

// The spawner places the effect unrotated, so the emitters turn themselves to spray upwards.
sky::ParticleSystem* emitter(sky::GameObject* root, const char* name) {
    sky::GameObject* go = sky::GameObject::create(name, &root->transform());
    go->transform().setLocalEulerAngles({-90, 0, 0});
    auto* ps = go->addComponent<sky::ParticleSystem>();
    ps->loop = false;
    ps->playOnAwake = true;
    ps->blend = sky::ParticleBlend::Alpha;
    ps->simulationSpace = sky::ParticleSpace::World;
    // Each spurt scatters differently from the last.
    static uint32_t spurts = 0;
    ps->seed = 0x5EEDu + 7919u * ++spurts;
    return ps;
}

} // namespace

sky::GameObject* buildBloodEffect() {
    sky::GameObject* root = sky::GameObject::create("Blood");

    sky::ParticleSystem* drops = emitter(root, "Drops");
    drops->maxParticles = 36;
    drops->emissionRate = 36 / 0.08f; // every drop within the first 0.08 s
    drops->duration = 0.08f;
    drops->startLifetime = 0.9f;
    drops->lifetimeRandomness = 0.35f;
    drops->startSize = 0.09f;
    drops->endSize = 0.6f;
    drops->startSpeed = 3.2f;
    drops->speedRandomness = 0.5f;
    drops->coneAngle = 65;
    drops->startRadius = 0.05f;
    drops->gravityModifier = 1.0f;
    drops->drag = 0.4f;
    drops->startColor = {0.18f, 0.62f, 0.08f, 1.0f};
    drops->endColor = {0.55f, 0.75f, 0.45f, 0.0f};

    sky::ParticleSystem* mist = emitter(root, "Mist");
    mist->maxParticles = 10;
    mist->emissionRate = 10 / 0.05f;
    mist->duration = 0.05f;
    mist->startLifetime = 0.6f;
    mist->startSize = 0.25f;
    mist->endSize = 2.6f;
    mist->startSpeed = 0.8f;
    mist->coneAngle = 80;
    mist->gravityModifier = 0.05f;
    mist->drag = 2.0f;
    mist->startColor = {0.22f, 0.55f, 0.12f, 0.55f};
    mist->endColor = {1, 1, 1, 0};

    sky::GameObject::destroy(root, kBloodLifetime);
    return root;
}

void registerBloodEffect() { sky::Resources::registerPrefab(kBloodEffect, [] { return buildBloodEffect(); }); }

} // namespace CharacterEffects
