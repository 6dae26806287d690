#pragma once
// On the character's model: the bones' rigid bodies and colliders stay kinematic triggers that
// follow the animation until EnableRagdoll turns the figure, once, into a physics ragdoll that
// keeps the momentum of whatever carried it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

#include <vector>

namespace sky {
class Collider;
class MeshRenderer;
class Rigidbody;
} // namespace sky
class Character;

class RagdollController : public sky::Component {
public:
    static constexpr float kLaunchCarShare = 0.75f; // share of the car's velocity kept by a driver killed inside
    static constexpr float kLaunchUp = 5.0f;        // m/s upwards on top of it
    static constexpr float kLaunchSide = 1.4f;      // m/s along world x, either way at random
    static constexpr int kLayerCharacter = 12;
    static constexpr int kLayerCar = 8;

    bool isAlive = true;
    sky::Ref<sky::GameObject> Hips; // the camera's target as a ragdoll
    std::vector<sky::Ref<sky::MeshRenderer>> allM;
    std::vector<sky::Ref<sky::Rigidbody>> allR;
    std::vector<sky::Ref<sky::Collider>> allC;
    sky::Ref<Character> character;

    /// Once: detaches the tree, removes the animation, the walking body and the character's
    /// components, throws every bone (see LaunchVelocity), starts the blood controller and hands
    /// control to the ragdoll. A second call does nothing.
    void EnableRagdoll();
    /// Bones kinematic (they follow the animation) and their colliders triggers (they touch nothing).
    void DisableRagdoll();
    /// The bones' velocity at death: with the player in the car, 0.75 × the car's velocity +
    /// 5 m/s up + 1.4 m/s along ±x; on foot, the walking body's velocity.
    sky::Vector3 LaunchVelocity() const;

    void awake() override;
};
