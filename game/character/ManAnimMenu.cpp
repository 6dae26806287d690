#include "game/character/ManAnimMenu.h"

void ManAnimMenu::awake() {}
void ManAnimMenu::AnimPhone() {}
void ManAnimMenu::AnimWaiting() {}
