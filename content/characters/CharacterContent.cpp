// The five drivers: builds and colours as table rows, the jointed figure built from them, the
// playable tree around it, and the car-side volumes and door that the walk into the car uses.
#include "content/characters/CharacterContent.h"

#include "content/characters/BloodEffect.h"
#include "content/characters/CharacterAnimations.h"
#include "content/characters/CharacterSounds.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/RenderInterpolation.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/AnimatorEvents.h"
#include "game/character/AnimatorMovement.h"
#include "game/character/BloodController.h"
#include "game/character/BloodPart.h"
#include "game/character/CarDoor.h"
#include "game/character/Character.h"
#include "game/character/CharacterInteraction.h"
#include "game/character/CharacterSteer.h"
#include "game/character/FootStepController.h"
#include "game/character/IKController.h"
#include "game/character/InteractionCar.h"
#include "game/character/InterractiveCheck.h"
#include "game/character/InterractiveStart.h"
#include "game/character/RagdollController.h"
#include "game/vehicle/CarPhysics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

using sky::Color;
using sky::GameObject;
using sky::Vector3;

namespace CharacterContent {
namespace {

/// One driver: proportions (1 = the reference man, 1.75 m) and clothes.
struct Build {
    const char* name;
    bool male;
    float height;   // overall scale of lengths
    float girth;    // scale of widths and depths
    float shoulder; // extra scale of the chest's width
    Color skin, top, trousers, shoes, hair;
    bool longHair;
};

const std::array<Build, kCount> kBuilds{{
    {"Max", true, 1.00f, 1.00f, 1.05f, {0.87f, 0.68f, 0.55f}, {0.15f, 0.35f, 0.80f}, {0.18f, 0.22f, 0.35f},
     {0.12f, 0.10f, 0.09f}, {0.25f, 0.16f, 0.08f}, false},
    {"Lena", false, 0.95f, 0.85f, 0.90f, {0.95f, 0.80f, 0.70f}, {0.85f, 0.15f, 0.20f}, {0.10f, 0.10f, 0.12f},
     {0.85f, 0.85f, 0.85f}, {0.90f, 0.75f, 0.35f}, true},
    {"Bruno", true, 1.02f, 1.25f, 1.15f, {0.60f, 0.42f, 0.30f}, {0.20f, 0.55f, 0.25f}, {0.35f, 0.30f, 0.25f},
     {0.30f, 0.20f, 0.10f}, {0.08f, 0.06f, 0.05f}, false},
    {"Aya", false, 1.04f, 0.88f, 0.92f, {0.80f, 0.62f, 0.48f}, {0.98f, 0.65f, 0.10f}, {0.25f, 0.28f, 0.55f},
     {0.95f, 0.95f, 0.95f}, {0.10f, 0.08f, 0.08f}, true},
    {"Viktor", true, 1.08f, 0.95f, 1.00f, {0.92f, 0.76f, 0.64f}, {0.12f, 0.12f, 0.14f}, {0.12f, 0.12f, 0.14f},
     {0.05f, 0.05f, 0.05f}, {0.55f, 0.55f, 0.55f}, false},
}};

const Build& build(int id) { return kBuilds[size_t(id < 0 ? 0 : (id >= kCount ? kCount - 1 : id))]; }

std::shared_ptr<sky::Material> mat(const std::string& name, Color c) {
    auto m = std::make_shared<sky::Material>(name);
    m->color = c;
    return m;
}

GameObject* part(const char* name, sky::Transform* parent, std::shared_ptr<sky::Mesh> mesh,
                 std::shared_ptr<sky::Material> m, Vector3 pos, Vector3 euler = {}) {
    GameObject* g = GameObject::create(name, parent);
    g->transform().setLocalPosition(pos);
    g->transform().setLocalEulerAngles(euler);
    g->addComponent<sky::MeshFilter>()->mesh = std::move(mesh);
    g->addComponent<sky::MeshRenderer>()->setSharedMaterial(std::move(m));
    return g;
}

GameObject* bone(const char* name, sky::Transform* parent, Vector3 pos) {
    GameObject* g = GameObject::create(name, parent);
    g->transform().setLocalPosition(pos);
    return g;
}

/// A ragdoll piece: a kinematic body with a trigger box that follows the animation until the
/// ragdoll is enabled, joined to its parent bone.
void ragdollPiece(GameObject* b, Vector3 centre, Vector3 size, float mass, sky::Rigidbody* parentBody,
                  Vector3 axis, float twist, float swing1, float swing2) {
    auto* rb = b->addComponent<sky::Rigidbody>();
    rb->setMass(mass);
    rb->setIsKinematic(true);
    b->addComponent<sky::RenderInterpolation>(); // drawn between physics steps once it falls
    rb->setDrag(0.05f);
    rb->setAngularDrag(0.3f);
    auto* box = b->addComponent<sky::BoxCollider>();
    box->setSize(size);
    box->setCenter(centre);
    box->setIsTrigger(true);
    b->addComponent<BloodPart>();
    if (parentBody) {
        auto* j = b->addComponent<sky::CharacterJoint>();
        j->setAxis(axis);
        j->twistLimit = twist;
        j->swing1Limit = swing1;
        j->swing2Limit = swing2;
        j->setConnectedBody(parentBody);
    }
}

} // namespace

bool isMale(int id) { return build(id).male; }

sky::AnimationCurve walkSpeedByTurn() {
    // Flat keys: straight on and gentle turns at full pace, a sharp turn at a jog, right about
    // at a walk.
    return sky::AnimationCurve({{0, 1, 0, 0}, {40, 1, 0, 0}, {110, 0.5f, -0.005f, -0.005f}, {160, 0.3f, 0, 0}});
}

sky::AnimationCurve walkTurnByPad() { return sky::AnimationCurve::linear(0, 0, 1, 1); }

GameObject* buildModel(int id, bool physics) {
    const Build& s = build(id);
    const float h = s.height, g = s.girth;
    auto skin = mat("Skin", s.skin), top = mat("Top", s.top), legs = mat("Trousers", s.trousers);
    auto shoes = mat("Shoes", s.shoes), hair = mat("Hair", s.hair), eyes = mat("Eyes", {0.05f, 0.05f, 0.06f});

    GameObject* model = GameObject::create("Model");
    sky::Transform* m = &model->transform();
    const float legLen = 0.45f * h;     // each of thigh and shin
    const float hipsY = 2 * legLen + 0.05f * h;
    const float chestW = 0.36f * g * s.shoulder * (s.male ? 1.0f : 0.92f);

    GameObject* hips = bone("Hips", m, {0, hipsY, 0});
    part("Pelvis", &hips->transform(), sky::MeshBuilder::box({0.32f * g, 0.18f * h, 0.2f * g}), legs, {0, 0, 0});
    GameObject* spine = bone("Spine", &hips->transform(), {0, 0.09f * h, 0});
    part("Torso", &spine->transform(), sky::MeshBuilder::box({chestW, 0.46f * h, 0.22f * g}), top, {0, 0.23f * h, 0});
    part("Belt", &spine->transform(), sky::MeshBuilder::box({0.31f * g, 0.04f, 0.205f * g}), shoes, {0, 0.0f, 0});
    part("Neck", &spine->transform(), sky::MeshBuilder::cylinder(0.05f * g, 0.08f * h, 10), skin, {0, 0.49f * h, 0});
    GameObject* head = bone("Head", &spine->transform(), {0, 0.52f * h, 0});
    part("Face", &head->transform(), sky::MeshBuilder::sphere(0.115f * h, 16, 12), skin, {0, 0.12f * h, 0});
    part("EyeL", &head->transform(), sky::MeshBuilder::sphere(0.018f, 8, 6), eyes, {-0.04f, 0.14f * h, 0.1f * h});
    part("EyeR", &head->transform(), sky::MeshBuilder::sphere(0.018f, 8, 6), eyes, {0.04f, 0.14f * h, 0.1f * h});
    part("Hair", &head->transform(), sky::MeshBuilder::sphere(0.122f * h, 16, 12), hair, {0, 0.15f * h, -0.02f});
    if (s.longHair)
        part("HairLong", &head->transform(), sky::MeshBuilder::box({0.22f * h, 0.26f * h, 0.08f}), hair,
             {0, 0.04f * h, -0.09f * h});

    struct Limb { GameObject* upper; GameObject* lower; };
    auto arm = [&](const char* up, const char* low, float side) {
        GameObject* u = bone(up, &spine->transform(), {side * (chestW * 0.5f + 0.05f * g), 0.43f * h, 0});
        part("Sleeve", &u->transform(), sky::MeshBuilder::box({0.1f * g, 0.3f * h, 0.1f * g}), top, {0, -0.14f * h, 0});
        GameObject* l = bone(low, &u->transform(), {0, -0.29f * h, 0});
        part("Forearm", &l->transform(), sky::MeshBuilder::box({0.08f * g, 0.26f * h, 0.08f * g}), skin, {0, -0.13f * h, 0});
        part("Hand", &l->transform(), sky::MeshBuilder::box({0.06f * g, 0.1f * h, 0.09f * g}), skin, {0, -0.3f * h, 0});
        return Limb{u, l};
    };
    auto leg = [&](const char* up, const char* low, float side) {
        GameObject* u = bone(up, &hips->transform(), {side * 0.09f * g, -0.05f * h, 0});
        part("Thigh", &u->transform(), sky::MeshBuilder::box({0.15f * g, legLen, 0.16f * g}), legs, {0, -legLen * 0.5f, 0});
        GameObject* l = bone(low, &u->transform(), {0, -legLen, 0});
        part("Shin", &l->transform(), sky::MeshBuilder::box({0.12f * g, legLen, 0.13f * g}), legs, {0, -legLen * 0.5f, 0});
        part("Foot", &l->transform(), sky::MeshBuilder::box({0.11f * g, 0.07f * h, 0.26f * h}), shoes,
             {0, -legLen - 0.015f * h, 0.06f * h});
        return Limb{u, l};
    };
    const Limb armL = arm("UpperArmL", "LowerArmL", -1), armR = arm("UpperArmR", "LowerArmR", 1);
    const Limb legL = leg("UpperLegL", "LowerLegL", -1), legR = leg("UpperLegR", "LowerLegR", 1);

    auto* anim = model->addComponent<sky::Animator>();
    setupCharacterAnimator(*anim, FigureSize{hipsY});

    if (physics) {
        const float mass = 75.0f * g * h;
        ragdollPiece(hips, {0, 0, 0}, {0.32f * g, 0.2f * h, 0.2f * g}, mass * 0.15f, nullptr, {}, 0, 0, 0);
        auto* hipsBody = hips->getComponent<sky::Rigidbody>();
        ragdollPiece(spine, {0, 0.23f * h, 0}, {chestW, 0.46f * h, 0.22f * g}, mass * 0.3f, hipsBody,
                     {0, 1, 0}, 20, 25, 20);
        auto* chestBody = spine->getComponent<sky::Rigidbody>();
        ragdollPiece(head, {0, 0.12f * h, 0}, {0.22f * h, 0.24f * h, 0.24f * h}, mass * 0.08f, chestBody,
                     {0, 1, 0}, 40, 35, 30);
        for (const Limb& a : {armL, armR}) {
            ragdollPiece(a.upper, {0, -0.14f * h, 0}, {0.1f * g, 0.3f * h, 0.1f * g}, mass * 0.03f, chestBody,
                         {0, -1, 0}, 40, 80, 70);
            ragdollPiece(a.lower, {0, -0.16f * h, 0}, {0.08f * g, 0.32f * h, 0.08f * g}, mass * 0.02f,
                         a.upper->getComponent<sky::Rigidbody>(), {0, -1, 0}, 10, 75, 5);
        }
        for (const Limb& l : {legL, legR}) {
            ragdollPiece(l.upper, {0, -legLen * 0.5f, 0}, {0.15f * g, legLen, 0.16f * g}, mass * 0.1f, hipsBody,
                         {0, -1, 0}, 15, 60, 25);
            ragdollPiece(l.lower, {0, -legLen * 0.5f, 0.03f}, {0.12f * g, legLen, 0.14f * g}, mass * 0.05f,
                         l.upper->getComponent<sky::Rigidbody>(), {0, -1, 0}, 5, 70, 5);
        }
    }
    return model;
}

GameObject* buildCharacter(int id) {
    const Build& s = build(id);
    GameObject* root = GameObject::create("Character");
    root->addComponent<CharacterMessages>();
    auto* blood = root->addComponent<BloodController>();
    auto* voice = root->addComponent<sky::AudioSource>();
    voice->playOnAwake = false;
    blood->myAudio = voice;
    blood->isMale = s.male;
    blood->audioHurtM = CharacterSounds::hurtMale();
    blood->audioHurtF = CharacterSounds::hurtFemale();
    blood->audioHit = CharacterSounds::hits();

    // The physics body walks; the model follows it (or is moved by the car interaction).
    GameObject* body = GameObject::create("Body", &root->transform());
    auto* rb = body->addComponent<sky::Rigidbody>();
    rb->setMass(75.0f * s.girth * s.height);
    rb->setConstraints(sky::RigidbodyConstraints::FreezeRotation);
    rb->setSleepingAllowed(false);
    body->addComponent<sky::RenderInterpolation>();
    auto* capsule = body->addComponent<sky::CapsuleCollider>();
    capsule->setRadius(0.28f * s.girth);
    capsule->setHeight(1.75f * s.height);
    capsule->setCenter({0, 0.875f * s.height, 0});

    GameObject* model = buildModel(id, true);
    model->transform().setParent(&root->transform(), false);
    model->addComponent<AnimatorMovement>();
    model->addComponent<sky::RenderInterpolation>()->follow = body; // copies the body's pose each frame
    model->addComponent<AnimatorEvents>();
    model->addComponent<IKController>();
    auto* rag = model->addComponent<RagdollController>();
    if (sky::Transform* hips = model->transform().find("Hips")) rag->Hips = &hips->gameObject();
    auto* legs = model->addComponent<sky::AudioSource>();
    legs->playOnAwake = false;
    legs->volume = 0.6f;
    auto* steps = model->addComponent<FootStepController>();
    steps->legs = legs;
    steps->dirtSounds = CharacterSounds::footsteps();
    steps->animator = model->getComponent<sky::Animator>();

    auto* ch = body->addComponent<Character>();
    ch->CharacterSpeed = 4.0f; // a scripted walk at 0.4 covers 1.6 m/s, the pad's 0.75 a jog
    ch->animator = model->getComponent<sky::Animator>();
    body->addComponent<CharacterInteraction>();
    body->addComponent<CharacterSteer>();
    steps->character = ch;

    root->setLayerRecursively(kCharacterLayer);
    return root;
}

// ---- the car's side -------------------------------------------------------------------------------

namespace {

GameObject* volume(const char* name, sky::Transform* parent, Vector3 pos, Vector3 centre, Vector3 size) {
    GameObject* g = GameObject::create(name, parent);
    g->setTag("Interractiv");
    g->setLayer(kInteractionLayer);
    g->transform().setLocalPosition(pos);
    auto* box = g->addComponent<sky::BoxCollider>();
    box->setIsTrigger(true);
    box->setSize(size);
    box->setCenter(centre);
    return g;
}

/// The door swings about its front edge: keys of its holder's pose at a few angles, so the
/// straight blends between keys stay close to the arc.
void doorSwing(sky::AnimationClip& c, Vector3 rest, float half, float t0, float t1, float from, float to) {
    sky::BoneTrack& tr = c.track("");
    const int n = 4;
    for (int i = 0; i <= n; ++i) {
        const float f = float(i) / n;
        const float a = from + (to - from) * f;
        const float r = a * 0.017453292f;
        tr.keyRotation(t0 + (t1 - t0) * f, {0, a, 0});
        tr.keyPosition(t0 + (t1 - t0) * f, rest + Vector3{-half * std::sin(r), 0, half - half * std::cos(r)});
    }
}

std::shared_ptr<sky::AnimationClip> doorClip(const char* name, Vector3 rest, float half, float openAt,
                                             float shutAt) {
    constexpr float kOpen = 62.0f, kSwing = 0.35f;
    auto c = std::make_shared<sky::AnimationClip>(name, shutAt + kSwing + 0.05f, false);
    doorSwing(*c, rest, half, openAt, openAt + kSwing, 0, kOpen);
    doorSwing(*c, rest, half, shutAt, shutAt + kSwing, kOpen, 0);
    c->addEvent(openAt + 0.01f, "PlayOpenDoorSound");
    c->addEvent(shutAt + kSwing - 0.02f, "PlayCloseDoorSound");
    return c;
}

} // namespace

void addCarInteraction(GameObject* car, const CarLayout& L) {
    if (!car) return;
    CarPhysics* phys = car->getComponent<CarPhysics>();
    sky::Transform* holderT = car->transform().find("goCharacterInterractiveCar");
    GameObject* holder = holderT ? &holderT->gameObject() : GameObject::create("goCharacterInterractiveCar", &car->transform());
    // Stand-in zones made by an older car builder give way to these.
    while (holder->transform().childCount() > 0) GameObject::destroyImmediate(&holder->transform().child(0)->gameObject());

    const float halfW = L.width * 0.5f, halfL = L.length * 0.5f;
    // The seat: behind the wheel at the height that puts the hands on it (the clips hold them
    // kWheelAboveHips over the hips), but with room for the head under the roof and the hips
    // above the floor. The seated hips end up over it; standing at the start point, where the
    // hips were kSeatOffset and kSeatForward before, he is clear of the door's swing.
    const Vector3 wheel = L.steeringWheel;
    const float seatZ = wheel.z - kWheelAhead;
    const float seatY = std::max(std::min(wheel.y - kWheelAboveHips, L.height - kSeatedCrown),
                                 L.groundClearance + 0.02f);
    const float startX = wheel.x - kSeatOffset, startZ = seatZ - kSeatForward;
    // Reach volume: the whole car and 3 m around. Its object stands where the run spawns the
    // driver: behind and left of the door, so that the heading the run gives him (the car's
    // heading turned 35 degrees right) leads him straight into the start volume; during the
    // intro the body may not turn, so his walk to the door has to be a straight one.
    constexpr float kSpawnWalk = 1.3f, kSpawnTurn = 35.0f * 0.017453292f;
    const Vector3 spawn{startX - kSpawnWalk * std::sin(kSpawnTurn), 0, startZ - kSpawnWalk * std::cos(kSpawnTurn)};
    GameObject* reach = volume("StartColliderLeft", &holder->transform(), spawn,
                               Vector3{-spawn.x, 1.25f, -spawn.z},
                               {L.width + 6.0f, 2.5f, L.length + 6.0f});
    // Start volume: small, by the driver's door, facing along the car.
    GameObject* start = volume("StartPoint", &holder->transform(), {startX, 0, startZ}, {0, 0.9f, 0}, {0.5f, 1.8f, 0.5f});
    start->addComponent<InterractiveStart>();
    // Waypoints at the four corners, 1 m out; the walk goes round the front or the back.
    const Vector3 size{1.1f, 1.8f, 1.1f}, centre{0, 0.9f, 0};
    GameObject* fl = volume("CheckFL", &holder->transform(), {-halfW - 1.0f, 0, halfL + 1.0f}, centre, size);
    GameObject* fr = volume("CheckFR", &holder->transform(), {halfW + 1.0f, 0, halfL + 1.0f}, centre, size);
    GameObject* bl = volume("CheckBL", &holder->transform(), {-halfW - 1.0f, 0, -halfL - 1.0f}, centre, size);
    GameObject* br = volume("CheckBR", &holder->transform(), {halfW + 1.0f, 0, -halfL - 1.0f}, centre, size);
    auto* startCol = start->getComponent<sky::Collider>();
    fl->addComponent<InterractiveCheck>()->nextCheck = startCol;
    bl->addComponent<InterractiveCheck>()->nextCheck = startCol;
    fr->addComponent<InterractiveCheck>()->nextCheck = fl->getComponent<sky::Collider>();
    br->addComponent<InterractiveCheck>()->nextCheck = bl->getComponent<sky::Collider>();

    auto* ic = reach->addComponent<InteractionCar>();
    ic->interactionStartCollider = startCol;
    ic->checkColliderFL = fl->getComponent<sky::Collider>();
    ic->checkColliderFR = fr->getComponent<sky::Collider>();
    ic->checkColliderBL = bl->getComponent<sky::Collider>();
    ic->checkColliderBR = br->getComponent<sky::Collider>();
    ic->animatorTriggerStart = kTriggerGetIn;
    ic->animatorTriggerInterrupt = kTriggerGetOut;
    ic->isInterruptable = true;
    // The seated hips are kSeatedHips above the model.
    ic->SteerAltitude = seatY - kSeatedHips;
    ic->car = phys;
    if (phys) {
        phys->interactionCar = ic;
        phys->goCharacterInterractiveCar = holder;
    }

    if (GameObject* door = L.doorLeft) {
        const Vector3 rest = door->transform().localPosition();
        auto* a = door->addComponent<sky::Animator>();
        a->addState("Closed", std::make_shared<sky::AnimationClip>("DoorClosed", 1.0f, true));
        // Shut once his legs are in (getting in) and once he has stepped back clear of it
        // (getting out); the times follow the driver's GetIn and GetOut clips.
        a->addState("DoorIn", doorClip("DoorIn", rest, L.doorHalfLength, 0.05f, 2.05f));
        a->addState("DoorOut", doorClip("DoorOut", rest, L.doorHalfLength, 0.05f, 2.15f));
        a->addTransition("DoorIn", "Closed", 0.0f, {}, true, 1.0f);
        a->addTransition("DoorOut", "Closed", 0.0f, {}, true, 1.0f);
        a->setDefaultState("Closed");
        auto* src = door->addComponent<sky::AudioSource>();
        src->playOnAwake = false;
        auto* cd = door->addComponent<CarDoor>();
        cd->source = src;
        cd->doorOpenSound = CharacterSounds::doorOpen();
        cd->doorCloseSound = CharacterSounds::doorClose();
        cd->car = phys;
        ic->frontLeftDoor = a;
    }
}

} // namespace CharacterContent

void registerCharacterContent() {
    CharacterEffects::registerBloodEffect();
    for (int i = 0; i < CharacterContent::kCount; ++i) {
        sky::Resources::registerPrefab("character/Character" + std::to_string(i),
                                       [i] { return CharacterContent::buildCharacter(i); });
        sky::Resources::registerPrefab("charmodel/Character" + std::to_string(i),
                                       [i] { return CharacterContent::buildModel(i, false); });
    }
}
