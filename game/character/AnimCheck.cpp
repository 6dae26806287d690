#include "game/character/AnimCheck.h"

void AnimCheck::start() {}
void AnimCheck::update() {}
