#include "game/character/RagdollController.h"

void RagdollController::awake() {}
void RagdollController::EnableRagdoll() { isAlive = false; }
void RagdollController::DisableRagdoll() {}
