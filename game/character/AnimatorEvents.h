#pragma once
// On the character's model: receives the interaction events the animations raise by name and
// forwards them to the character's CharacterInteraction.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Character;

class AnimatorEvents : public sky::Component {
public:
    sky::Ref<Character> character;

    void StartInteraction();
    void RetrieveControlToCharacter();
    void PlayInteractionAudio();

    void awake() override;
};
