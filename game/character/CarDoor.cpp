#include "game/character/CarDoor.h"

void CarDoor::awake() {}
bool CarDoor::torn() { return false; }
void CarDoor::PlayOpenDoorSound() {}
void CarDoor::PlayCloseDoorSound() {}
