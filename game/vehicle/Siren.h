#pragma once
// An emergency-vehicle siren heard at the same loudness everywhere: one of its sounds, chosen
// at random, plays on the object's sound source.
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace sky {
class AudioClip;
class AudioSource;
} // namespace sky

class Siren : public sky::Component {
public:
    std::vector<std::shared_ptr<sky::AudioClip>> a; // scene setting

    void start() override;
    void Play();
    void Stop();

private:
    sky::AudioSource* source();
};
