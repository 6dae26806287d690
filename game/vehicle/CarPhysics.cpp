/*
 * Driving commands write straight into the CarController's inputs, while the per-frame update
 * measures Speed, eases the speed limit towards its goal and counts down the break-off delay. The
 * physics step decides whether the car is grounded and applies the airborne lift; InputMotor and
 * update then read that flag to choose the drag and the get-out button. Triggers and collisions
 * mostly set flags and counters that these steps use later. awake has to find the Rigidbody and
 * the CarController first, because the other methods use both pointers without a test.
 */
#include "game/vehicle/CarPhysics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Config.h"
#include "game/core/PrefKeys.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarLinks.h"
#include "game/vehicle/DestructableCarPart.h"

#include <algorithm>
#include <cmath>

using sky::Mathf;
using sky::Vector3;

CarPhysics::~CarPhysics() = default;

// ---- creation and first frame -------------------------------------------------------------------

void CarPhysics::awake() {
    Config::MyPlayer = this;
    thisTransform = &transform();
    thisRigidbody = gameObject().getComponent<sky::Rigidbody>();
    vehicleController = gameObject().getComponent<CarController>();
    if (!thisRigidbody || !vehicleController) {
        sky::Log::error("CarPhysics: the car '" + gameObject().name() + "' needs a Rigidbody and a CarController");
        setEnabled(false);
        return;
    }
    if (sky::Transform* trail = thisTransform->find("SpeedTrail")) {
        SpeedTrail = trail->gameObject().getComponent<sky::ParticleSystem>();
        if (SpeedTrail) SpeedTrail->enableEmission = false;
    }
    isSpeedTrailActive = false;
    manageMission = sky::GameObject::find("Missions");
    vehicleController->exhaustFlame = false;
    vehicleController->onCrash = [this] { NewCarDamage(); };
    goalMaxSpeed = vehicleController->maximumBrideSpeedDefaultInit;
    maximumBrideSpeed = goalMaxSpeed;
    if (sky::Camera* cam = sky::Camera::main()) myCameraMove = &cam->gameObject();
    // Kept so that InputSteer can turn the model about z alone and write x and y back unchanged.
    if (sky::GameObject* steer = SteerModel.get()) rotationSteer = steer->transform().localEulerAngles();
    colCharacterInterractiveCar.clear();
    if (sky::GameObject* holder = goCharacterInterractiveCar.get())
        colCharacterInterractiveCar = holder->getComponentsInChildren<sky::Collider>(true);
}

void CarPhysics::start() {
    const int carId = PrefKeys::carId.get();
    vehicleController->FitTires(PrefKeys::carTire(carId).get());
}

void CarPhysics::onDestroy() {
    // Another car may have registered itself since, and its entry must survive the end of this
    // one.
    if (Config::MyPlayer == this) Config::MyPlayer.reset();
}

// ---- commands -----------------------------------------------------------------------------------

void CarPhysics::InputMotor(float force) {
    // The throttle takes the signed force and the brake only its negative part: -0.6 gives
    // throttle -0.6 and brake 0.6, while 0.5 gives brake 0.
    vehicleController->throttleInput = force;
    vehicleController->brakeInput = Mathf::clamp01(-force);
    // On the ground the higher drag applies when the pedal is released, so the car coasts down; in
    // the air only a reverse input below -0.1 brings it on.
    if (isGrounded) AddInertie(Mathf::approximately(force, 0.0f));
    else AddInertie(force < -0.1f);
}

void CarPhysics::InputSteer(float force) {
    const float g = Mathf::clamp(force, -1.0f, 1.0f);
    goalSteer = g;
    vehicleController->steerInput = g;
    // Only the steering-wheel model and InputGetSteer see this smoothed value; the controller gets
    // the clamped input at once. At 60 frames a second the factor is 0.1, so a frame closes a
    // tenth of the remaining gap.
    currentSteer = Mathf::lerp(currentSteer, g, sky::Time::deltaTime() * 6.0f);
    if (sky::GameObject* steer = SteerModel.get())
        steer->transform().setLocalEulerAngles({rotationSteer.x, rotationSteer.y, currentSteer * -110.0f});
}

// BreakOff detaches a part from its parent, so a holder without children means the door is gone.
// With no holder set the answer is false.
bool CarPhysics::isDoorLeftDestroyed() const {
    sky::GameObject* door = DoorLeft.get();
    return door && door->transform().childCount() == 0;
}

void CarPhysics::InputBreak(float force) { vehicleController->handbrakeInput = force; }

void CarPhysics::InputNos(bool nos) {
    wantToUseNos = nos;
    SetNosSpeed(nos);
}

// The gauge is read only at the moment of the call, so the boost does not end by itself when the
// gauge runs dry; a further call has to end it. With a section limit of 220 km/h the nitro goal is
// 297.
void CarPhysics::SetNosSpeed(bool yes) {
    if (yes && CarLinks::nosGauge() > 0.0f) {
        vehicleController->boostMultiplier = 2.5f;
        goalMaxSpeed = maximumBrideSpeed * COEF_BOOST_SPEED;
    } else {
        vehicleController->boostMultiplier = 1.0f;
        goalMaxSpeed = maximumBrideSpeed;
    }
}

// Writing both limits drops a running boost until the next SetNosSpeed. topSpeed is only raised
// here: after 250 and then 180 it still stands at 250, until SetDefaultMaxspeed puts it back to
// 210.
void CarPhysics::SetCustomMaxspeed(float maxs) {
    goalMaxSpeed = maxs;
    maximumBrideSpeed = maxs;
    if (maxs > 210.0f) vehicleController->topSpeed = maxs;
    vehicleController->boostMultiplier = 1.0f;
}

void CarPhysics::SetDefaultMaxspeed() {
    maximumBrideSpeed = goalMaxSpeed = vehicleController->maximumBrideSpeedDefaultInit;
    vehicleController->topSpeed = 210.0f;
    vehicleController->boostMultiplier = 1.0f;
}

void CarPhysics::InputReset(bool turn) {
    InputMotor(0.0f);
    // A turning reset steers very slightly to a random side; otherwise the wheel is centred.
    InputSteer(turn ? (sky::Random::range(0, 2) == 0 ? -0.05f : 0.05f) : 0.0f);
    vehicleController->handbrakeInput = 1.0f;
    DontAllege = false;
}

void CarPhysics::InputStartEngine(bool start) {
    if (start) vehicleController->StartEngine();
    else vehicleController->KillEngine();
}

void CarPhysics::ActiveCollider(bool yes) {
    for (sky::Collider* c : colCharacterInterractiveCar)
        if (c) c->setEnabled(yes);
}

// Every InputMotor call rewrites the drag through here, so a drag set elsewhere lasts only until
// the next one.
void CarPhysics::AddInertie(bool yes) { thisRigidbody->setDrag(yes ? 0.2f : 0.05f); }

void CarPhysics::FailedWater() {
    CarLinks::lostMission();
    // Gravity being off is also the signal that makes fixedUpdate pull the car down gently, and it
    // stays so until ResetPhysics turns gravity on again.
    thisRigidbody->setUseGravity(false);
    thisRigidbody->setDrag(3.0f);
    thisRigidbody->setAngularDrag(0.8f);
    const float a = sky::Random::range(0, 2) == 0 ? -1.0f : 1.0f;
    const float b = sky::Random::range(0, 2) == 0 ? -1.0f : 1.0f;
    thisRigidbody->addRelativeTorque({30000.0f, a * 20000.0f, b * 20000.0f}, sky::ForceMode::Impulse);
    if (!heliSplash.empty()) sky::Resources::instantiate(heliSplash, thisTransform->position(), sky::Quaternion::identity());
}

// Reached through the controller's onCrash, independently of the part break-off in
// onCollisionEnter.
void CarPhysics::NewCarDamage() {
    if (GetCarDamageFunc) GetCarDamageFunc();
}

void CarPhysics::ResetPhysics() {
    thisRigidbody->setDrag(0.05f);
    thisRigidbody->setAngularDrag(0.5f);
    thisRigidbody->setUseGravity(true);
    nbPlatformCol = 0;
    isGrounded = true;
    vehicleController->bodyGrounded = true;
    isMovingPlatform = false;
}

void CarPhysics::ResetAndRepare() {
    for (auto& p : destructRight)
        if (p) p->Repare();
    for (auto& p : destructLeft)
        if (p) p->Repare();
    InputStartEngine(false);
    ResetPhysics();
}

// ---- per frame and per step -----------------------------------------------------------------------

void CarPhysics::update() {
    const float dt = sky::Time::deltaTime();
    Speed = Vector3::dot(thisRigidbody->velocity(), thisTransform->forward());

    // The trail starts at 85 % of the default limit with nitro: for a default of 220 km/h that is
    // 220 × 1.35 × 0.85, about 252 km/h.
    const float trailKmh = vehicleController->maximumBrideSpeedDefaultInit * 1.35f * 0.85f;
    if (Config::Quality >= 0) {
        if (isSpeedTrailActive && Speed * 3.6f <= trailKmh) isSpeedTrailActive = false;
        else if (!isSpeedTrailActive && Speed * 3.6f > trailKmh) isSpeedTrailActive = true;
    } else {
        isSpeedTrailActive = false;
    }
    if (SpeedTrail) SpeedTrail->enableEmission = isSpeedTrailActive;

    // The limit closes a share of the gap each frame, quickly at first and then ever more slowly.
    // Going from 220 to 297 at 60 frames a second, the first frame adds 77 / 120, about 0.64 km/h.
    vehicleController->maximumBrideSpeedCurrent =
        Mathf::lerp(vehicleController->maximumBrideSpeedCurrent, goalMaxSpeed, dt * SPEED_REACH_BOOSTSPEED);

    if (WaitUntilNextDestruct > 0.0f) WaitUntilNextDestruct -= dt;

    if (Config::PlayerControl == Config::PlayerControlEnum::Car) {
        // Between 27 and 33 km/h neither call is made, so the buttons keep their last state
        // instead of flickering around one threshold. The absolute value makes reversing count
        // too.
        const float s = std::abs(Speed) * 3.6f;
        if (s < 27.0f && isGrounded) CarLinks::getInOutCarUI(2);
        else if (s > 33.0f) CarLinks::getInOutCarUI(0);
    }
}

void CarPhysics::fixedUpdate() {
    // Sinking after a fall into water: done per step so the pull is the same at any frame rate.
    if (!thisRigidbody->useGravity()) thisRigidbody->addForce(Vector3::down(), sky::ForceMode::Acceleration);

    const int down = vehicleController->groundedWheels();
    // Two wheels or fewer on the ground count as airborne, but only during play; in any other step
    // the car is treated as grounded.
    if (down <= 2 && Config::Step == Config::stepInGame) {
        isGrounded = false;
        Vector3 p = vehicleController->centerOfMass ? vehicleController->centerOfMass->position()
                                                    : thisRigidbody->worldCenterOfMass();
        // The count set on touchdown is used up by the first step of the next flight. Moving the
        // lift point one metre forward for that step raises the nose, and the count is spent even
        // if DontAllege holds the lift back.
        if (countAllegeCar > 0.0f) {
            countAllegeCar -= 1.0f;
            p += thisTransform->forward();
        }
        if (!DontAllege) {
            // Scaling by mass makes the lift 4 m/s² for any car: 1000 kg receives 4000 N.
            thisRigidbody->addForceAtPosition(Vector3::up() * (4.0f * thisRigidbody->mass()), p, sky::ForceMode::Force);
        } else if (Config::DEBUG) {
            sky::Log::debug("Dont allege");
        }
    } else if (!isGrounded) {
        countAllegeCar = 1.0f;
        isGrounded = true;
    }
    vehicleController->bodyGrounded = isGrounded;
    // Tests the wheel count rather than isGrounded, so the skid marks are also reset outside play.
    if (down <= 2)
        for (CarWheel& w : vehicleController->wheels) w.lastSkid = -1;
}

// ---- triggers and collisions ------------------------------------------------------------------------

void CarPhysics::onTriggerEnter(sky::Collider& other) {
    sky::GameObject& vol = other.gameObject();
    if (vol.compareTag("DecrocheCam")) {
        CarLinks::decrocheCam(other);
    } else if (vol.compareTag("DeadZone")) {
        CarLinks::killCharacter();
    } else if (vol.compareTag("Moving")) {
        // Only the first of several overlapping volumes sets the parent. Crossing from one into
        // the next counts 1, 2, 1, so the car stays attached throughout.
        if (nbPlatformCol == 0) {
            thisTransform->setParent(vol.transform().parent(), true);
            isMovingPlatform = true;
        }
        ++nbPlatformCol;
    } else if (vol.compareTag("DontAllege")) {
        DontAllege = true;
    }
}

void CarPhysics::onTriggerExit(sky::Collider& other) {
    sky::GameObject& vol = other.gameObject();
    if (vol.compareTag("Moving")) {
        --nbPlatformCol;
        // Tested before the floor below: a stray exit takes the count from 0 to -1, skips the
        // detaching and is then set back to 0.
        if (nbPlatformCol == 0) {
            thisTransform->setParent(nullptr, true);
            isMovingPlatform = false;
        }
        if (nbPlatformCol < 0) nbPlatformCol = 0; // an exit from a volume entered before a reset
    } else if (vol.compareTag("DontAllege")) {
        DontAllege = false;
    }
}

// The sign of the cross product's y gives the side: forward (0, 0, 1) and a point towards (1, 0,
// 0) give y = 1, the right. A point at the car's own position has no direction, gives 0 and also
// counts as right.
bool CarPhysics::IsRightSide(Vector3 worldPoint) const {
    Vector3 d = worldPoint - thisTransform->position();
    const float m = d.magnitude();
    if (m > 0.0f) d /= m;
    return Vector3::cross(thisTransform->forward(), d).y >= 0.0f;
}

// Starts at a random part but still reaches all the others: with four parts and start 2 the order
// is 2, 3, 0, 1. The start must not be negative; an empty list skips the loop.
DestructableCarPart* CarPhysics::CandidateFrom(const std::vector<sky::Ref<DestructableCarPart>>& parts, int start) {
    const int n = int(parts.size());
    for (int k = 0; k < n; ++k) {
        DestructableCarPart* p = parts[size_t((start + k) % n)].get();
        if (p && !p->isDestroyed) return p;
    }
    return nullptr;
}

void CarPhysics::onCollisionEnter(const sky::Collision& c) {
    if (!c.gameObject) return;
    if (c.gameObject->layer() == 12 || c.gameObject->compareTag("NoDamage")) return;
    // Comes before the delay and speed tests, so touching terrain kills the character at any
    // speed.
    if (c.gameObject->compareTag("Terrain")) {
        CarLinks::killCharacter();
        return;
    }
    if (WaitUntilNextDestruct > 0.0f) return;
    // A hair of tolerance: a speed of exactly 0.75 × the limit must pass despite the m/s rounding.
    if (Speed * 3.6f < 0.75f * vehicleController->maximumBrideSpeedDefaultInit - 1e-3f) return;
    // The delay starts before a part is chosen, so a crash that breaks nothing off still uses it
    // up. Reversing never gets this far, since Speed is then negative.
    WaitUntilNextDestruct = TimeBwt2Destruct;

    // Without a contact point the car's own position stands in, which IsRightSide counts as right.
    const Vector3 at = c.contactCount > 0 ? c.contact(0).point : thisTransform->position();
    const auto& list = IsRightSide(at) ? destructRight : destructLeft;
    DestructableCarPart* part = nullptr;
    if (!list.empty()) part = CandidateFrom(list, sky::Random::range(0, int(list.size())));
    if (!part) {
        if (Config::DEBUG) sky::Log::debug("No more destruct part");
        return;
    }
    // With OneChanceOn at 2 the draw is from 0 to 3, a chance of 1 in 4. The floor of 1 keeps the
    // range valid for zero or negative settings, which then give 1 in 2.
    if (sky::Random::range(0, 2 * std::max(1, part->OneChanceOn)) == 0) BreakOff(*part);
}

void CarPhysics::BreakOff(DestructableCarPart& part) {
    sky::GameObject& go = part.gameObject();
    // Detached before it gets a body, so the part moves freely instead of being carried along by
    // the car.
    go.transform().setParent(nullptr, true);
    part.isDestroyed = true;
    auto* body = go.addComponent<sky::Rigidbody>();
    body->setMass(25.0f);
    auto* box = go.addComponent<sky::BoxCollider>();
    if (auto* mf = go.getComponent<sky::MeshFilter>(); mf && mf->mesh) {
        const sky::Bounds& b = mf->mesh->bounds();
        box->setCenter(b.center);
        // Extents are half sizes, hence the doubling; the 5 cm minimum gives flat panels a box
        // with some thickness.
        box->setSize(Vector3::max(b.extents * 2.0f, {0.05f, 0.05f, 0.05f}));
    }
    go.setLayer(8);
    body->addForce(Vector3::up() * 190.0f, sky::ForceMode::Impulse);
    const float sign = sky::Random::range(0, 2) == 0 ? -1.0f : 1.0f;
    body->addTorque(Vector3::right() * (100.0f * sign), sky::ForceMode::Impulse);
    if (Config::Quality >= 0 && !DestructEffect.empty()) {
        if (sky::GameObject* fx = sky::Resources::instantiate(DestructEffect)) {
            fx->transform().setParent(&go.transform(), false);
            fx->transform().setLocalPosition(Vector3::zero());
        }
    }
}
