/*
 * Follows the camera's position only; without a camera the object stays put.
 */
#include "game/vehicle/KeepUpright.h"

#include "engine/core/GameObject.h"

void KeepUpright::lateUpdate() {
    if (!myCam) return;
    transform().setPosition(myCam->transform().position() - sky::Vector3::up() * normalY);
}
