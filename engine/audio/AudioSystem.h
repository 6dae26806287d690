#pragma once
// The audio frame system: after the frame's updates it advances every voice by unscaled time,
// applies the global pause, places the listener and sends each source's volume, pitch and
// position to the backend. It owns the backend (null, or OpenAL with a fall-back to null) and a
// fixed pool of one-shot voices, so steady play allocates nothing.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

#include <array>
#include <memory>

namespace sky {

class AudioSystem : public FrameSystem {
public:
    enum class Backend { Null, OpenAl };
    explicit AudioSystem(Backend kind = Backend::Null);
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The last system made and still alive; sources play through it.
    static AudioSystem* current() { return current_; }

    void afterUpdate() override; // update(Time::unscaledDeltaTime())
    /// One frame: `unscaledDt` seconds of playback (tests call it directly).
    void update(float unscaledDt);

    std::string_view backendName() const { return backend_->name(); }
    /// One-shots sounding now (of every source).
    int activeOneShots() const;
    static constexpr int kMaxOneShots = 32;

private:
    friend class AudioSource;
    struct OneShot {
        AudioSource* owner = nullptr;
        AudioVoice voice;
        float volumeScale = 1;
    };

    AudioBackend& backend();
    void startVoice(AudioVoice& v);
    void stopVoice(AudioVoice& v);
    void pauseVoice(AudioVoice& v, bool paused);
    void seekVoice(AudioVoice& v);
    void advance(AudioVoice& v, float dt);
    bool playOneShot(AudioSource& owner, std::shared_ptr<AudioClip> clip, float volumeScale);
    void stopOneShots(const AudioSource& owner);
    bool hasOneShots(const AudioSource& owner) const;
    float sourceGain(const AudioSource& s, ChannelParams& p) const;
    void syncSource(AudioSource& s, float dt);

    std::unique_ptr<AudioBackend> backend_;
    std::array<OneShot, kMaxOneShots> oneShots_{};
    bool globalPaused_ = false;
    bool warnedFull_ = false;
    bool oneShotsLive_ = true; // any one-shot playing at the start of this update
    bool haveListener_ = false;
    Vector3 listenerPos_;
    static inline AudioSystem* current_ = nullptr;
};

} // namespace sky
