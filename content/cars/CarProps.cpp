// Tyre models, glass panes (whole and shattered) and the short effects of the car.
#include "content/cars/CarModels.h"

#include "content/cars/CarSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "game/vehicle/BreakableGlass.h"

#include <array>
#include <string>

using sky::Color;
using sky::GameObject;
using sky::Vector3;

namespace {

// One tyre model, filled by position in kTires. Radius and width are in metres.
struct TireSpec {
    float radius, width;
    Color rubber, rim;
    int spokes; // 0: a solid disc
};

// Radii match the cars' ray wheels closely enough; the model is scaled to the wheel it sits on.
const std::array<TireSpec, 6> kTires{{
    {0.36f, 0.24f, {0.06f, 0.06f, 0.06f, 1}, {0.75f, 0.75f, 0.78f, 1}, 5},
    {0.36f, 0.28f, {0.05f, 0.05f, 0.05f, 1}, {0.10f, 0.10f, 0.10f, 1}, 6},
    {0.37f, 0.22f, {0.07f, 0.07f, 0.07f, 1}, {0.85f, 0.70f, 0.20f, 1}, 8},
    {0.38f, 0.30f, {0.09f, 0.08f, 0.07f, 1}, {0.95f, 0.95f, 0.95f, 1}, 0},
    {0.35f, 0.25f, {0.06f, 0.06f, 0.06f, 1}, {0.80f, 0.15f, 0.10f, 1}, 3},
    {0.40f, 0.34f, {0.12f, 0.10f, 0.08f, 1}, {0.30f, 0.30f, 0.32f, 1}, 4},
}};

std::shared_ptr<sky::Material> mat(const char* name, Color c, sky::MaterialKind k = sky::MaterialKind::Opaque) {
    auto m = std::make_shared<sky::Material>(name, k);
    m->color = c;
    return m;
}

// The piece is left at the parent's origin, unrotated; callers place it afterwards. The material
// may be shared between pieces, as the shards do.
GameObject* part(const char* name, sky::Transform* parent, std::shared_ptr<sky::Mesh> mesh,
                 std::shared_ptr<sky::Material> m) {
    GameObject* go = GameObject::create(name, parent);
    go->addComponent<sky::MeshFilter>()->mesh = std::move(mesh);
    go->addComponent<sky::MeshRenderer>()->setSharedMaterial(std::move(m));
    return go;
}

// Assembles rubber, rim and spokes around the x axis, with the axle at the root's origin. `id`
// must be 0 to 5; it is not checked.
GameObject* buildTire(int id) {
    const TireSpec& t = kTires[size_t(id)];
    GameObject* root = GameObject::create("Tire" + std::to_string(id));
    // The cylinder's axis is y; the wheel turns about x, so lay it on its side.
    GameObject* tyre = part("Rubber", &root->transform(), sky::MeshBuilder::cylinder(t.radius, t.width, 28),
                            mat("TireRubber", t.rubber));
    tyre->transform().setLocalEulerAngles({0, 0, 90});
    // Wider than the rubber by 0.02 m, so the rim stands out 1 cm on both faces. Flush faces would
    // flicker against each other.
    GameObject* rim = part("Rim", &root->transform(), sky::MeshBuilder::cylinder(t.radius * 0.62f, t.width + 0.02f, 20),
                           mat("TireRim", t.rim));
    rim->transform().setLocalEulerAngles({0, 0, 90});
    // With 0 spokes the body never runs, which leaves the plain disc and also keeps the 360 /
    // spokes below from dividing by zero.
    for (int s = 0; s < t.spokes; ++s) {
        // The bar is centred on the axle, so it forms two arms. It is 1.15 radii long and thus
        // reaches 0.575 of the radius each way, staying inside the rim's 0.62. An odd count shows
        // twice as many arms: 5 bars make ten.
        GameObject* spoke = part("Spoke", &root->transform(),
                                 sky::MeshBuilder::box({0.02f, t.radius * 1.15f, t.radius * 0.14f}),
                                 mat("TireSpoke", t.rim * 0.8f));
        // The spokes are on the +x face only, so that is the side to turn outwards. On the first
        // tyre they span x 0.122 to 0.142 and stand out of the rim's face at 0.13.
        spoke->transform().setLocalPosition({t.width * 0.5f + 0.012f, 0, 0});
        spoke->transform().setLocalEulerAngles({360.0f / float(t.spokes) * float(s), 0, 0});
    }
    return root;
}

// Shared by the whole and the broken pane, so the shards fill the outline of the glass they
// replace.
constexpr Vector3 kPaneSize{3.0f, 2.2f, 0.05f};

// Two boxes on one object: the first is solid and as thick as the glass, the second is the trigger
// that announces whoever approaches.
GameObject* buildPane() {
    GameObject* pane = GameObject::create("GlassPane");
    pane->addComponent<sky::MeshFilter>()->mesh = sky::MeshBuilder::box(kPaneSize);
    pane->addComponent<sky::MeshRenderer>()->setSharedMaterial(
        mat("Glass", {0.7f, 0.85f, 0.95f, 0.35f}, sky::MaterialKind::Transparent));
    pane->addComponent<sky::BoxCollider>()->setSize(kPaneSize);
    // The trigger reaches a little in front and behind, so it fires before the solid pane stops anyone.
    auto* trigger = pane->addComponent<sky::BoxCollider>();
    trigger->setIsTrigger(true);
    // 1.2 m deep means 0.6 m to each side of the pane's middle, or 0.575 m in front of the glass
    // surface. A thinner trigger leaves a fast car less time before it meets the solid box.
    trigger->setSize({kPaneSize.x, kPaneSize.y, 1.2f});
    auto* source = pane->addComponent<sky::AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 1.0f;
    auto* glass = pane->addComponent<BreakableGlass>();
    // A prefab name that must match the one registered in registerCarProps.
    glass->Replacements = {"glass/GlassPaneBroken"};
    glass->ShatterSoundClips = {CarSounds::shatter(0), CarSounds::shatter(1)};
    return pane;
}

GameObject* buildBrokenPane() {
    GameObject* root = GameObject::create("GlassPaneBroken");
    // A 4 × 3 grid of shards, each a small body that falls and tumbles.
    const int cols = 4, rows = 3;
    // Nine tenths of a grid cell: 0.675 × 0.66 m in a cell of 0.75 × 0.733 m. The gaps keep the
    // cracks visible.
    const Vector3 shard{kPaneSize.x / cols * 0.9f, kPaneSize.y / rows * 0.9f, kPaneSize.z};
    // One material serves all twelve shards.
    auto m = mat("Glass", {0.7f, 0.85f, 0.95f, 0.35f}, sky::MaterialKind::Transparent);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            GameObject* s = part("Shard", &root->transform(), sky::MeshBuilder::box(shard), m);
            // Puts the shard in the middle of its cell and centres the grid on the root, as the
            // whole pane is: the columns sit at x −1.125, −0.375, 0.375 and 1.125.
            s->transform().setLocalPosition({(float(c) + 0.5f) * kPaneSize.x / cols - kPaneSize.x * 0.5f,
                                             (float(r) + 0.5f) * kPaneSize.y / rows - kPaneSize.y * 0.5f, 0});
            // A tilt that looks random but is the same for every pane: shard 0 gets −20 degrees,
            // shard 1 gets 37 − 20 = 17, shard 2 gets 74 % 40 − 20 = 14. The result stays within
            // −20 to 19.
            s->transform().setLocalEulerAngles({0, 0, float((r * cols + c) * 37 % 40) - 20.0f});
            s->addComponent<sky::BoxCollider>()->setSize(shard);
            // Twelve shards of 0.8 kg, 9.6 kg for the pane.
            s->addComponent<sky::Rigidbody>()->setMass(0.8f);
            // Wheel rays pass through shards (one under a wheel lifted the car), and hitting one
            // breaks nothing off the car.
            s->setLayer(sky::Physics::IgnoreRaycastLayer);
            s->setTag("NoDamage");
        }
    return root;
}

// A one-shot puff of `count` particles that plays as soon as it is created.
GameObject* burst(const char* name, float size, Color c0, Color c1, float speed, int count, float gravity) {
    GameObject* go = GameObject::create(name);
    auto* ps = go->addComponent<sky::ParticleSystem>();
    ps->maxParticles = count;
    ps->emissionRate = float(count) * 10.0f; // the whole count within the 0.1 s it emits
    ps->loop = false;
    ps->duration = 0.1f;
    ps->playOnAwake = true;
    ps->startSize = size;
    ps->startSpeed = speed;
    ps->coneAngle = 70;
    ps->startColor = c0;
    ps->endColor = c1;
    ps->gravityModifier = gravity;
    ps->blend = sky::ParticleBlend::Alpha;
    // The effect removes itself after 3 s, so whoever spawns it need not clean up and should not
    // keep a pointer to it.
    GameObject::destroy(go, 3.0f);
    return go;
}

} // namespace

// The names are looked up as strings: the cars ask for both effects, and the whole pane asks for
// the broken one. Renaming a prefab means changing those users as well.
void registerCarProps() {
    for (int i = 0; i < int(kTires.size()); ++i)
        sky::Resources::registerPrefab("tire/Tire" + std::to_string(i), [i] { return buildTire(i); });
    sky::Resources::registerPrefab("glass/GlassPane", buildPane);
    sky::Resources::registerPrefab("glass/GlassPaneBroken", buildBrokenPane);
    sky::Resources::registerPrefab("effect/CarPartBreak", [] {
        return burst("CarPartBreak", 0.12f, {1.0f, 0.8f, 0.3f, 1}, {0.3f, 0.3f, 0.3f, 0}, 5.0f, 40, 1.0f);
    });
    sky::Resources::registerPrefab("effect/WaterSplash", [] {
        GameObject* go = burst("WaterSplash", 0.6f, {0.85f, 0.92f, 1.0f, 0.9f}, {1, 1, 1, 0}, 9.0f, 120, 1.0f);
        go->transform().setLocalEulerAngles({-90, 0, 0}); // spray upwards
        return go;
    });
}
