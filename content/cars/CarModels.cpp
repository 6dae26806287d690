// The ten player cars. Each is one table row (shape, colours, tuning, default limit); the
// builder below turns a row into the object tree the car components look up by name.
#include "content/cars/CarModels.h"

#include "content/cars/CarSounds.h"
#include "content/characters/CharacterContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/RenderInterpolation.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureGen.h"
#include "engine/audio/AudioSource.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarPhysics.h"
#include "game/vehicle/DestructableCarPart.h"
#include "game/vehicle/FlipHelper.h"
#include "game/vehicle/Gyrophare.h"
#include "game/vehicle/Siren.h"

#include <array>
#include <string>

using sky::Color;
using sky::GameObject;
using sky::Vector3;

namespace {

// buildCar puts the whole car tree on this layer, children included, near its end.
constexpr int kCarLayer = 8;

// One car as a table row. Rows in kCars are filled by position, so a field added or moved here
// must be added or moved in all ten rows; two neighbouring floats swapped would still compile.
struct CarSpec {
    const char* name;
    sky::CarBodyParams body;
    Color paint, stripe;
    float mass, peakTorque, grip, wheelRadius, frontDrive;
    float defaultLimit; // km/h, maximumBrideSpeedDefaultInit
    bool beacon;        // police lights and siren
    bool spoiler;
};

// length, width, height, clearance, hood, cabinStart, cabinEnd, taper
const std::array<CarSpec, 10> kCars{{
    {"Krank Coupe", {4.2f, 1.80f, 1.30f, 0.25f, 0.55f, 0.30f, 0.76f, 0.18f, 28, 32},
     {0.85f, 0.10f, 0.08f, 1}, {1, 1, 1, 1}, 1200, 620, 1.35f, 0.36f, 0.5f, 220, false, false},
    {"Krank Hatch", {3.8f, 1.72f, 1.42f, 0.24f, 0.58f, 0.18f, 0.80f, 0.14f, 28, 32},
     {0.95f, 0.75f, 0.10f, 1}, {0.1f, 0.1f, 0.1f, 1}, 1050, 520, 1.40f, 0.34f, 0.6f, 215, false, false},
    {"Krank GT", {4.5f, 1.90f, 1.22f, 0.22f, 0.50f, 0.32f, 0.70f, 0.20f, 28, 32},
     {0.10f, 0.35f, 0.85f, 1}, {1, 1, 1, 1}, 1300, 720, 1.35f, 0.37f, 0.45f, 230, false, true},
    {"Krank Rally", {4.1f, 1.82f, 1.40f, 0.30f, 0.56f, 0.24f, 0.78f, 0.15f, 28, 32},
     {0.95f, 0.95f, 0.95f, 1}, {0.05f, 0.35f, 0.75f, 1}, 1150, 600, 1.45f, 0.36f, 0.5f, 220, false, true},
    {"Krank Muscle", {4.7f, 1.92f, 1.32f, 0.24f, 0.60f, 0.34f, 0.72f, 0.16f, 28, 32},
     {0.10f, 0.10f, 0.12f, 1}, {0.95f, 0.55f, 0.05f, 1}, 1450, 820, 1.30f, 0.38f, 0.4f, 225, false, false},
    {"Krank Roadster", {4.0f, 1.78f, 1.12f, 0.20f, 0.52f, 0.36f, 0.66f, 0.22f, 28, 32},
     {0.20f, 0.70f, 0.30f, 1}, {0.95f, 0.95f, 0.80f, 1}, 1000, 540, 1.42f, 0.35f, 0.45f, 225, false, false},
    {"Krank Van", {4.4f, 1.90f, 1.75f, 0.28f, 0.62f, 0.14f, 0.88f, 0.08f, 28, 32},
     {0.55f, 0.55f, 0.60f, 1}, {0.85f, 0.15f, 0.10f, 1}, 1600, 760, 1.30f, 0.38f, 0.5f, 210, false, false},
    {"Krank Proto", {4.6f, 1.95f, 1.10f, 0.18f, 0.45f, 0.38f, 0.68f, 0.24f, 28, 32},
     {0.95f, 0.40f, 0.05f, 1}, {0.1f, 0.1f, 0.1f, 1}, 1100, 700, 1.50f, 0.36f, 0.5f, 240, false, true},
    {"Krank Pickup", {4.8f, 1.95f, 1.60f, 0.34f, 0.60f, 0.42f, 0.70f, 0.10f, 28, 32},
     {0.45f, 0.25f, 0.12f, 1}, {0.90f, 0.85f, 0.70f, 1}, 1550, 800, 1.32f, 0.40f, 0.5f, 215, false, false},
    {"Krank Police", {4.4f, 1.85f, 1.38f, 0.25f, 0.56f, 0.30f, 0.78f, 0.16f, 28, 32},
     {0.08f, 0.08f, 0.10f, 1}, {0.95f, 0.95f, 0.95f, 1}, 1250, 680, 1.38f, 0.36f, 0.5f, 225, true, false},
}};

/// The paint texture: base colour, a racing stripe over the top island and a side stripe on
/// both side islands, laid out for the body mesh's 1024 × 1024 UVs.
std::shared_ptr<sky::Texture2D> bodyTexture(int id) {
    // One texture per car id, painted on first use and then shared by every car built with that
    // id. A change to its pixels would show on all of them. The id indexes the array unchecked, so
    // it must be 0 to 9.
    static std::array<std::shared_ptr<sky::Texture2D>, 10> cache;
    auto& tex = cache[size_t(id)];
    if (tex) return tex;
    const CarSpec& s = kCars[size_t(id)];
    tex = std::make_shared<sky::Texture2D>(1024, 1024, sky::TextureFormat::RGB24);
    tex->name = std::string("car") + std::to_string(id) + "_body";
    tex->fill(s.paint);
    for (int y = 0; y < 1024; ++y) {
        // Sampled at the middle of the pixel row, so the bands cover whole rows: the top stripe is
        // rows 225 to 306 (0.22 × 1024 = 225.3, 0.30 × 1024 = 307.2), the side stripes rows 492 to
        // 521 and 799 to 828.
        const float v = (float(y) + 0.5f) / 1024.0f;
        const bool top = v > 0.22f && v < 0.30f;                    // centre of the top island
        const bool side = (v > 0.78f && v < 0.81f) || (v > 0.48f && v < 0.51f); // both flanks
        if (!top && !side) continue;
        // The stripe stops 20 pixels short of both ends, which keep the base paint.
        for (int x = 20; x < 1004; ++x) tex->setPixel(x, y, s.stripe);
    }
    tex->apply();
    return tex;
}

// Makes a new material on each call, so changing one car's paint or trim leaves other cars alone.
std::shared_ptr<sky::Material> material(const char* name, Color c, sky::MaterialKind kind = sky::MaterialKind::Opaque) {
    auto m = std::make_shared<sky::Material>(name, kind);
    m->color = c;
    return m;
}

// Places a child with one mesh and one material at `pos` in the parent's space. Rotation and scale
// are left for the caller, who gets the object back.
GameObject* meshChild(const char* name, sky::Transform* parent, std::shared_ptr<sky::Mesh> mesh,
                      std::shared_ptr<sky::Material> mat, Vector3 pos) {
    GameObject* go = GameObject::create(name, parent);
    go->transform().setLocalPosition(pos);
    go->addComponent<sky::MeshFilter>()->mesh = std::move(mesh);
    go->addComponent<sky::MeshRenderer>()->setSharedMaterial(std::move(mat));
    return go;
}

// Adds an emitter that is switched off: nothing is emitted until enableEmission is set. With 0.8 s
// of life the busiest caller, at 80 per second, has about 64 particles alive, so the cap of 96
// does not cut any of the effects below.
sky::ParticleSystem* particles(GameObject* go, float rate, float size, float speed, Color c0, Color c1,
                               sky::ParticleBlend blend) {
    auto* ps = go->addComponent<sky::ParticleSystem>();
    ps->maxParticles = 96;
    ps->emissionRate = rate;
    ps->startSize = size;
    ps->endSize = 2.0f;
    ps->startSpeed = speed;
    ps->startLifetime = 0.8f;
    ps->startColor = c0;
    ps->endColor = c1;
    ps->blend = blend;
    ps->enableEmission = false;
    return ps;
}

// A box-shaped part with a DestructableCarPart on it. No collider is added here; the car's
// collision shape comes from the hull and cabin boxes in buildCar. Callers pass 1 for mirrors, 2
// for doors and spoiler, and 3 for fenders.
DestructableCarPart* breakable(const char* name, sky::Transform* parent, Vector3 pos, Vector3 size,
                               std::shared_ptr<sky::Material> mat, int oneChanceOn = 2) {
    GameObject* go = meshChild(name, parent, sky::MeshBuilder::box(size), std::move(mat), pos);
    auto* part = go->addComponent<DestructableCarPart>();
    part->OneChanceOn = oneChanceOn;
    return part;
}

// Builds one car from its row, with the root at ground level, +z forward and +x to the right. The
// order matters: the steering wheel and door holder must exist before the character content is
// told about them, and the layer is set once the car's own children are in place. `id` must be 0
// to 9, as it is not checked here.
GameObject* buildCar(int id) {
    const CarSpec& s = kCars[size_t(id)];
    const sky::CarBodyParams& b = s.body;
    GameObject* car = GameObject::create("KrankCar" + std::to_string(id));
    // The chase camera follows the object carrying this tag.
    car->setTag("Player");
    sky::Transform* root = &car->transform();

    auto* body = car->addComponent<sky::Rigidbody>();
    body->setMass(s.mass);
    body->setDrag(0.05f);
    body->setAngularDrag(0.5f);
    car->addComponent<sky::RenderInterpolation>(); // drawn between its physics steps
    // Body collision: a box over the lower body and a narrower one for the cabin.
    auto* hull = car->addComponent<sky::BoxCollider>();
    // hoodHeight is the share of the height below the cabin. For the Krank Coupe the box is 1.30 ×
    // 0.55 = 0.715 m tall and centred at 0.25 + 0.3575 = 0.6075 m, so it spans 0.25 to 0.965 m
    // above the ground.
    hull->setSize({b.width, b.height * b.hoodHeight, b.length});
    hull->setCenter({0, b.groundClearance + b.height * b.hoodHeight * 0.5f, 0});

    auto paint = material("CarPaint", Color::white());
    paint->setMainTexture(bodyTexture(id));
    paint->reflectivity = 0.45f;
    // "_Cube" turns on the body's sky reflection; the gradient darkens what faces the ground.
    static const auto reflectionTint =
        sky::TextureGen::verticalGradient(16, 16, Color(0.4f, 0.4f, 0.45f), Color(0.9f, 0.95f, 1.0f));
    paint->setTexture("_Cube", reflectionTint);
    auto trim = material("CarTrim", {0.08f, 0.08f, 0.09f, 1});
    auto glass = material("CarGlass", {0.2f, 0.3f, 0.4f, 0.55f}, sky::MaterialKind::Transparent);
    // The body with its windows, so the driver shows at the wheel.
    sky::CarBodyParams withWindows = b;
    // Set on a copy, because the table row is constant.
    withWindows.windows = true;
    // The list replaces the single paint material that meshChild has just set. Its order follows
    // the submeshes: paint first, then the windows' glass.
    meshChild("Body", root, sky::MeshBuilder::carBody(withWindows), paint, {0, 0, 0})
        ->getComponent<sky::MeshRenderer>()->setSharedMaterials({paint, glass});
    GameObject* cabin = GameObject::create("CabinCollider", root);
    // cabinStart and cabinEnd are fractions of the length measured from the tail. The coupe's
    // cabin runs from 0.30 to 0.76 of 4.2 m, which is 1.932 m; the doors are sized from the same
    // value.
    const float cabinLen = (b.cabinEnd - b.cabinStart) * b.length;
    auto* cabinBox = cabin->addComponent<sky::BoxCollider>();
    // Fills the height the hull leaves free: 1.30 × 0.45 = 0.585 m for the coupe, centred at
    // 1.2575 m. It therefore starts at 0.965 m, where the hull ends, and reaches the roof at 1.55
    // m. The taper narrows it from 1.80 to 1.476 m.
    cabinBox->setSize({b.width * (1.0f - b.cabinTaper), b.height * (1.0f - b.hoodHeight), cabinLen});
    cabinBox->setCenter({0, b.groundClearance + b.height * (1.0f + b.hoodHeight) * 0.5f,
                         -b.length * 0.5f + (b.cabinStart + b.cabinEnd) * 0.5f * b.length});

    // Sits 0.2 m above the underside, which is 0.45 m for the coupe against a hull centre of
    // 0.6075 m. A low centre of mass makes the car harder to roll over. The controller receives
    // this transform below.
    GameObject* com = GameObject::create("COM", root);
    com->transform().setLocalPosition({0, b.groundClearance + 0.2f, 0.05f});

    auto* kit = car->addComponent<CarController>();
    // The same figure the Rigidbody got. Both read it from the row, so the two cannot drift apart
    // when a car is retuned.
    kit->mass = s.mass;
    kit->peakTorque = s.peakTorque;
    kit->grip = s.grip;
    kit->wheelRadius = s.wheelRadius;
    kit->frontDrive = s.frontDrive;
    kit->maximumBrideSpeedDefaultInit = s.defaultLimit;
    // The rates scale with mass so that light and heavy cars ride alike. A quarter of the weight
    // on each spring gives 9.81 / 4 / 36 = 0.068 m, with the mass cancelled out. The damper keeps
    // its ratio too: 3.6 / (2 × √(36 / 4)) = 0.6 of critical for every car.
    kit->springRate = 36.0f * s.mass; // about 0.07 m of sag whatever the weight
    kit->damperRate = 3.6f * s.mass;
    kit->antiRoll = 8.0f * s.mass;
    kit->brakeForce = 13.5f * s.mass;
    kit->centerOfMass = &com->transform();
    // These clips are shared by all cars, since CarSounds builds each of them once.
    kit->engineClip = CarSounds::engine();
    kit->startClip = CarSounds::start();
    kit->crashClip = CarSounds::crash();
    kit->skidClip = CarSounds::skid();
    kit->hornClip = CarSounds::horn();

    // Wheels: centre at rest one radius above the ground, tucked under the body.
    const float halfTrack = b.width * 0.5f - s.wheelRadius * 0.45f;
    // The axles lie 1.55 radii in from the ends. For the coupe that is 2.1 − 0.558 = 1.542 m
    // either side of the middle, with a half track of 0.9 − 0.162 = 0.738 m.
    const float axle = b.length * 0.5f - s.wheelRadius * 1.55f;
    // The index ties names, centres and the controller's wheels together: front left, front right,
    // rear left, rear right. Keep both arrays in this order.
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const Vector3 centres[4] = {{-halfTrack, s.wheelRadius, axle}, {halfTrack, s.wheelRadius, axle},
                                {-halfTrack, s.wheelRadius, -axle}, {halfTrack, s.wheelRadius, -axle}};
    for (int i = 0; i < 4; ++i) {
        GameObject* holder = GameObject::create(names[i], root);
        // The holder is not moved here; the wheel's rest centre goes to the controller along with
        // it.
        kit->setWheel(i, &holder->transform(), centres[i] - Vector3::up() * 0.0f);
        GameObject* smoke = GameObject::create("Smoke", &holder->transform());
        smoke->transform().setLocalPosition({0, -s.wheelRadius * 0.8f, 0});
        // Emission runs along local +z, so −160 degrees about x sends the smoke backwards and 20
        // degrees upwards, away from the road.
        smoke->transform().setLocalRotation(sky::Quaternion::euler(-160, 0, 0));
        kit->wheels[size_t(i)].smoke = particles(smoke, 30, 0.5f, 1.0f, {0.85f, 0.85f, 0.85f, 0.6f},
                                                 {1, 1, 1, 0}, sky::ParticleBlend::Alpha);
    }

    GameObject* exhaust = GameObject::create("Exhaust", root);
    exhaust->transform().setLocalPosition({-b.width * 0.3f, b.groundClearance + 0.05f, -b.length * 0.5f});
    // Half a turn about y, so the smoke leaves towards the rear.
    exhaust->transform().setLocalRotation(sky::Quaternion::euler(0, 180, 0));
    kit->exhaustSmoke = particles(exhaust, 12, 0.15f, 1.5f, {0.4f, 0.4f, 0.4f, 0.4f}, {0.5f, 0.5f, 0.5f, 0},
                                  sky::ParticleBlend::Alpha);
    // A child of the exhaust, so it takes over the pipe's position and rearward direction without
    // any placing of its own.
    GameObject* flame = GameObject::create("ExhaustFlame", &exhaust->transform());
    kit->exhaustFlames = particles(flame, 60, 0.25f, 4.0f, {0.4f, 0.6f, 1.0f, 1}, {1.0f, 0.4f, 0.1f, 0},
                                   sky::ParticleBlend::Additive);

    // No pointer to this emitter is kept, so it can be reached only through the object tree. Its
    // name is part of the contract.
    GameObject* trail = GameObject::create("SpeedTrail", root);
    trail->transform().setLocalPosition({0, b.height * 0.6f, -b.length * 0.5f - 0.3f});
    trail->transform().setLocalRotation(sky::Quaternion::euler(0, 180, 0));
    particles(trail, 80, 0.35f, 2.0f, {0.6f, 0.9f, 1.0f, 0.8f}, {0.2f, 0.5f, 1.0f, 0}, sky::ParticleBlend::Additive);

    auto* game = car->addComponent<CarPhysics>();
    // Both strings are prefab names and must match what registerCarProps registers.
    game->DestructEffect = "effect/CarPartBreak";
    game->heliSplash = "effect/WaterSplash";

    // Steering wheel inside the cabin, in front of the driver's seat (left-hand drive).
    const float dashZ = -b.length * 0.5f + b.cabinEnd * b.length - 0.45f;
    // For the coupe this lands at x −0.396, 0.1 m above the hood line at y 1.065, and z 0.642,
    // which is 0.45 m behind the cabin's front end.
    GameObject* steer = meshChild("SteerModel", root, sky::MeshBuilder::cylinder(0.18f, 0.04f, 16), trim,
                                  {-b.width * 0.22f, b.groundClearance + b.height * b.hoodHeight + 0.1f, dashZ});
    // The cylinder's axis is y. Tipping it 65 degrees backwards turns the flat face towards the
    // driver.
    steer->transform().setLocalEulerAngles({-65, 0, 0});
    game->SteerModel = steer;

    // Breakable parts on each side; the left door hangs in DoorLeft.
    const float doorY = b.groundClearance + b.height * b.hoodHeight * 0.55f;
    // The middle of the cabin, the same expression as the cabin box's centre (0.126 m for the
    // coupe). The roof volume, the light bar and the character content reuse it.
    const float doorZ = -b.length * 0.5f + (b.cabinStart + b.cabinEnd) * 0.5f * b.length;
    // An empty holder for the left door, so the door can be swung by turning its parent. The right
    // door has no such holder and hangs directly on the car.
    GameObject* doorLeft = GameObject::create("DoorLeft", root);
    // The doors sit in the body's flank, their outer face just proud of it.
    doorLeft->transform().setLocalPosition({-b.width * 0.5f + 0.015f, doorY, doorZ});
    // At the holder's origin, so the holder marks the panel's centre and not its edge. The 0.04 m
    // panel ends 5 mm outside the flank: 0.015 inwards, then half the thickness, 0.02, outwards.
    auto* door = breakable("Door", &doorLeft->transform(), {0, 0, 0}, {0.04f, b.height * 0.45f, cabinLen * 0.7f}, paint, 2);
    game->DoorLeft = doorLeft;
    auto* doorRight = breakable("DoorRight", root, {b.width * 0.5f - 0.015f, doorY, doorZ},
                                {0.04f, b.height * 0.45f, cabinLen * 0.7f}, paint, 2);
    const float mirrorY = b.groundClearance + b.height * b.hoodHeight + 0.08f;
    const float mirrorZ = -b.length * 0.5f + b.cabinEnd * b.length - 0.1f;
    // Centred 0.1 m outside the flank and 0.18 m wide, so the inner edge stays 1 cm clear of the
    // body.
    auto* mirrorL = breakable("MirrorLeft", root, {-b.width * 0.5f - 0.1f, mirrorY, mirrorZ}, {0.18f, 0.1f, 0.12f}, trim, 1);
    auto* mirrorR = breakable("MirrorRight", root, {b.width * 0.5f + 0.1f, mirrorY, mirrorZ}, {0.18f, 0.1f, 0.12f}, trim, 1);
    const float fenderY = b.groundClearance + b.height * b.hoodHeight * 0.8f;
    // The panel is 0.7 m long and centred 0.6 m behind the nose, so on the coupe it covers z 1.15
    // to 1.85 and spans the front axle at 1.542.
    auto* fenderL = breakable("FenderLeft", root, {-b.width * 0.5f, fenderY, b.length * 0.5f - 0.6f}, {0.05f, 0.25f, 0.7f}, paint, 3);
    auto* fenderR = breakable("FenderRight", root, {b.width * 0.5f, fenderY, b.length * 0.5f - 0.6f}, {0.05f, 0.25f, 0.7f}, paint, 3);
    // Each side is listed as door, mirror, fender. The lists hold pointers to components owned by
    // the car's children.
    game->destructLeft = {door, mirrorL, fenderL};
    game->destructRight = {doorRight, mirrorR, fenderR};
    if (s.spoiler) {
        auto* wing = breakable("Spoiler", root, {0, b.groundClearance + b.height * b.hoodHeight + 0.25f, -b.length * 0.5f + 0.25f},
                               {b.width * 0.85f, 0.05f, 0.3f}, trim, 2);
        // The wing spans both sides but is listed with the right one only. It has to be added
        // after the assignment above, which would otherwise replace it.
        game->destructRight.push_back(wing);
    }
    // The cabin's glass is part of the body (its window submesh), windscreen included.

    // The only part of the car the water reacts to: a small volume on the roof.
    GameObject* top = GameObject::create("TopWater", root);
    top->setTag("TopWater");
    auto* topBox = top->addComponent<sky::BoxCollider>();
    // A trigger, so it reports contact without adding a solid shape to the car. It is centred at
    // roof height and reaches 0.1 m above and below it.
    topBox->setIsTrigger(true);
    topBox->setSize({0.6f, 0.2f, 0.6f});
    top->transform().setLocalPosition({0, b.groundClearance + b.height, doorZ});

    // Only the Krank Police row sets this; on the other cars there is no LightBar child at all.
    if (s.beacon) {
        // The bar is 0.1 m tall and centred 0.05 m above the roof, so it rests on it.
        GameObject* bar = meshChild("LightBar", root, sky::MeshBuilder::box({b.width * 0.6f, 0.1f, 0.25f}), trim,
                                    {0, b.groundClearance + b.height + 0.05f, doorZ});
        auto flare = [&](const char* n, float x, Color c) {
            GameObject* g = GameObject::create(n, &bar->transform());
            // 0.08 m above the bar's centre, which is 3 cm clear of its top face.
            g->transform().setLocalPosition({x, 0.08f, 0});
            auto* f = g->addComponent<sky::LensFlare>();
            f->color = c;
            return f;
        };
        auto* gyro = bar->addComponent<Gyrophare>();
        gyro->red = flare("Red", -0.35f, {1, 0.1f, 0.1f, 1});
        gyro->white = flare("White", 0.0f, {1, 1, 1, 1});
        gyro->blue = flare("Blue", 0.35f, {0.1f, 0.3f, 1, 1});
        auto* sirenSource = bar->addComponent<sky::AudioSource>();
        // Looping but silent at first: something has to start it.
        sirenSource->playOnAwake = false;
        sirenSource->loop = true;
        // The order is the siren variant: slot 0 is the slow wail, slot 1 the fast yelp.
        bar->addComponent<Siren>()->a = {CarSounds::siren(0), CarSounds::siren(1)};
    }

    car->addComponent<FlipHelper>();
    // Reaches only the children that exist by now, so parts added to the car belong above this
    // line. What addCarInteraction adds afterwards does not get the layer from this call.
    car->setLayerRecursively(kCarLayer);
    top->setTag("TopWater");

    // What the on-foot character finds the car by (reach, start and waypoint volumes, off while
    // driving) and the left door's swing; the character content owns their layout.
    CharacterContent::CarLayout interaction;
    interaction.length = b.length;
    interaction.width = b.width;
    interaction.height = b.height;
    interaction.groundClearance = b.groundClearance;
    interaction.doorZ = doorZ;
    // The steering wheel is a direct child of the car, so its local position is already in the
    // car's space.
    interaction.steeringWheel = steer->transform().localPosition();
    // Half the door panel's length of 0.7 × cabinLen. With the door centred on its holder, this is
    // the distance from the holder to the door's front or rear edge: 0.676 m for the coupe.
    interaction.doorHalfLength = cabinLen * 0.35f;
    interaction.doorLeft = doorLeft;
    // Comes last because it needs the finished door holder and steering wheel.
    CharacterContent::addCarInteraction(car, interaction);
    return car;
}

} // namespace

// Clamps the id, unlike buildCar: −1 gives the first car's name and 12 the last one's.
const char* carDisplayName(int id) { return kCars[size_t(id < 0 ? 0 : (id > 9 ? 9 : id))].name; }

// Registers a builder for each car rather than a built car. `i` is captured by value, so every
// builder keeps its own id after the loop has ended.
void registerCarModels() {
    for (int i = 0; i < int(kCars.size()); ++i)
        sky::Resources::registerPrefab("car/KrankCar" + std::to_string(i), [i] { return buildCar(i); });
}
