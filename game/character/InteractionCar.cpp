#include "game/character/InteractionCar.h"

#include "game/vehicle/CarPhysics.h"

CarPhysics* InteractionCar::carPhysics() { return car.get(); }
bool InteractionCar::doorTornOff() { return false; }
void InteractionCar::ReachInteraction(Character&) {}
void InteractionCar::StartInteraction(Character&) {}
void InteractionCar::InterruptInteraction(Character&) { isAvailable = true; }
