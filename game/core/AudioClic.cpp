/*
 * Publishes the sound source found on its own object through Config; if there is none, it logs a
 * warning.
 */
#include "game/core/AudioClic.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Config.h"

void AudioClic::awake() {
    auto* source = gameObject().getComponent<sky::AudioSource>();
    if (!source) LOG_WARN("AudioClic on '" << gameObject().name() << "' has no sound source; buttons stay silent");
    Config::MyAudioClic = source;
}
