#include "game/character/FootStepController.h"

void FootStepController::awake() {}
void FootStepController::update() {}
void FootStepController::PlayFootStepAudio() {}
