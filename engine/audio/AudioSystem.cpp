/*
 * Moves playback on once per update. update() passes on a changed global pause, reads the listener
 * and checks for live one-shots before it syncs the sources, because syncSource() relies on those
 * cached values. Positions are counted here from the time step and not read back from the backend,
 * so a voice with no channel still runs and ends on time. startVoice() takes a channel and
 * stopVoice() gives it back; a one-shot slot is in use exactly while its owner is set.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace sky {

AudioSystem::AudioSystem(Backend kind)
    : AudioSystem(kind == Backend::OpenAl ? makeOpenAlBackend() : std::make_unique<NullAudioBackend>()) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
    current_ = this;
}

AudioSystem::~AudioSystem() {
    // Sources can outlive the system. Their voices must lose their channel numbers while the
    // backend that gave them still exists.
    for (auto* s : AudioSource::all()) stopVoice(s->voice_);
    for (auto& o : oneShots_) {
        stopVoice(o.voice);
        o.owner = nullptr;
    }
    if (current_ == this) current_ = nullptr;
}

AudioBackend& AudioSystem::backend() { return *backend_; }

int AudioSystem::activeOneShots() const {
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& o) { return o.owner; }));
}

void AudioSystem::startVoice(AudioVoice& v) {
    // Acquiring comes before the usable() check because it is what opens the device; a failure
    // shows only afterwards.
    if (v.channel < 0) v.channel = backend_->acquireChannel();
    if (!backend_->usable()) {
        // Only happens before anything sounded (the device opens on the first sound).
        LOG_WARN("audio: continuing with the null backend");
        backend_ = std::make_unique<NullAudioBackend>();
        // The number belonged to the backend just replaced.
        v.channel = -1;
    }
    if (v.channel >= 0) {
        backend_->start(v.channel, v.clip, v.loop, v.time);
        if (v.paused) backend_->setPaused(v.channel, true);
    }
}

// Works on a voice that is already stopped too: with channel -1 it skips the backend and just
// resets the state. Dropping the clip reference lets an otherwise unused clip be freed.
void AudioSystem::stopVoice(AudioVoice& v) {
    if (v.channel >= 0) {
        backend_->stop(v.channel);
        backend_->releaseChannel(v.channel);
    }
    v.channel = -1;
    v.playing = v.paused = false;
    v.time = 0;
    v.clip.reset();
}

void AudioSystem::pauseVoice(AudioVoice& v, bool paused) {
    if (v.channel >= 0) backend_->setPaused(v.channel, paused);
}

void AudioSystem::seekVoice(AudioVoice& v) {
    if (v.channel >= 0) backend_->seek(v.channel, v.time);
}

void AudioSystem::advance(AudioVoice& v, float dt) {
    if (!v.playing || v.paused || !v.clip) return;
    float len = v.clip->length();
    v.time += dt * v.pitch;
    if (v.time < len) return;
    // With a 2 s clip at 1.9 s, a step of 0.2 at pitch 1 gives 2.1, which wraps to 0.1. fmod also
    // copes with a step longer than the clip; a clip of length 0 must stop instead, as fmod by 0
    // gives NaN.
    if (v.loop && len > 0) v.time = std::fmod(v.time, len);
    else stopVoice(v); // a clip that ran out reads as stopped at position 0
}

// Takes the first slot without an owner. The one-shot occupies it even when no channel is free,
// and syncSource() clears the owner when the clip has run out. With a full pool the new sound is
// dropped, with one warning per system.
bool AudioSystem::playOneShot(AudioSource& owner, std::shared_ptr<AudioClip> clip, float volumeScale) {
    for (auto& o : oneShots_) {
        if (o.owner) continue;
        o.owner = &owner;
        o.volumeScale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
        o.voice = AudioVoice{};
        o.voice.clip = std::move(clip);
        o.voice.pitch = owner.voice_.playing ? owner.voice_.pitch : std::clamp(owner.pitch, 0.0f, 3.0f);
        o.voice.playing = true;
        startVoice(o.voice);
        return true;
    }
    if (!warnedFull_) {
        LOG_WARN("audio: more than " << kMaxOneShots << " one-shots at once; extra ones are dropped");
        warnedFull_ = true;
    }
    return false;
}

void AudioSystem::stopOneShots(const AudioSource& owner) {
    for (auto& o : oneShots_)
        if (o.owner == &owner) {
            stopVoice(o.voice);
            o.owner = nullptr;
        }
}

bool AudioSystem::hasOneShots(const AudioSource& owner) const {
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&owner](const OneShot& o) { return o.owner == &owner; });
}

// Fills in the spatial part of `p` and returns the gain before master volume. At distance 4 with
// minDistance 1 and blend 0.5, full volume becomes 0.5 + 0.5 * 1/4 = 0.625. Without a listener
// there is no fading.
float AudioSystem::sourceGain(const AudioSource& s, ChannelParams& p) const {
    float g = s.mute || !std::isfinite(s.volume) ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f);
    float blend = std::isfinite(s.spatialBlend) ? std::clamp(s.spatialBlend, 0.0f, 1.0f) : 0.0f;
    p.spatial = blend > 0;
    if (p.spatial) {
        p.position = s.transform().position();
        if (haveListener_) {
            // Inverse-distance fading between min and max distance, blended with flat.
            float minD = std::max(0.01f, s.minDistance);
            float maxD = std::max(minD, s.maxDistance);
            float d = std::clamp((p.position - listenerPos_).magnitude(), minD, maxD);
            g *= (1.0f - blend) + blend * (minD / d);
        }
    }
    return g;
}

void AudioSystem::syncSource(AudioSource& s, float dt) {
    if (s.pendingAutoPlay_ && s.clip && s.isActiveAndEnabled()) s.play();
    AudioVoice& v = s.voice_;
    if (v.playing && v.clip != s.clip) stopVoice(v); // clip swapped under a playing source
    v.loop = s.loop;
    v.pitch = std::isfinite(s.pitch) ? std::clamp(s.pitch, 0.0f, 3.0f) : 1.0f;
    if (!globalPaused_) advance(v, dt);

    ChannelParams p;
    bool needGain = v.playing || (oneShotsLive_ && hasOneShots(s));
    float gain = needGain ? sourceGain(s, p) : 0.0f;
    // Master volume goes into the reported value but not into p.gain: the backend gets it through
    // setListener(), and adding it here would apply it twice.
    s.effectiveVolume_ = gain * std::clamp(AudioListener::volume, 0.0f, 1.0f);
    if (v.channel >= 0) {
        p.gain = gain;
        p.pitch = v.pitch;
        p.loop = v.loop;
        backend_->setParams(v.channel, p);
    }
    for (auto& o : oneShots_) {
        if (!oneShotsLive_) break; // none to follow: skip the scan for each of the many sources
        if (o.owner != &s) continue;
        o.voice.pitch = v.pitch;
        if (!globalPaused_) advance(o.voice, dt);
        // advance() has stopped the voice and released its channel, so the slot can be reused.
        if (!o.voice.playing) {
            o.owner = nullptr;
            continue;
        }
        if (o.voice.channel >= 0) {
            ChannelParams op = p;
            // A volumeScale above 1 can lift a quiet source but not beyond full gain: 0.8 * 2 is
            // sent as 1.
            op.gain = std::min(1.0f, gain * o.volumeScale);
            op.loop = false;
            backend_->setParams(o.voice.channel, op);
        }
    }
}

void AudioSystem::afterUpdate() { update(Time::unscaledDeltaTime()); }

void AudioSystem::update(float unscaledDt) {
    // A negative or non-finite step counts as 0: positions hold, while volume, place and pause are
    // still synced.
    float dt = std::isfinite(unscaledDt) && unscaledDt > 0 ? unscaledDt : 0.0f;
    if (AudioListener::pause != globalPaused_) {
        globalPaused_ = AudioListener::pause;
        backend_->setGlobalPause(globalPaused_);
    }
    Vector3 fwd = Vector3::forward(), up = Vector3::up();
    listenerPos_ = {};
    AudioListener* l = AudioListener::main();
    haveListener_ = l != nullptr;
    if (l) {
        listenerPos_ = l->transform().position();
        fwd = l->transform().forward();
        up = l->transform().up();
    }
    float master = std::isfinite(AudioListener::volume) ? std::clamp(AudioListener::volume, 0.0f, 1.0f) : 1.0f;
    backend_->setListener(listenerPos_, fwd, up, master);
    // Syncing plays no new one-shots, so none playing now means none for any source below.
    oneShotsLive_ = activeOneShots() > 0;
    for (auto* s : AudioSource::all()) syncSource(*s, dt);
}

} // namespace sky
