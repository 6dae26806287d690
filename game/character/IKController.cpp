#include "game/character/IKController.h"

void IKController::awake() {}
void IKController::lateUpdate() {}
void IKController::SetLookAtWeight(float w) { lookAtWeight = w; }
