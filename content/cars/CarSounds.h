#pragma once
// The car's synthesised sounds: an engine loop (its pitch follows the engine speed), start,
// crash, skid loop, horn, glass shatters and siren tones. Each clip is made once per process.
#include <memory>

namespace sky { class AudioClip; }

namespace CarSounds {
std::shared_ptr<sky::AudioClip> engine();
std::shared_ptr<sky::AudioClip> start();
std::shared_ptr<sky::AudioClip> crash();
std::shared_ptr<sky::AudioClip> skid();
std::shared_ptr<sky::AudioClip> horn();
/// Two shatter variants (0, 1).
std::shared_ptr<sky::AudioClip> shatter(int variant);
/// Two siren tones (0 wail, 1 yelp).
std::shared_ptr<sky::AudioClip> siren(int variant);
} // namespace CarSounds
