/*
 * Marks the owning object on waking, so scene loads keep it.
 */
#include "game/core/DontDestroy.h"

#include "engine/core/GameObject.h"

void DontDestroy::awake() { sky::GameObject::dontDestroyOnLoad(&gameObject()); }
