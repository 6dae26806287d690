#pragma once
// On the character's body: while the player drives, sends the car's steering to the seated
// pose's "Steering" parameter.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Character;

class CharacterSteer : public sky::Component {
public:
    sky::Ref<Character> character;
    float speedSteerLerp = 0.1f; // s of damping of "Steering"

    void update() override;
};
