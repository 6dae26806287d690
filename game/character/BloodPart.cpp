#include "game/character/BloodPart.h"

void BloodPart::onCollisionEnter(const sky::Collision&) {}
