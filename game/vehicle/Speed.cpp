/*
 * Projects the body's velocity onto the forward axis each frame, so reversing reads negative, and
 * draws the text anew in a box a tenth of the screen wide and high. Without both references it
 * draws nothing.
 */
#include "game/vehicle/Speed.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Immediate.h"

#include <cstdio>

void Speed::update() {
    if (!thisRigidbody || !thisTransform) return;
    speed = sky::Vector3::dot(thisRigidbody->velocity(), thisTransform->forward());
    char buf[48];
    std::snprintf(buf, sizeof buf, "Speed : %g", double(speed));
    label_.assign(buf); // keeps its capacity: no allocation once grown
    const float w = float(sky::Screen::width()) * 0.1f, h = float(sky::Screen::height()) * 0.1f;
    sky::UIImmediate::label(sky::UIImmediate::fromTopLeft({0, 0, w, h}), label_);
}
