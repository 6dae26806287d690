// OpenAL Soft output. Opens the default device on the first sound; keeps a fixed pool of AL
// sources (channels) made at that moment and one AL buffer per clip, uploaded on its first play
// and freed once the clip is gone. OpenAL is right-handed, so z is flipped on the way in.
#include "engine/audio/AudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sky {

namespace {

// An upper limit: open() keeps fewer if the driver runs out of sources.
constexpr int kMaxChannels = 48;

struct Channel {
    ALuint source = 0;
    bool inUse = false;
    // Paused by its own source, so the end of a global pause must not start it.
    bool userPaused = false;
    bool waiting = false; // should sound but is held by the global pause
};

// One cached buffer. The weak pointer lets the clip die while cached, and the serial is the key
// because a new clip could get the address of a dead one.
struct Upload {
    std::weak_ptr<AudioClip> clip;
    uint64_t serial = 0;
    ALuint buffer = 0;
};

// Channel numbers are indexes into channels_, so entries keep their place until close(). The
// device stays unopened until acquireChannel() needs it; before that channels_ is empty, channel()
// gives nullptr and the calls on a channel do nothing. A global pause set that early is still
// remembered and holds back the first sounds.
class OpenAlBackend final : public AudioBackend {
public:
    ~OpenAlBackend() override { close(); }

    std::string_view name() const override { return "openal"; }
    bool usable() const override { return !failed_; }

    // Returns -1 both when no device opens and when the channels are all taken; usable() tells the
    // two apart.
    int acquireChannel() override {
        if (!open()) return -1;
        for (size_t i = 0; i < channels_.size(); ++i) {
            if (channels_[i].inUse) continue;
            channels_[i].inUse = true;
            channels_[i].userPaused = channels_[i].waiting = false;
            return static_cast<int>(i);
        }
        if (!warnedFull_) {
            LOG_WARN("audio: all " << channels_.size() << " OpenAL sources busy; extra sounds play silently");
            warnedFull_ = true;
        }
        return -1;
    }

    void releaseChannel(int ch) override {
        if (Channel* c = channel(ch)) {
            alSourceStop(c->source);
            // OpenAL refuses to delete a buffer that is still attached to a source, so the
            // clean-up in bufferFor() depends on this detaching.
            alSourcei(c->source, AL_BUFFER, 0);
            *c = Channel{c->source};
        }
    }

    void start(int ch, const std::shared_ptr<AudioClip>& clip, bool loop, float offset) override {
        Channel* c = channel(ch);
        if (!c || !clip) return;
        ALuint buffer = bufferFor(clip);
        // The buffer of a playing or paused source cannot be changed, so the stop has to come
        // first.
        alSourceStop(c->source);
        alSourcei(c->source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(c->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(c->source, AL_SEC_OFFSET, offset);
        c->userPaused = false;
        // Under a global pause the sound is fully set up but only marked; setGlobalPause(false)
        // then plays it.
        if (globalPaused_) c->waiting = true;
        else alSourcePlay(c->source);
    }

    void stop(int ch) override {
        if (Channel* c = channel(ch)) {
            alSourceStop(c->source);
            c->waiting = c->userPaused = false;
        }
    }

    void setPaused(int ch, bool paused) override {
        Channel* c = channel(ch);
        if (!c) return;
        c->userPaused = paused;
        if (paused) {
            alSourcePause(c->source);
            // Without this, lifting the global pause would start a sound its source has paused
            // since.
            c->waiting = false;
        } else if (globalPaused_) {
            // Resumed by its source while everything is held: it plays once the global pause ends.
            c->waiting = true;
        } else {
            alSourcePlay(c->source);
        }
    }

    void seek(int ch, float offset) override {
        if (Channel* c = channel(ch)) alSourcef(c->source, AL_SEC_OFFSET, offset);
    }

    void setParams(int ch, const ChannelParams& p) override {
        Channel* c = channel(ch);
        if (!c) return;
        alSourcef(c->source, AL_GAIN, p.gain);
        // OpenAL wants a pitch above 0, while a source may ask for 0.
        alSourcef(c->source, AL_PITCH, std::clamp(p.pitch, 0.01f, 3.0f));
        alSourcei(c->source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        // OpenAL pans mono buffers only, so a stereo clip keeps its own left and right even with a
        // position.
        if (p.spatial) {
            alSourcei(c->source, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(c->source, AL_POSITION, p.position.x, p.position.y, -p.position.z);
        } else {
            // Relative to the listener at distance 0, which leaves the sound unpanned wherever the
            // listener goes.
            alSourcei(c->source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(c->source, AL_POSITION, 0, 0, 0);
        }
    }

    void setListener(Vector3 pos, Vector3 fwd, Vector3 up, float gain) override {
        if (!context_) return;
        alListener3f(AL_POSITION, pos.x, pos.y, -pos.z);
        // Forward first, then up, with z flipped as for positions.
        const ALfloat orientation[6] = {fwd.x, fwd.y, -fwd.z, up.x, up.y, -up.z};
        alListenerfv(AL_ORIENTATION, orientation);
        alListenerf(AL_GAIN, gain);
    }

    void setGlobalPause(bool paused) override {
        globalPaused_ = paused;
        for (auto& c : channels_) {
            if (!c.inUse || c.userPaused) continue;
            if (paused) {
                ALint state = 0;
                alGetSourcei(c.source, AL_SOURCE_STATE, &state);
                // Only sources really playing are marked. One that has already run out would
                // otherwise be played again from its start when the pause ends.
                if (state == AL_PLAYING) {
                    alSourcePause(c.source);
                    c.waiting = true;
                }
            } else if (c.waiting) {
                alSourcePlay(c.source);
                c.waiting = false;
            }
        }
    }

private:
    // Gives nullptr for -1, for a number out of range and for a channel already released, so
    // callers can pass stale numbers without reaching an AL source.
    Channel* channel(int ch) {
        if (ch < 0 || static_cast<size_t>(ch) >= channels_.size() || !channels_[static_cast<size_t>(ch)].inUse)
            return nullptr;
        return &channels_[static_cast<size_t>(ch)];
    }

    bool open() {
        if (context_) return true;
        // A failure is remembered, so later sounds do not try the device again.
        if (failed_) return false;
        device_ = alcOpenDevice(nullptr);
        if (!device_) {
            LOG_WARN("audio: no OpenAL device could be opened; sound is off");
            failed_ = true;
            return false;
        }
        context_ = alcCreateContext(device_, nullptr);
        if (!context_ || !alcMakeContextCurrent(context_)) {
            LOG_WARN("audio: OpenAL context could not be made; sound is off");
            // Also undoes a half-made state: the device alone, or a context that could not be made
            // current.
            close();
            failed_ = true;
            return false;
        }
        // Distance fading is ours (AudioSystem); OpenAL only pans.
        alDistanceModel(AL_NONE);
        // Clears any older error, so the first check in the loop speaks for alGenSources alone.
        alGetError();
        channels_.reserve(kMaxChannels);
        for (int i = 0; i < kMaxChannels; ++i) {
            ALuint s = 0;
            alGenSources(1, &s);
            // Running out here is no failure; the sources made so far become the pool.
            if (alGetError() != AL_NO_ERROR) break;
            channels_.push_back(Channel{s});
        }
        floatFormats_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
        if (floatFormats_) {
            monoFloat_ = alGetEnumValue("AL_FORMAT_MONO_FLOAT32");
            stereoFloat_ = alGetEnumValue("AL_FORMAT_STEREO_FLOAT32");
        }
        const ALCchar* dev = alcGetString(device_, ALC_DEVICE_SPECIFIER);
        LOG_INFO("audio: OpenAL on '" << (dev ? dev : "?") << "' with " << channels_.size() << " sources");
        return true;
    }

    // Order matters: sources go before the buffers attached to them, both while the context is
    // still current, and the context before its device. Does nothing harmful if nothing was opened
    // or if called again.
    void close() {
        for (auto& c : channels_) {
            alSourceStop(c.source);
            alDeleteSources(1, &c.source);
        }
        channels_.clear();
        for (auto& u : uploads_) alDeleteBuffers(1, &u.buffer);
        uploads_.clear();
        if (context_) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
            context_ = nullptr;
        }
        if (device_) {
            alcCloseDevice(device_);
            device_ = nullptr;
        }
    }

    // Finds the clip's buffer by serial, or uploads it on a miss. Buffers of dead clips are swept
    // on a miss only, so replaying a known clip costs just the search.
    ALuint bufferFor(const std::shared_ptr<AudioClip>& clip) {
        for (const auto& u : uploads_)
            if (u.serial == clip->serial()) return u.buffer;
        // Clips of unloaded scenes are gone by now; their buffers are attached to nothing
        // (a stopped channel drops its buffer), so they can go.
        for (auto it = uploads_.begin(); it != uploads_.end();) {
            if (it->clip.expired()) {
                alDeleteBuffers(1, &it->buffer);
                it = uploads_.erase(it);
            } else {
                ++it;
            }
        }
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        bool stereo = clip->channels() == 2;
        ALsizei rate = clip->frequency();
        // Asking for the format makes the samples of a deferred clip, so that cost falls on its
        // first play.
        if (clip->format() == AudioClip::Format::Int16) {
            const auto& d = clip->int16Data();
            alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, d.data(),
                         static_cast<ALsizei>(d.size() * sizeof(int16_t)), rate);
        } else if (floatFormats_) {
            const auto& d = clip->floatData();
            alBufferData(buffer, stereo ? stereoFloat_ : monoFloat_, d.data(),
                         static_cast<ALsizei>(d.size() * sizeof(float)), rate);
        } else {
            std::vector<int16_t> pcm(clip->floatData().size());
            std::transform(clip->floatData().begin(), clip->floatData().end(), pcm.begin(), [](float f) {
                // Clamping first keeps loud samples from overflowing 16 bits. 1 becomes 32767, -1
                // becomes -32767 and 0.5 becomes 16384.
                return static_cast<int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
            });
            alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                         static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), rate);
        }
        if (alGetError() != AL_NO_ERROR) LOG_WARN("audio: clip '" << clip->name() << "' could not be uploaded");
        // Kept even after a failed upload, so the clip is not uploaded, or warned about, again on
        // each play.
        uploads_.push_back(Upload{clip, clip->serial(), buffer});
        return buffer;
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool failed_ = false;
    bool warnedFull_ = false;
    bool globalPaused_ = false;
    bool floatFormats_ = false;
    // Looked up at run time and meaningful only if floatFormats_ is set.
    ALenum monoFloat_ = 0, stereoFloat_ = 0;
    std::vector<Channel> channels_;
    std::vector<Upload> uploads_;
};

} // namespace

std::unique_ptr<AudioBackend> makeOpenAlBackend() { return std::make_unique<OpenAlBackend>(); }

} // namespace sky
