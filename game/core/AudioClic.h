#pragma once
// Makes the sound source on its object the game's button click (Config::MyAudioClic), which the
// screens play on every button press. It sits on the lasting "ClicButton" object.
#include "engine/core/Component.h"

class AudioClic : public sky::Component {
public:
    void awake() override;
};
