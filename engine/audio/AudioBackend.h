#pragma once
// Where sound goes. The play state that the game reads (playing, paused, play position, loop
// wrap, one-shots ending) is kept by AudioSystem and advanced with unscaled frame time the same
// way for every backend; a backend only turns that state into sound. The null backend makes
// none, which is what tests and headless runs use.
#include "engine/math/Vector.h"

#include <memory>
#include <string_view>

namespace sky {

class AudioClip;

/// What one output channel should sound like this frame.
struct ChannelParams {
    float gain = 1;      // 0..1, after mute, listener volume and distance
    float pitch = 1;
    bool loop = false;
    bool spatial = false; // panned from `position` (world, left-handed) rather than flat
    Vector3 position;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;
    /// False once the backend knows it cannot make sound (no device); AudioSystem then moves to
    /// the null backend.
    virtual bool usable() const { return true; }

    /// A free output channel, or -1 (none left, or no sound at all): the voice then plays on
    /// silently, its state still kept.
    virtual int acquireChannel() { return -1; }
    virtual void releaseChannel(int /*ch*/) {}
    /// Plays `clip` on `ch` from `offset` seconds (held back while the global pause is on).
    virtual void start(int /*ch*/, const std::shared_ptr<AudioClip>& /*clip*/, bool /*loop*/, float /*offset*/) {}
    virtual void stop(int /*ch*/) {}
    virtual void setPaused(int /*ch*/, bool /*paused*/) {}
    virtual void seek(int /*ch*/, float /*offset*/) {}
    virtual void setParams(int /*ch*/, const ChannelParams& /*p*/) {}
    virtual void setListener(Vector3 /*position*/, Vector3 /*forward*/, Vector3 /*up*/, float /*gain*/) {}
    virtual void setGlobalPause(bool /*paused*/) {}
};

class NullAudioBackend : public AudioBackend {
public:
    std::string_view name() const override { return "null"; }
};

/// OpenAL Soft. The device opens on the first sound, not at construction; when it does not open
/// the backend logs once and reports itself unusable.
std::unique_ptr<AudioBackend> makeOpenAlBackend();

} // namespace sky
