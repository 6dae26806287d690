#pragma once
// The on-foot player: the driver who walks to the car, gets in and out and dies as a ragdoll.
// Turns pad input (or, in a scripted walk, a move target) into a facing and a walk value, feeds
// the model's animation controller, moves the physics body and keeps the model on the body.
//
// Modes: pad control (canControl, followPhysics), scripted walk (!canControl, followPhysics),
// animation-driven (!followPhysics: the body is kinematic, the model moves by root motion or by
// the interaction's placement routines). Sits on the physics body, whose parent is the root.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace sky {
class Animator;
class Collider;
class Rigidbody;
} // namespace sky
class AnimatorEvents;
class AnimatorMovement;
class CharacterInteraction;
class CharacterSteer;
class IKController;
class RagdollController;

class Character : public sky::Component {
public:
    static constexpr float kMaxPadWalk = 0.75f;   // highest walk value from the pad
    static constexpr float kScriptedWalk = 0.4f;  // walk value of a scripted walk
    static constexpr float kTurnRate = 500.0f;    // degrees per second of currentAngle
    static constexpr float kPadTurnFactor = 0.8f; // facing = camera forward turned by 0.8 × angle
    static constexpr float kMaxGoalAngle = 160.0f;
    static constexpr float kSmoothWalkTurn = 4.0f; // per second, scripted walk towards a waypoint

    // ---- settings ----------------------------------------------------------------------------
    sky::Ref<sky::Animator> animator; // the model's animation controller
    float speedSpeedLerp = 0.2f;      // s of damping of "Vertical"
    float speedAngleLerp = 6.0f;      // per second, facing towards the wanted facing
    float CharacterSpeed = 1.0f;      // m/s at a walk value of 1

    // ---- state -------------------------------------------------------------------------------
    bool canControl = true;
    bool followPhysics = true;
    float directionMagnitude = 0; // walk value 0..0.75 ("Vertical")
    bool isMove = false;          // "IsMove"
    float inputAxeX = 0, inputAxeY = 0;
    sky::Vector3 directionFromPad;
    float goalAngle = 0, currentAngle = 0; // degrees, relative to the camera
    sky::Vector3 goalHorizontalForward, horizontalForward;
    sky::Vector3 moveTarget;

    // ---- companions (found at creation) --------------------------------------------------------
    sky::Ref<sky::Rigidbody> body;
    sky::Ref<sky::Collider> bodyCollider;
    sky::Ref<sky::GameObject> myCam; // the main camera, for its forward direction
    sky::Ref<sky::GameObject> originalParent;
    sky::Ref<CharacterInteraction> interaction;
    sky::Ref<CharacterSteer> myCharSteer;
    sky::Ref<RagdollController> ragdoll;
    sky::Ref<IKController> ik;
    sky::Ref<AnimatorEvents> animatorEvents;
    sky::Ref<AnimatorMovement> animatorMovement;

    // ---- operations ----------------------------------------------------------------------------
    void InputPadX(float x);
    void InputPadY(float y);
    float GetInputPadX() const { return inputAxeX; }
    void InputReset();
    void StopCharacter();
    void InputInteraction(bool go);
    void StartGoToInteraction();
    void InterruptInteraction();
    void InputKill();
    void InputChangeControl(bool active);
    /// Sends "Vertical" (damped by one physics step) and "IsMove".
    void SendAnimationParameters();

    // ---- engine hooks --------------------------------------------------------------------------
    void awake() override;
    void update() override;
    void onTriggerEnter(sky::Collider& other) override;
    void onCollisionEnter(const sky::Collision& c) override;

private:
    void readPads(float dt);
    void walkToTarget(float dt);
};

/// On the character tree's root (Config::MyCharacterGO): the other subsystems send the
/// character's operations there by name ("InputPadX", "InputPadY" with a float, "InputKill",
/// "InputReset", "InputInteraction" and "InputChangeControl" with 0 or 1); this forwards them.
class CharacterMessages : public sky::Component {
public:
    void awake() override;

private:
    Character* target() const;
};
