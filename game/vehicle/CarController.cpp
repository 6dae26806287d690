/*
 * Simulates the car on a rigid body by casting a ray per wheel and turning the results into
 * forces. Each fixedUpdate limits the velocity, picks gear and drive force, refreshes the wheel
 * contacts and then applies the forces; update reads the same wheel state to pose the wheels and
 * drive sound and effects. The inputs are plain fields, read afresh at each step. Wheel holders
 * need to be in place before awake, which creates the skid sounds on them; a wheel without a
 * holder counts as off the ground.
 */
#include "game/vehicle/CarController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkidMarks.h"
#include "game/core/Config.h"
#include "game/core/CosSinFast.h"

#include <algorithm>
#include <cmath>
#include <string>

using sky::Mathf;
using sky::Vector3;

namespace {
// Wheels see the road and scenery, never the car itself, its loose parts or the character.
constexpr uint32_t kWheelMask =
    sky::Physics::DefaultRaycastLayers & ~(1u << 8) & ~(1u << 12);
constexpr float kRpmToRad = 2.0f * Mathf::PI / 60.0f;

Vector3 normalizedOr(Vector3 v, Vector3 fallback) {
    const float m = v.magnitude();
    return m > 1e-5f ? v / m : fallback;
}
} // namespace

// Each point pairs engine speed over redline with a share of peakTorque: the full 620 N·m comes at
// 0.62, which is 4464 rpm, and none is left at 1.6.
CarController::CarController()
    : torqueCurve({{0.0f, 0.55f}, {0.3f, 0.82f}, {0.62f, 1.0f}, {0.9f, 0.92f}, {1.0f, 0.86f}, {1.25f, 0.6f}, {1.6f, 0.0f}}) {}

CarController::~CarController() = default;

// The anchor sits a full suspensionTravel above the resting centre, and update hangs the wheel
// down from it. The holder gets car-space positions as local ones, so its parent has to share the
// car's frame. Index i must be 0 to 3, with 0 and 1 in front.
void CarController::setWheel(int i, sky::Transform* holder, Vector3 localCentre) {
    CarWheel& w = wheels[size_t(i)];
    w.holder = holder;
    w.front = i < 2;
    w.left = i == FL || i == RL;
    w.anchor = localCentre + Vector3::up() * suspensionTravel;
    if (holder) holder->setLocalPosition(localCentre);
}

void CarController::awake() {
    body_ = gameObject().getComponent<sky::Rigidbody>();
    if (!body_) {
        sky::Log::error("CarController on '" + gameObject().name() + "' has no Rigidbody");
        setEnabled(false);
        return;
    }
    body_->setMass(mass);
    body_->setSleepingAllowed(false);
    body_->setCollisionDetectionMode(sky::CollisionDetectionMode::Continuous);
    if (centerOfMass) body_->setCenterOfMass(transform().inverseTransformPoint(centerOfMass->position()));
    maximumBrideSpeedCurrent = maximumBrideSpeedDefaultInit;

    auto makeSource = [](sky::GameObject& on, std::shared_ptr<sky::AudioClip> clip, bool loop) {
        auto* s = on.addComponent<sky::AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        s->playOnAwake = false;
        s->spatialBlend = 0.0f; // the player's own car is heard flat
        return s;
    };
    engineSource_ = makeSource(gameObject(), engineClip, true);
    fxSource_ = makeSource(gameObject(), nullptr, false);
    for (CarWheel& w : wheels) {
        if (!w.holder) continue;
        w.skidSound = makeSource(w.holder->gameObject(), skidClip, true);
        w.skidSound->volume = 0.0f;
    }
}

void CarController::start() {
    if (!skidMarks) skidMarks = sky::GameObject::findObjectOfType<sky::SkidMarks>();
    for (CarWheel& w : wheels)
        if (w.skidSound && skidClip) w.skidSound->play();
    if (engineOn_ && engineClip && !engineSource_->isPlaying()) engineSource_->play();
}

void CarController::StartEngine() {
    if (isInvoking("EngineStarted")) return; // a start under way goes on undisturbed
    // Until the callback below runs, driveForceNow sees the engine off and gives no force, so the
    // car coasts.
    engineOn_ = false;
    if (engineSource_) engineSource_->stop();
    if (fxSource_ && startClip) fxSource_->playOneShot(startClip, 0.8f);
    invoke("EngineStarted", 1.0f, [this] {
        engineOn_ = true;
        if (engineSource_ && engineClip) engineSource_->play();
    });
}

void CarController::KillEngine() {
    // Without the cancel, a pending callback would switch the engine back on after the kill.
    cancelInvoke("EngineStarted");
    engineOn_ = false;
    if (engineSource_) engineSource_->stop();
}

void CarController::PlayHorn() {
    if (fxSource_ && hornClip) fxSource_->playOneShot(hornClip, 1.0f);
}

void CarController::FitTires(int index) {
    index = std::clamp(index, 0, 5);
    const std::string path = "tire/Tire" + std::to_string(index);
    for (CarWheel& w : wheels) {
        if (!w.holder) continue;
        // Spin holds the tyre so that it can roll while the holder steers. The update method turns
        // the holder's first child, so Spin has to come first under it.
        sky::Transform* spin = w.holder->find("Spin");
        if (!spin) {
            spin = &sky::GameObject::create("Spin", w.holder)->transform();
            spin->gameObject().setLayer(gameObject().layer());
        }
        for (sky::Transform* old : spin->children()) sky::GameObject::destroy(&old->gameObject());
        sky::GameObject* tyre = sky::Resources::instantiate(path);
        if (!tyre) continue;
        tyre->transform().setParent(spin, false);
        tyre->transform().setLocalPosition(Vector3::zero());
        // Tyre models face +x (the outside); left wheels look the other way.
        tyre->transform().setLocalRotation(sky::Quaternion::euler(0, w.left ? 180.0f : 0.0f, 0));
        tyre->setLayerRecursively(gameObject().layer());
    }
    tireIndex_ = index;
}

int CarController::groundedWheels() const {
    int n = 0;
    for (const CarWheel& w : wheels) n += w.isGrounded ? 1 : 0;
    return n;
}

// Scaling the whole vector keeps its direction, so falling speed counts towards the limit too: 240
// km/h against a limit of 220 is multiplied by about 0.917.
void CarController::clampVelocity() {
    const Vector3 v = body_->velocity();
    const float limit = maximumBrideSpeedCurrent / 3.6f;
    const float speed = v.magnitude();
    if (speed * 3.6f > maximumBrideSpeedCurrent && speed > 0.0f) body_->setVelocity(v * (limit / speed));
}

void CarController::updateGear(float wheelSpeed) {
    // The final drive is sized so that the last gear reaches redline at topSpeed.
    const float finalDrive = redlineRpm * kRpmToRad * wheelRadius / (topSpeed / 3.6f * gearRatios.back());
    auto rpmIn = [&](float ratio) { return std::abs(wheelSpeed) / wheelRadius * ratio * finalDrive / kRpmToRad; };
    if (gear_ < 0) {
        rpm_ = std::max(idleRpm, rpmIn(reverseRatio));
        return;
    }
    gear_ = std::clamp(gear_, 1, int(gearRatios.size()));
    // The shift points lie apart to stop hunting between gears. With the defaults, first gear goes
    // up above about 56 km/h, and second drops back only below about 37 km/h. At most one shift
    // happens per call.
    if (gear_ < int(gearRatios.size()) && rpmIn(gearRatios[size_t(gear_ - 1)]) > 0.94f * redlineRpm) {
        ++gear_;
        shiftTimer_ = 0.08f;
    } else if (gear_ > 1 && rpmIn(gearRatios[size_t(gear_ - 2)]) < 0.62f * redlineRpm) {
        --gear_;
    }
    rpm_ = std::max(idleRpm, rpmIn(gearRatios[size_t(gear_ - 1)]));
}

float CarController::driveForceNow() {
    const float finalDrive = redlineRpm * kRpmToRad * wheelRadius / (topSpeed / 3.6f * gearRatios.back());
    // Reverse engages only from (nearly) standing; a backward request while rolling forward brakes.
    if (throttleInput < 0.0f && forwardSpeed_ < 1.0f) gear_ = -1;
    else if (throttleInput > 0.0f && forwardSpeed_ > -1.0f && gear_ < 0) gear_ = 1;
    // The gear has to be settled first, since its ratio decides the engine speed used for the
    // torque lookup. This also runs with the engine off, so rpm_ keeps following the car's speed.
    updateGear(forwardSpeed_);
    if (!engineOn_ || shiftTimer_ > 0.0f) return 0.0f;
    const float torque = peakTorque * torqueCurve.evaluate(rpm_ / redlineRpm);
    if (gear_ < 0) {
        if (throttleInput >= 0.0f || -forwardSpeed_ * 3.6f > reverseTopSpeed) return 0.0f;
        return torque * reverseRatio * finalDrive / wheelRadius * throttleInput; // negative
    }
    if (throttleInput <= 0.0f || forwardSpeed_ < -1.0f) return 0.0f;
    float f = torque * gearRatios[size_t(gear_ - 1)] * finalDrive / wheelRadius * throttleInput;
    if (nitroOption && throttleInput >= 0.5f) f *= boostMultiplier;
    return f;
}

void CarController::fixedUpdate() {
    const float dt = sky::Time::deltaTime();
    // stepWheel divides by dt, so an empty step must stop here.
    if (dt <= 0.0f) return;
    clampVelocity();
    sky::Transform& t = transform();
    const Vector3 up = t.up();
    forwardSpeed_ = Vector3::dot(body_->velocity(), t.forward());
    speedKmh_ = body_->velocity().magnitude() * 3.6f;
    if (shiftTimer_ > 0.0f) shiftTimer_ -= dt;

    const float speedFrac = Mathf::clamp01(std::abs(forwardSpeed_) * 3.6f / std::max(1.0f, topSpeed));
    // The steering range shrinks linearly: at 105 km/h, half of topSpeed, full lock is 20.5
    // degrees instead of 34.
    steerAngle_ = Mathf::clamp(steerInput, -1.0f, 1.0f) * Mathf::lerp(maxSteerAngle, highSpeedSteerAngle, speedFrac);

    const float drive = driveForceNow();
    int driven = 0;
    for (CarWheel& w : wheels) {
        sky::RaycastHit hit;
        const Vector3 origin = t.transformPoint(w.anchor);
        // The ray reaches to the bottom of a fully extended wheel, 0.66 m with the defaults. A hit
        // at 0.60 m gives a compression of 0.06 m.
        w.isGrounded = w.holder && sky::Physics::raycast(origin, -up, hit, suspensionTravel + wheelRadius, kWheelMask);
        // Saved before the new value is written, since the damper works on the difference between
        // the two steps.
        w.lastCompression = w.compression;
        if (w.isGrounded) {
            w.compression = suspensionTravel + wheelRadius - hit.distance;
            w.contactPoint = hit.point;
            w.contactNormal = hit.normal;
            // Counts the wheels on the ground, whichever axle is powered.
            ++driven;
        } else {
            w.compression = 0.0f;
        }
    }
    for (CarWheel& w : wheels) {
        const float share = w.front ? frontDrive : 1.0f - frontDrive;
        stepWheel(w, drive * share * 0.5f, dt);
    }
    applyAntiRoll(FL, FR);
    applyAntiRoll(RL, RR);

    const Vector3 v = body_->velocity();
    if (driven > 0) {
        body_->addForce(-up * (downforce * Vector3::dot(v, v)), sky::ForceMode::Force);
    } else if (airAngularDamping > 0.0f) {
        // In the air only the yaw is left to the player's momentum; pitch and roll settle.
        const Vector3 w = body_->angularVelocity();
        const Vector3 yaw = up * Vector3::dot(w, up);
        // The lower bound of 0 keeps a long step from reversing the rotation. At a step of 0.02 s,
        // pitch and roll keep 97 % of their rate.
        body_->setAngularVelocity(yaw + (w - yaw) * std::max(0.0f, 1.0f - airAngularDamping * dt));
    }
}

void CarController::stepWheel(CarWheel& w, float driveForce, float dt) {
    if (!w.isGrounded) {
        w.slip = 0.0f;
        return;
    }
    sky::Transform& t = transform();
    const Vector3 up = t.up();
    const Vector3 n = w.contactNormal;
    const float quarterMass = mass * 0.25f;

    // Suspension: spring and damper along the car's up axis.
    const float compVel = (w.compression - w.lastCompression) / dt;
    // The suspension can push but not pull, so fast extension gives 0 instead of a negative load.
    // A steady compression of 0.07 m gives 2940 N.
    const float load = std::max(0.0f, springRate * w.compression + damperRate * compVel);
    body_->addForceAtPosition(up * load, w.contactPoint, sky::ForceMode::Force);

    // Tyre frame on the ground plane.
    Vector3 fwd = t.forward();
    if (w.front) fwd = sky::Quaternion::angleAxis(steerAngle_, up) * fwd;
    fwd = normalizedOr(Vector3::projectOnPlane(fwd, n), t.forward());
    const Vector3 side = Vector3::cross(n, fwd);
    const Vector3 pv = body_->getPointVelocity(w.contactPoint);
    const float vLong = Vector3::dot(pv, fwd);
    const float vLat = Vector3::dot(pv, side);

    float tyreGrip = grip;
    // Below 3 m/s the rear tyres keep full grip, so the handbrake can hold a stopped car; above
    // it, a full pull cuts 1.35 to about 0.47.
    if (!w.front && handbrakeInput > 0.0f && std::abs(vLong) > 3.0f)
        tyreGrip *= Mathf::lerp(1.0f, rearGripHandbrake, handbrakeInput);
    const float normal = load + downforce * Vector3::dot(pv, pv) * 0.25f;
    const float maxF = tyreGrip * normal;

    float fLat = -vLat * quarterMass * lateralStiffness / dt;
    float fLong = driveForce;
    const float stopForce = std::abs(vLong) * quarterMass / dt; // what brings the wheel to rest this step
    const bool reversing = gear_ < 0;
    // In reverse gear brakeInput is ignored; forward throttle brakes a wheel that still rolls
    // backwards faster than 1 m/s.
    float brake = reversing ? 0.0f : brakeInput;
    if (throttleInput > 0.0f && vLong < -1.0f) brake = std::max(brake, throttleInput);
    // The cap at stopForce keeps the brake from pushing the wheel past rest into the other
    // direction. With a 0.02 s step, a full brake of 4000 N per wheel removes about 0.27 m/s, so
    // the cap decides below that speed.
    if (brake > 0.0f) fLong -= Mathf::sign(vLong) * std::min(stopForce, brake * brakeForce * 0.25f);
    if (driveForce == 0.0f) fLong -= Mathf::sign(vLong) * std::min(stopForce, rollingResistance * load);
    if (handbrakeInput > 0.0f) fLong -= vLong * quarterMass / dt * handbrakeInput;

    // Friction circle: what the road cannot give is lost as slip.
    const float total = std::sqrt(fLat * fLat + fLong * fLong);
    w.slip = 0.0f;
    // Both parts shrink by the same factor, so the direction of the force stays. A demand of 5000
    // N against 4000 N available gives a slip of 0.25 and a factor of 0.8.
    if (total > maxF && total > 0.0f) {
        w.slip = Mathf::clamp01((total - maxF) / std::max(maxF, 1.0f));
        const float k = maxF / total;
        fLat *= k;
        fLong *= k;
    }
    // Forces act between the contact and the centre of mass so corners do not roll the car over.
    const Vector3 com = body_->worldCenterOfMass();
    // With the centre of mass 0.5 m above the contact, the force acts 0.35 m up, leaving a lever
    // arm of 0.15 m.
    const Vector3 at = w.contactPoint + up * (Vector3::dot(com - w.contactPoint, up) * 0.7f);
    body_->addForceAtPosition(side * fLat + fwd * fLong, at, sky::ForceMode::Force);
    w.spin += vLong / wheelRadius * Mathf::Rad2Deg * dt;
}

void CarController::applyAntiRoll(int a, int b) {
    CarWheel& l = wheels[size_t(a)];
    CarWheel& r = wheels[size_t(b)];
    if (!l.isGrounded && !r.isGrounded) return;
    const float f = (l.compression - r.compression) * antiRoll;
    const Vector3 up = transform().up();
    if (l.isGrounded) body_->addForceAtPosition(up * -f, l.contactPoint, sky::ForceMode::Force);
    if (r.isGrounded) body_->addForceAtPosition(up * f, r.contactPoint, sky::ForceMode::Force);
}

void CarController::update() {
    const float dt = sky::Time::deltaTime();
    for (CarWheel& w : wheels) {
        if (!w.holder) continue;
        const float drop = w.isGrounded ? suspensionTravel - w.compression : suspensionTravel;
        w.holder->setLocalPosition(w.anchor - Vector3::up() * (drop + 0.0f));
        w.holder->setLocalRotation(sky::Quaternion::euler(0, w.front ? steerAngle_ : 0.0f, 0));
        if (w.holder->childCount() > 0)
            w.holder->child(0)->setLocalRotation(sky::Quaternion::euler(std::fmod(w.spin, 360.0f), 0, 0));
    }
    updateSound(dt);
    updateEffects(dt);
}

void CarController::updateSound(float dt) {
    if (speedKmh_ >= 0.97f * maximumBrideSpeedCurrent) {
        // At the limit the engine note would freeze; a small fast wobble keeps it alive.
        pitchHeld_ = true;
        sineT_ += dt;
        if (sineT_ >= Config::TwoPi) sineT_ -= Config::TwoPi;
        if (engineSource_) engineSource_->pitch = pitch_ + 0.07f * CosSinFast::Sine(sineT_);
    } else {
        pitchHeld_ = false;
        // At redline and full throttle the target is 1.9; idling at 900 rpm without throttle it is
        // about 0.69.
        const float target = 0.55f + 1.35f * (rpm_ / redlineRpm) * (0.8f + 0.2f * std::abs(throttleInput));
        pitch_ = Mathf::lerp(pitch_, target, dt * 8.0f);
        if (engineSource_) engineSource_->pitch = pitch_;
    }
    if (engineSource_) engineSource_->volume = 0.35f + 0.45f * std::abs(throttleInput);
    for (CarWheel& w : wheels) {
        if (!w.skidSound) continue;
        if (!bodyGrounded) w.skidSound->volume = Mathf::lerp(w.skidSound->volume, 0.0f, dt * 5.0f);
        else w.skidSound->volume = Mathf::lerp(w.skidSound->volume, w.isGrounded ? w.slip : 0.0f, dt * 10.0f);
    }
}

void CarController::updateEffects(float /*dt*/) {
    const bool fx = Config::Quality >= 0;
    for (CarWheel& w : wheels) {
        // A negative Quality turns the particles off but not the skid marks. Marks begin at a slip
        // above 0.25, before smoke at 0.35.
        if (w.smoke) w.smoke->enableEmission = fx && w.isGrounded && w.slip > 0.35f;
        if (w.isGrounded && w.slip > 0.25f && skidMarks) {
            w.lastSkid = skidMarks->addSkidMark(w.contactPoint, w.contactNormal, w.slip, w.lastSkid);
        } else {
            w.lastSkid = -1;
        }
    }
    if (exhaustSmoke) exhaustSmoke->enableEmission = fx && engineOn_;
    if (exhaustFlames)
        exhaustFlames->enableEmission = fx && exhaustFlame && boostMultiplier > 1.0f && throttleInput >= 0.5f;
}

void CarController::onCollisionEnter(const sky::Collision& c) {
    if (!c.gameObject || c.gameObject->layer() == 12 || c.gameObject->compareTag("NoDamage")) return;
    const float force = c.relativeVelocity.magnitude();
    if (force < minCrashForce) return;
    // The value in force is a speed in m/s: the softest counted hit of 7 plays at the floor of
    // 0.3, 15 at 0.5 and 30 or more at full volume.
    if (fxSource_ && crashClip) fxSource_->playOneShot(crashClip, Mathf::clamp(force / 30.0f, 0.3f, 1.0f));
    if (onCrash) onCrash();
}
