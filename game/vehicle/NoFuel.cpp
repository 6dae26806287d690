/*
 * Schedules the destruction of its own object once, at start.
 */
#include "game/vehicle/NoFuel.h"

#include "engine/core/GameObject.h"

void NoFuel::start() { sky::GameObject::destroy(&gameObject(), 1.8f); }
