/*
 * Chases the target from behind, using its yaw but not its pitch or roll. It runs in lateUpdate,
 * and each frame damps yaw, height and distance separately before combining them into one
 * position.
 */
#include "game/camera/CarSmoothFollow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

using sky::Mathf;
using sky::Vector3;

void CarSmoothFollow::start() {
    if (!target) target = sky::GameObject::findWithTag("Player");
    if (!parentRigidbody)
        if (sky::GameObject* t = target.get()) parentRigidbody = t->getComponent<sky::Rigidbody>();
    // Built once, so changing lookAtHeight later has no effect.
    lookAtVector = {0, lookAtHeight, 0};
}

void CarSmoothFollow::lateUpdate() {
    sky::GameObject* go = target.get();
    if (!go) return;
    const float dt = sky::Time::deltaTime();
    sky::Transform& t = go->transform();
    sky::Transform& self = transform();
    const Vector3 tp = t.position();

    wantedHeight = tp.y + height;
    // Height and yaw are read back from the transform, so damping continues from wherever the
    // camera really is.
    currentHeight = self.position().y;
    wantedRotationAngle = t.eulerAngles().y;
    currentRotationAngle =
        Mathf::smoothDampAngle(self.eulerAngles().y, wantedRotationAngle, yVelocity, rotationSnapTime, dt);
    currentHeight = Mathf::lerp(currentHeight, wantedHeight, heightDamping * dt);

    // A distance is not an angle: the plain spring, so a long way off never wraps round 360.
    const float speed = parentRigidbody ? parentRigidbody->velocity().magnitude() : 0.0f;
    // With distance 20, multiplier 0.1 and 30 m/s, the goal is 23 m. usedDistance begins at 0.
    usedDistance = Mathf::smoothDamp(usedDistance, distance + speed * distanceMultiplier, zVelocity,
                                     distanceSnapTime, dt);

    wantedPosition = Vector3{tp.x, currentHeight, tp.z} +
                     sky::Quaternion::euler(0, currentRotationAngle, 0) * Vector3{0, 0, -usedDistance};
    self.setPosition(wantedPosition);
    self.lookAt(tp + lookAtVector);
}
