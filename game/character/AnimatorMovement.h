#pragma once
// On the character's model: keeps the model on the physics body while the body walks, and takes
// the animation's own motion (root motion) only while an interaction animation moves the model.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace sky {
class Animator;
class Rigidbody;
} // namespace sky
class Character;

class AnimatorMovement : public sky::Component {
public:
    sky::Ref<Character> character;
    sky::Ref<sky::Rigidbody> physicsRigidbody;
    sky::Ref<sky::GameObject> physicsTransform; // the body's object
    sky::Ref<sky::Animator> animator;

    /// Turns the body to the character's facing (moving, in play) and puts the model on the body.
    void SetPositionRotation();
    /// The animation moved by `deltaPosition` and turned by `deltaRotation` (world).
    void OnAnimatorMove(sky::Vector3 deltaPosition, sky::Quaternion deltaRotation);

    void start() override;
};
