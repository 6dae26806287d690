#include "game/character/CharacterSteer.h"

void CharacterSteer::update() {}
