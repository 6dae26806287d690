#include "game/character/CharacterInteraction.h"

#include "engine/core/GameObject.h"
#include "game/character/InteractiveObject.h"

void CharacterInteraction::awake() {}
void CharacterInteraction::update() {}
void CharacterInteraction::onTriggerEnter(sky::Collider&) {}
void CharacterInteraction::onTriggerExit(sky::Collider&) {}
void CharacterInteraction::StartGoToInteraction() {}
void CharacterInteraction::InterruptInteraction() {}
void CharacterInteraction::StartInteraction() {}
void CharacterInteraction::RetrieveControlToCharacter() {}
void CharacterInteraction::PlayInteractionAudio() {}
void CharacterInteraction::ForceReachInteraction() {}
void CharacterInteraction::ReachInteraction() {}
InteractiveObject* CharacterInteraction::FindClosestInteractiveObject() { return nullptr; }
void CharacterInteraction::FindClosestCheck() {}
void CharacterInteraction::InterruptGoToInteraction() {}
sky::GameObject* CharacterInteraction::model() const { return nullptr; }
void CharacterInteraction::LerpCharacterLocation(sky::Component&, sky::GameObject&, sky::Transform&, float, float, bool) {}
void CharacterInteraction::LerpCharacterLocationPosDelay(sky::Component&, sky::GameObject&, sky::Transform&, float, float) {}
