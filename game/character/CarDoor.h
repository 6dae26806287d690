#pragma once
// On the car's left door: the open and close sounds, called by name from the door's clips
// ("PlayOpenDoorSound", "PlayCloseDoorSound"); silent once the door is torn off.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>

namespace sky {
class AudioClip;
class AudioSource;
} // namespace sky
class CarPhysics;

class CarDoor : public sky::Component {
public:
    std::shared_ptr<sky::AudioClip> doorOpenSound, doorCloseSound;
    sky::Ref<sky::AudioSource> source;
    sky::Ref<CarPhysics> car; // found above the door when empty

    void PlayOpenDoorSound();
    void PlayCloseDoorSound();

    void awake() override;

private:
    bool torn();
};
