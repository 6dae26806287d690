/*
 * Leaves the countdown to the engine's delayed destroy, without an update.
 */
#include "game/missions/FindBonus.h"

#include "engine/core/GameObject.h"

void FindBonus::start() { sky::GameObject::destroy(&gameObject(), kLifetime); }
