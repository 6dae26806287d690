#pragma once
// On the character's model: the bones' rigid bodies and colliders stay kinematic triggers that
// follow the animation until EnableRagdoll turns the figure, once, into a physics ragdoll that
// keeps the momentum of whatever carried it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace sky {
class Collider;
class MeshRenderer;
class Rigidbody;
} // namespace sky
class Character;

class RagdollController : public sky::Component {
public:
    bool isAlive = true;
    sky::Ref<sky::GameObject> Hips; // the camera's target as a ragdoll
    std::vector<sky::Ref<sky::MeshRenderer>> allM;
    std::vector<sky::Ref<sky::Rigidbody>> allR;
    std::vector<sky::Ref<sky::Collider>> allC;
    sky::Ref<Character> character;

    void EnableRagdoll();
    void DisableRagdoll();

    void awake() override;
};
