/*
 * Scales the turn by frame time: 60 degrees per second is one degree per frame at 60 fps.
 */
#include "game/vehicle/RotationWheel.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void RotationWheel::awake() { thisTransform = &transform(); }

void RotationWheel::update() { thisTransform->rotate(direction, speed * sky::Time::deltaTime(), sky::Space::Self); }
