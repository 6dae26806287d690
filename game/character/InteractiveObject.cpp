/*
 * Default steps of an interaction: beginning the walk claims the object, while interrupting,
 * returning control or dropping frees it.
 */
#include "game/character/InteractiveObject.h"

bool InteractiveObject::InteractionConditionsCheck(Character&) { return true; }
void InteractiveObject::PlayInteractionAudio(Character&) {}
void InteractiveObject::MoveColliders(Character&) {}
// An override that does not call this must clear isAvailable itself, or the object still reads as
// available.
void InteractiveObject::StartGoToInteraction(Character&) { isAvailable = false; }
void InteractiveObject::ReachInteraction(Character&) {}
void InteractiveObject::StartInteraction(Character&) {}
void InteractiveObject::InterruptInteraction(Character&) { isAvailable = true; }
void InteractiveObject::RetrieveControlToCharacter(Character&) { isAvailable = true; }
void InteractiveObject::DropItem(Character&) { isAvailable = true; }
