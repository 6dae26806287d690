/*
 * Passes animation events on to the interaction: awake binds the three names, and each handler
 * goes through the character, whose own awake fills the handle in.
 */
#include "game/character/AnimatorEvents.h"

#include "game/character/Character.h"
#include "game/character/CharacterInteraction.h"

void AnimatorEvents::awake() {
    bindMethod("StartInteraction", [this] { StartInteraction(); });
    bindMethod("RetrieveControlToCharacter", [this] { RetrieveControlToCharacter(); });
    bindMethod("PlayInteractionAudio", [this] { PlayInteractionAudio(); });
}

void AnimatorEvents::StartInteraction() {
    // Both handles are read at the time of the event; while either is empty the event is dropped.
    if (Character* c = character.get())
        if (CharacterInteraction* i = c->interaction.get()) i->StartInteraction();
}

void AnimatorEvents::RetrieveControlToCharacter() {
    if (Character* c = character.get())
        if (CharacterInteraction* i = c->interaction.get()) i->RetrieveControlToCharacter();
}

void AnimatorEvents::PlayInteractionAudio() {
    if (Character* c = character.get())
        if (CharacterInteraction* i = c->interaction.get()) i->PlayInteractionAudio();
}
