#pragma once
// The wheeled-vehicle model under the player's car: four ray-cast wheels with spring-damper
// suspension, a grip model with a friction circle, anti-roll bars, an engine torque curve through
// an automatic gearbox with reverse, foot brake and a handbrake that holds the car, steering that
// narrows with speed, downforce, engine/start/crash/skid/horn sounds, smoke, exhaust and skid
// marks. CarPhysics drives it through the inputs below and adds the game's rules on top.
//
// Per physics step (fixedUpdate, before the world steps): clamp the whole velocity to
// `maximumBrideSpeedCurrent`, cast the four wheel rays, then add suspension, tyre, anti-roll,
// drive, brake and downforce forces for the step to come.
// Known limit: the wheels are rays, so a kerb narrower than the wheel gap is not felt.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"

#include <array>
#include <functional>
#include <memory>

namespace sky {
class AudioClip;
class AudioSource;
class ParticleSystem;
class Rigidbody;
class SkidMarks;
struct Collision;
} // namespace sky

/// One wheel: its place, its live contact state and its effects.
struct CarWheel {
    sky::Transform* holder = nullptr; // object at the wheel centre at rest; the tyre model hangs below it
    bool front = false, left = false;
    // ---- read by the game --------------------------------------------------------------
    bool isGrounded = false;  // the wheel's ray touches the ground this step
    int lastSkid = -1;        // last skid-mark section, -1 starts a new strip
    // ---- live state ------------------------------------------------------------------------
    sky::Vector3 anchor;      // suspension top in car space (wheel centre at rest + travel)
    float compression = 0;    // m, 0 fully out
    float lastCompression = 0;
    float spin = 0;           // degrees, visual
    float slip = 0;           // 0..1, how far past grip the tyre is
    sky::Vector3 contactPoint, contactNormal;
    sky::AudioSource* skidSound = nullptr;
    sky::ParticleSystem* smoke = nullptr;
};

class CarController : public sky::Component {
public:
    static constexpr int FL = 0, FR = 1, RL = 2, RR = 3;

    // ---- inputs ------------------------------------------------------------------------
    float throttleInput = 0;  // -1..1: drive forward (+) or brake then reverse (-)
    float brakeInput = 0;     // 0..1 foot brake
    float steerInput = 0;     // -1..1, negative = left
    float handbrakeInput = 0; // 0..1; 1 holds the car still
    float boostMultiplier = 1; // factor on the drive force while `nitroOption` and throttle >= 0.5
    bool nitroOption = true;

    // ---- limits ------------------------------------------------------------------------
    float topSpeed = 210.0f;                      // km/h, nominal top speed the gearing is sized for
    float maximumBrideSpeedDefaultInit = 220.0f;  // km/h, the car's default speed limit
    float maximumBrideSpeedCurrent = 220.0f;      // km/h, enforced each physics step (hard clamp)

    // ---- body --------------------------------------------------------------------------
    sky::Transform* centerOfMass = nullptr; // marker; also where the body's centre of mass is set
    float mass = 1200.0f;                   // kg
    float downforce = 1.6f;                 // N per (m/s)²
    float airAngularDamping = 1.5f;         // 1/s on pitch and roll while all wheels are up

    // ---- suspension and tyres ----------------------------------------------------------------
    float wheelRadius = 0.36f;       // m
    float suspensionTravel = 0.30f;  // m
    float springRate = 42000.0f;     // N/m per wheel
    float damperRate = 4200.0f;      // N·s/m per wheel
    float antiRoll = 9000.0f;        // N/m of compression difference across an axle
    float grip = 1.35f;              // friction coefficient of the tyre on the road
    float lateralStiffness = 0.9f;   // share of the sideways slide a tyre removes per step (0..1)
    float rearGripHandbrake = 0.35f; // rear grip factor with the handbrake pulled while moving

    // ---- steering ----------------------------------------------------------------------
    float maxSteerAngle = 34.0f;       // degrees at standstill
    float highSpeedSteerAngle = 7.0f;  // degrees at the nominal top speed

    // ---- engine and gearbox -------------------------------------------------------------
    float peakTorque = 620.0f;  // N·m at the flywheel
    float idleRpm = 900.0f, redlineRpm = 7200.0f;
    std::array<float, 6> gearRatios{3.1f, 2.15f, 1.62f, 1.28f, 1.05f, 0.88f};
    float reverseRatio = 3.0f;
    float frontDrive = 0.5f;     // share of the drive on the front axle
    float reverseTopSpeed = 45.0f; // km/h
    float brakeForce = 16000.0f; // N over the four wheels at full brake
    float rollingResistance = 0.015f; // share of the wheel's load that holds it back; a car left
                                      // in neutral on a level road stays where it is
    /// Torque fraction by engine speed as a fraction of redline; past 1 it falls slowly so the
    /// car runs on beyond its nominal top speed up to the enforced limit.
    sky::AnimationCurve torqueCurve;

    // ---- effects and sounds ---------------------------------------------------------------
    bool exhaustFlame = true;     // flames from the exhausts while boosting
    float minCrashForce = 7.0f;   // m/s of relative speed that counts as a crash
    std::shared_ptr<sky::AudioClip> engineClip, startClip, crashClip, skidClip, hornClip;
    sky::ParticleSystem* exhaustSmoke = nullptr;
    sky::ParticleSystem* exhaustFlames = nullptr;
    sky::Ref<sky::SkidMarks> skidMarks; // found in the scene when unset
    /// Called on a crash (CarPhysics::NewCarDamage).
    std::function<void()> onCrash;
    /// Mirrors CarPhysics::isGrounded: skid sounds fade while it is false.
    bool bodyGrounded = true;

    std::array<CarWheel, 4> wheels;

    // ---- operations ----------------------------------------------------------------------
    /// Engine off for 1 s while the start sound plays, then running; nothing while a start is
    /// under way.
    void StartEngine();
    /// Engine off at once; cancels a start still pending.
    void KillEngine();
    bool engineRunning() const { return engineOn_; }
    /// Replaces the tyre models by "tire/Tire" + index (clamped 0..5).
    void FitTires(int index);
    int fittedTires() const { return tireIndex_; }
    void PlayHorn();

    // ---- read-outs -------------------------------------------------------------------------
    float speedKmh() const { return speedKmh_; }
    float forwardSpeed() const { return forwardSpeed_; } // m/s, signed
    int gear() const { return gear_; }                   // -1 reverse, 1..6
    float engineRpm() const { return rpm_; }
    float enginePitch() const { return pitch_; }
    bool pitchHeld() const { return pitchHeld_; }
    int groundedWheels() const;
    float currentSteerAngle() const { return steerAngle_; }

    /// Places wheel `i` at `localCentre` (car space, wheel centre at rest) on `holder`.
    void setWheel(int i, sky::Transform* holder, sky::Vector3 localCentre);

    CarController();
    ~CarController() override;
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onCollisionEnter(const sky::Collision& c) override;

private:
    void clampVelocity();
    void stepWheel(CarWheel& w, float driveForce, float dt);
    void applyAntiRoll(int a, int b);
    float driveForceNow();
    void updateGear(float wheelSpeed);
    void updateSound(float dt);
    void updateEffects(float dt);

    sky::Rigidbody* body_ = nullptr;
    sky::AudioSource* engineSource_ = nullptr;
    sky::AudioSource* fxSource_ = nullptr;
    bool engineOn_ = true;
    int tireIndex_ = -1;
    int gear_ = 1;
    float rpm_ = 900, speedKmh_ = 0, forwardSpeed_ = 0, steerAngle_ = 0;
    float pitch_ = 1, sineT_ = 0;
    bool pitchHeld_ = false;
    float shiftTimer_ = 0;
};
