#pragma once
// The five drivers as data: "character/Character0".."character/Character4" (the playable figure:
// physics body, animated jointed model, ragdoll bones, sounds) and the lift models
// "charmodel/Character0".."charmodel/Character4" (the figure alone, animated, no physics), plus
// the car-side interaction volumes and door animation that content/cars adds to every car.
#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"

#include <string>

namespace sky {
class Animator;
class GameObject;
} // namespace sky

/// Registers the character prefabs and the blood effect.
void registerCharacterContent();

namespace CharacterContent {

constexpr int kCount = 5;
constexpr int kCharacterLayer = 12;
constexpr int kInteractionLayer = 0; // off the car's layer, so the walk may pass through the car
/// Hips offset of the seated figure from where he stood at the door: across towards the car's
/// inside, and forwards (he stands behind the door's swing, steps into the opening and sits).
constexpr float kSeatOffset = 0.9f;
constexpr float kSeatForward = 0.8f;
/// Height of the seated figure's hips above his model's origin.
constexpr float kSeatedHips = 0.37f;
/// Where the seated figure's hands hold the wheel, from his hips (the reference build), and how
/// high his head reaches, with a little room.
constexpr float kWheelAboveHips = 0.69f;
constexpr float kWheelAhead = 0.45f;
constexpr float kSeatedCrown = 0.9f;
/// Animation triggers of getting in and out.
constexpr const char* kTriggerGetIn = "GetInCar";
constexpr const char* kTriggerGetOut = "GetOutCar";

/// The walk's pad shaping (ControlSettings): the highest walk value by the absolute turn angle in
/// degrees (full ahead, slower through a sharp turn), and the turn value from the pad's x.
sky::AnimationCurve walkSpeedByTurn();
sky::AnimationCurve walkTurnByPad();

/// The figure with its animation controller and states ("Locomotion" by "Vertical", "phonelong",
/// "waiting", "GetIn", "Steering", "GetOut"). With `physics` the bones carry kinematic trigger
/// bodies joined for the ragdoll. Returns the model object (named "Model").
sky::GameObject* buildModel(int id, bool physics);
/// The whole playable character tree (root "Character").
sky::GameObject* buildCharacter(int id);
bool isMale(int id);

/// Where the car's interaction parts go, in the car's own axes (x right, z forward, y up, origin
/// on the ground under the car's centre).
struct CarLayout {
    float length = 4.2f, width = 1.8f, height = 1.3f; // height: the roof above the ground
    float groundClearance = 0.25f;
    float doorZ = 0;       // centre of the left door along the car
    sky::Vector3 steeringWheel{-0.4f, 1.05f, 0.65f}; // its centre; the driver sits behind it
    float doorHalfLength = 0.5f;
    sky::GameObject* doorLeft = nullptr; // the left door's holder, animated by "DoorIn"/"DoorOut"
};
/// Adds under the car's "goCharacterInterractiveCar" holder (made when missing) the reach volume
/// with its InteractionCar, the start volume and four waypoint volumes, and gives the left door
/// its animation and sounds. Call after the car's layers are set.
void addCarInteraction(sky::GameObject* car, const CarLayout& layout);

} // namespace CharacterContent
