#include "game/character/BloodController.h"

#include "game/core/Config.h"

void BloodController::awake() { Config::MyBlood = this; }
void BloodController::update() {}
void BloodController::GoDeath() { isDead = true; }
void BloodController::PlayHurt() {}
void BloodController::PlayHit() {}
void BloodController::GetColisionFromPart(sky::Vector3, float) {}
