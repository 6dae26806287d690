/*
 * Keeps the play state of one clip per source and passes changes on to the current AudioSystem,
 * which owns the output channels and the one-shots. Sources and listeners enter a static list when
 * constructed and leave it when destroyed; the system walks the source list on each update. play()
 * fills in the voice first and hands it over last, so without a system the state is kept but
 * nothing sounds. A source enabled before it has a clip sets a flag, which the system's sync turns
 * into play() once a clip is there.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {

std::vector<AudioSource*>& sources() {
    static std::vector<AudioSource*> list;
    return list;
}

std::vector<AudioListener*>& listeners() {
    static std::vector<AudioListener*> list;
    return list;
}

template <class T>
void unlist(std::vector<T*>& list, T* item) {
    // Erasing keeps the order of the rest; main() depends on it to return the earliest made
    // listener that is enabled.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

// ---- AudioSource -------------------------------------------------------------------------

AudioSource::AudioSource() { sources().push_back(this); }

AudioSource::~AudioSource() {
    // The system's one-shot slots point at this object and the voice may hold a channel, so both
    // must be let go before the memory is.
    if (AudioSystem* sys = AudioSystem::current()) {
        sys->stopVoice(voice_);
        sys->stopOneShots(*this);
    }
    unlist(sources(), this);
}

const std::vector<AudioSource*>& AudioSource::all() { return sources(); }

void AudioSource::play() {
    pendingAutoPlay_ = false;
    if (!clip) return;
    // Only the same clip resumes. A paused voice whose clip was swapped falls through and starts
    // again from 0.
    if (voice_.playing && voice_.paused && voice_.clip == clip) {
        unPause();
        return;
    }
    AudioSystem* sys = AudioSystem::current();
    if (voice_.playing) {
        // Restart: a playing voice begins again from 0.
        if (sys) sys->stopVoice(voice_);
        // stopVoice() already zeroes the time; this covers a restart with no system.
        voice_.time = 0;
    }
    float len = clip->length();
    // The negated test also sends NaN to 0. In a 2 s clip a position of 1.5 set while stopped is
    // kept, one of 2 is not.
    if (!(voice_.time >= 0 && voice_.time < len)) voice_.time = 0;
    voice_.clip = clip;
    voice_.loop = loop;
    voice_.pitch = std::clamp(std::isfinite(pitch) ? pitch : 1.0f, 0.0f, 3.0f);
    voice_.playing = true;
    voice_.paused = false;
    if (sys) sys->startVoice(voice_);
}

void AudioSource::stop() {
    pendingAutoPlay_ = false;
    if (AudioSystem* sys = AudioSystem::current()) {
        sys->stopVoice(voice_);
        sys->stopOneShots(*this);
    } else {
        voice_ = AudioVoice{};
    }
}

void AudioSource::pause() {
    if (!voice_.playing || voice_.paused) return;
    voice_.paused = true;
    if (AudioSystem* sys = AudioSystem::current()) sys->pauseVoice(voice_, true);
}

void AudioSource::unPause() {
    if (!voice_.playing || !voice_.paused) return;
    voice_.paused = false;
    if (AudioSystem* sys = AudioSystem::current()) sys->pauseVoice(voice_, false);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
    if (!shot) return;
    if (AudioSystem* sys = AudioSystem::current()) sys->playOneShot(*this, std::move(shot), volumeScale);
}

bool AudioSource::isPlaying() const {
    if (voice_.playing && !voice_.paused) return true;
    AudioSystem* sys = AudioSystem::current();
    return sys && sys->hasOneShots(*this);
}

void AudioSource::setTime(float seconds) {
    // While playing, the voice's own clip sets the limit, since `clip` may have been swapped since
    // the last sync.
    const AudioClip* c = voice_.playing ? voice_.clip.get() : clip.get();
    float len = c ? c->length() : 0.0f;
    float t = std::isfinite(seconds) ? seconds : 0.0f;
    // Just short of the end, so a set position never reads as finished before it played.
    voice_.time = len > 0 ? std::clamp(t, 0.0f, std::nextafter(len, 0.0f)) : 0.0f;
    if (voice_.playing)
        if (AudioSystem* sys = AudioSystem::current()) sys->seekVoice(voice_);
}

void AudioSource::onEnable() {
    if (!playOnAwake) return;
    if (clip) play();
    else pendingAutoPlay_ = true; // content may set the clip after creation
}

void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }

// ---- AudioListener -----------------------------------------------------------------------

AudioListener::AudioListener() { listeners().push_back(this); }
AudioListener::~AudioListener() { unlist(listeners(), this); }

AudioListener* AudioListener::main() {
    for (auto* l : listeners())
        if (!l->isDestroyed() && l->isActiveAndEnabled()) return l;
    return nullptr;
}

} // namespace sky
