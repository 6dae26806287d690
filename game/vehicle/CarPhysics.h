#pragma once
// The player's car: turns the driving commands into inputs of its CarController and adds the
// game's rules: a per-section speed limit that nitro raises by 35 % and that the controller
// enforces as a hard clamp, coasting drag, a lift while airborne (jumps carry further, the nose
// comes up once per take-off), parts that break off in fast crashes, moving platforms, the fall
// into water and the resets of a run. Registers itself as Config::MyPlayer at creation.
//
// Speed limits form a chain: maximumBrideSpeed (section, km/h) -> goalMaxSpeed (× 1.35 with
// nitro) -> vehicleController->maximumBrideSpeedCurrent, which follows the goal each frame.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"

#include <functional>
#include <string>
#include <vector>

namespace sky {
class Collider;
class ParticleSystem;
class Rigidbody;
} // namespace sky
class CarController;
class DestructableCarPart;

class CarPhysics : public sky::Component {
public:
    static constexpr float COEF_BOOST_SPEED = 1.35f;       // nitro factor on the speed limit
    static constexpr float SPEED_REACH_BOOSTSPEED = 0.5f;  // rate of the limit towards its goal

    // ---- scene settings ----------------------------------------------------------------------
    std::function<void()> GetCarDamageFunc;                 // raised by NewCarDamage
    std::vector<sky::Ref<DestructableCarPart>> destructRight;
    std::vector<sky::Ref<DestructableCarPart>> destructLeft;
    std::string DestructEffect;                             // prefab spawned on a part breaking off
    sky::Ref<sky::GameObject> DoorLeft;                     // holder of the left door
    sky::Ref<sky::Component> interactionCar;                // the car's InteractionCar (character side)
    sky::Ref<sky::GameObject> SteerModel;                   // steering-wheel model
    std::string heliSplash;                                 // prefab spawned on falling into water
    sky::Ref<sky::GameObject> goCharacterInterractiveCar;   // holder of the character's colliders

    // ---- state -------------------------------------------------------------------------------
    float Speed = 0;                 // m/s along the car's forward axis, negative reversing
    float goalMaxSpeed = 220;        // km/h
    float maximumBrideSpeed = 220;   // km/h, the section's limit without nitro
    float WaitUntilNextDestruct = 0; // s
    float goalSteer = 0;             // -1..1
    CarController* vehicleController = nullptr;
    bool wantToUseNos = false;
    bool isGrounded = true;
    bool isMovingPlatform = false;
    int nbPlatformCol = 0;
    bool DontAllege = false;
    float currentSteer = 0;          // smoothed steering (steering wheel, driver pose)
    float TimeBwt2Destruct = 2;      // s between two break-offs
    sky::Rigidbody* thisRigidbody = nullptr;
    sky::Transform* thisTransform = nullptr;
    sky::Ref<sky::GameObject> manageMission; // the "Missions" object (mission manager)
    sky::ParticleSystem* SpeedTrail = nullptr;
    bool isSpeedTrailActive = false;
    sky::Vector3 rotationSteer;      // degrees, SteerModel's local Euler angles at creation
    sky::Ref<sky::GameObject> myCameraMove; // the main camera carrying the game camera
    std::vector<sky::Collider*> colCharacterInterractiveCar;
    float countAllegeCar = 0;        // lift steps left to apply 1 m ahead of the centre of mass

    // ---- commands ----------------------------------------------------------------------------
    void InputMotor(float force);
    void InputSteer(float force);
    float InputGetSteer() const { return currentSteer; }
    bool isDoorLeftDestroyed() const;
    void InputBreak(float force);
    void InputNos(bool nos);
    void SetNosSpeed(bool yes);
    void SetCustomMaxspeed(float maxs);
    void SetDefaultMaxspeed();
    void InputReset(bool turn);
    void InputStartEngine(bool start);
    void ActiveCollider(bool yes);
    void AddInertie(bool yes);
    void FailedWater();
    void NewCarDamage();
    void ResetPhysics();
    void ResetAndRepare();

    // ---- engine hooks --------------------------------------------------------------------------
    ~CarPhysics() override;
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onDestroy() override;
    void onTriggerEnter(sky::Collider& other) override;
    void onTriggerExit(sky::Collider& other) override;
    void onCollisionEnter(const sky::Collision& c) override;

    /// The part that a crash on one side would choose, by the cyclic scan from `start` (null
    /// when every part of the list is broken or the list is empty).
    static DestructableCarPart* CandidateFrom(const std::vector<sky::Ref<DestructableCarPart>>& parts, int start);
    /// True when a contact at `worldPoint` lies on the right-hand side (or on the forward line).
    bool IsRightSide(sky::Vector3 worldPoint) const;

private:
    void BreakOff(DestructableCarPart& part);
};
