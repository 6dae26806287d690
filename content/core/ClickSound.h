#pragma once
// The button click, synthesised: a couple of milliseconds of low-passed noise for the tick over a
// short 2 kHz blip falling in pitch. Mono, 44100 Hz, the same on every run.
#include "engine/audio/AudioClip.h"

#include <memory>

std::shared_ptr<sky::AudioClip> makeClickClip();
