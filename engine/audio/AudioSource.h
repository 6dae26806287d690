#pragma once
// A sound emitter on an object: one clip it plays (loop, pause, seek) plus any number of
// one-shots on top, with volume, pitch and a blend between flat and 3D. Play positions follow
// unscaled time, so a time scale of 0 does not stop the music; only AudioListener::pause does.
// Works without an AudioSystem too (state is kept, nothing advances or sounds).
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace sky {

class AudioClip;
class AudioSystem;

/// Play state of one clip on one source; AudioSystem advances it.
struct AudioVoice {
    std::shared_ptr<AudioClip> clip;
    float time = 0;   // s into the clip
    float pitch = 1;  // playback speed
    bool loop = false;
    bool playing = false;
    bool paused = false; // by the source, not the global pause
    int channel = -1;    // backend output, -1 for none
};

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;       // 0..1
    float pitch = 1.0f;        // playback speed, 0..3
    float spatialBlend = 0.0f; // 0 flat, 1 fully 3D
    float minDistance = 1.0f;  // m; full volume inside
    float maxDistance = 500.0f; // m; no further fading beyond
    bool loop = false;
    bool playOnAwake = true;   // play `clip` whenever enabled
    bool mute = false;         // silent, but positions go on

    /// Plays `clip` from the start (or from the position set while stopped); resumes if paused.
    void play();
    void stop();   // also ends this source's one-shots
    void pause();
    void unPause();
    /// Plays `shot` once over whatever plays, at volume × volumeScale. Ends by itself.
    void playOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1.0f);

    /// The clip or a one-shot is playing and not paused by this source (the global pause does
    /// not make it false).
    bool isPlaying() const;
    /// Play position of `clip` in seconds.
    float time() const { return voice_.time; }
    /// Clamped into the clip; takes effect at once, playing or not.
    void setTime(float seconds);
    /// Gain sent to the output at the last sync (mute, volume, distance and listener volume).
    float effectiveVolume() const { return effectiveVolume_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    /// Every source alive, in creation order (AudioSystem syncs them).
    static const std::vector<AudioSource*>& all();

private:
    friend class AudioSystem;
    AudioVoice voice_;
    bool pendingAutoPlay_ = false;
    float effectiveVolume_ = 0.0f;
};

/// The ears: placed on the main camera. The static switches act on all sound at once.
class AudioListener : public Component {
public:
    AudioListener();
    ~AudioListener() override;

    /// Holds every play position and silences everything until cleared.
    static inline bool pause = false;
    /// Master volume 0..1; 0 is the `--mute` switch.
    static inline float volume = 1.0f;

    /// The first enabled listener on an active object, or nullptr.
    static AudioListener* main();
};

} // namespace sky
