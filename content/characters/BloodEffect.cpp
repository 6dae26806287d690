#include "content/characters/BloodEffect.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <cstdint>
#include <memory>

namespace CharacterEffects {

namespace {

const sky::Color kDrop{0.16f, 0.52f, 0.05f, 1.0f};
const sky::Color kPool{0.09f, 0.30f, 0.03f, 0.85f};
// Ground and scenery layers (the track, its props, the terrain).
constexpr uint32_t kGroundMask = (1u << 0) | (1u << 9) | (1u << 13) | (1u << 14) | (1u << 15);

// The splat lies where the ground is under the spurt, slightly above it, and fades away at the end
// of the effect's life; with no ground within reach (he hit a wall, or flies) it stays hidden.
class BloodSplat : public sky::Component {
public:
    float age = 0;

    // At creation, once the spawner has placed the effect, so the splat never shows in the air.
    void awake() override {
        sky::RaycastHit hit;
        const sky::Vector3 from = transform().position();
        if (!sky::Physics::raycast(from, sky::Vector3::down(), hit, kSplatReach, kGroundMask)) {
            gameObject().setActive(false);
            return;
        }
        transform().setPosition(hit.point + hit.normal * 0.01f);
        transform().setRotation(sky::Quaternion::fromToRotation(sky::Vector3::up(), hit.normal) *
                                sky::Quaternion::euler(0, sky::Random::range(0.0f, 360.0f), 0));
        for (auto* r : gameObject().getComponentsInChildren<sky::MeshRenderer>(true))
            if (sky::Material* m = r->material()) materials_.push_back(m);
    }

    void update() override {
        age += sky::Time::deltaTime();
        const float left = kBloodLifetime - age;
        const float alpha = left >= kSplatFade ? 1.0f : (left <= 0 ? 0.0f : left / kSplatFade);
        // Grows for a moment as it spreads.
        const float spread = age < 0.25f ? 0.4f + 0.6f * age / 0.25f : 1.0f;
        transform().setLocalScale({spread, 1, spread});
        for (sky::Material* m : materials_) m->color.a = kPool.a * alpha;
    }

private:
    std::vector<sky::Material*> materials_;
};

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

void splat(sky::GameObject* root) {
    static const auto pool = [] {
        auto m = std::make_shared<sky::Material>("BloodPool", sky::MaterialKind::Transparent);
        m->color = kPool;
        m->glossiness = 0.9f;
        m->reflectivity = 0.2f;
        return m;
    }();
    static const auto disc = sky::MeshBuilder::cylinder(0.5f, 0.004f, 14);
    sky::GameObject* s = sky::GameObject::create("Splat", &root->transform());
    s->addComponent<BloodSplat>();
    // A main stain and a few drops around it, stretched so none is a neat circle.
    const float size = sky::Random::range(0.35f, 0.6f);
    struct Piece { float x, z, sx, sz; };
    const Piece pieces[] = {{0, 0, 1.0f, 0.75f}, {0.42f, 0.1f, 0.22f, 0.18f}, {-0.3f, 0.33f, 0.16f, 0.2f},
                            {0.05f, -0.45f, 0.12f, 0.1f}, {-0.5f, -0.15f, 0.09f, 0.12f}};
    for (const Piece& p : pieces) {
        sky::GameObject* g = sky::GameObject::create("Stain", &s->transform());
        g->transform().setLocalPosition({p.x * size, 0, p.z * size});
        g->transform().setLocalScale({p.sx * size, 1, p.sz * size});
        g->addComponent<sky::MeshFilter>()->mesh = disc;
        g->addComponent<sky::MeshRenderer>()->setSharedMaterial(pool);
    }
}

} // namespace

sky::GameObject* buildBloodEffect() {
    sky::GameObject* root = sky::GameObject::create("Blood");

    sky::ParticleSystem* drops = emitter(root, "Drops");
    drops->maxParticles = 60;
    drops->emissionRate = 60 / 0.08f; // every drop within the first 0.08 s
    drops->duration = 0.08f;
    drops->startLifetime = 0.9f;
    drops->lifetimeRandomness = 0.35f;
    drops->startSize = 0.13f;
    drops->endSize = 0.7f;
    drops->startSpeed = 3.4f;
    drops->speedRandomness = 0.5f;
    drops->coneAngle = 70;
    drops->startRadius = 0.06f;
    drops->gravityModifier = 1.0f;
    drops->drag = 0.4f;
    drops->startColor = kDrop;
    drops->endColor = {0.8f, 0.9f, 0.8f, 0.5f};

    sky::ParticleSystem* mist = emitter(root, "Mist");
    mist->maxParticles = 12;
    mist->emissionRate = 12 / 0.05f;
    mist->duration = 0.05f;
    mist->startLifetime = 0.7f;
    mist->startSize = 0.35f;
    mist->endSize = 2.4f;
    mist->startSpeed = 0.9f;
    mist->coneAngle = 80;
    mist->gravityModifier = 0.05f;
    mist->drag = 2.0f;
    mist->startColor = {0.2f, 0.5f, 0.1f, 0.7f};
    mist->endColor = {1, 1, 1, 0};

    splat(root);

    sky::GameObject::destroy(root, kBloodLifetime);
    return root;
}

void registerBloodEffect() { sky::Resources::registerPrefab(kBloodEffect, [] { return buildBloodEffect(); }); }

} // namespace CharacterEffects
