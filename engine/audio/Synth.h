#pragma once
// A small offline synthesiser for the game's sounds: oscillators, ADSR envelopes, pitch sweeps,
// low/high-pass filters, mixing, and rendering into an AudioClip (mono, 44100 Hz by default).
// Everything is deterministic (noise is seeded), so a sound is the same on every run.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sky::synth {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

/// Attack, decay and release in seconds; sustain is a level 0..1.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.02f;
    /// Level at `t` seconds into a note held for `held` seconds (the release starts then).
    float level(float t, float held) const;
};

/// One oscillator voice. Square and saw are band-limited at their edges (polyBLEP), so high
/// notes do not alias into hiss.
class Oscillator {
public:
    explicit Oscillator(Wave wave = Wave::Sine, uint32_t seed = 1) : wave_(wave), noise_(seed ? seed : 1) {}
    /// Next sample at `hz`, -1..1.
    float next(float hz, int sampleRate = kSampleRate);
    float pulseWidth = 0.5f; // square: fraction of the cycle that is high
    float phase = 0.0f;      // 0..1

private:
    Wave wave_;
    uint32_t noise_;
};

enum class Sweep { Linear, Exponential };

struct Tone {
    Wave wave = Wave::Sine;
    float frequency = 440.0f;    // Hz at the start
    float frequencyEnd = -1.0f;  // Hz at the end of `duration`; below 0: no sweep
    Sweep sweep = Sweep::Exponential;
    float duration = 0.5f;       // s the note is held; the envelope's release follows
    float gain = 0.5f;
    float pulseWidth = 0.5f;
    float vibratoHz = 0.0f;      // pitch wobble rate
    float vibratoSemitones = 0.0f;
    Envelope envelope;
    uint32_t seed = 1;           // noise
};

/// Mono float samples at a sample rate.
class Signal {
public:
    explicit Signal(float seconds = 0.0f, int sampleRate = kSampleRate);
    int sampleRate() const { return rate_; }
    size_t size() const { return data_.size(); }
    float seconds() const { return static_cast<float>(data_.size()) / static_cast<float>(rate_); }
    std::vector<float>& samples() { return data_; }
    const std::vector<float>& samples() const { return data_; }
    float& operator[](size_t i) { return data_[i]; }
    float operator[](size_t i) const { return data_[i]; }
    /// Grows with silence (or shrinks) to `n` samples.
    void resizeSamples(size_t n) { data_.resize(n, 0.0f); }

private:
    int rate_;
    std::vector<float> data_;
};

/// Samples in `seconds` at `rate`, rounded.
size_t sampleCount(float seconds, int rate = kSampleRate);

/// The tone alone: duration plus release long.
Signal render(const Tone& tone, int sampleRate = kSampleRate);
/// Adds `tone` into `out` from `at` seconds; `out` grows to fit.
void addTone(Signal& out, const Tone& tone, float at = 0.0f);
/// Adds `src` × gain into `dst` from `at` seconds; `dst` grows to fit.
void mix(Signal& dst, const Signal& src, float gain = 1.0f, float at = 0.0f);
void amplify(Signal& s, float gain);
/// Scales so the loudest sample is `peak` (silence stays silence).
void normalize(Signal& s, float peak = 0.9f);
/// tanh saturation: loud parts round off instead of clipping hard.
void softClip(Signal& s, float drive = 1.0f);
/// Linear fade in over the first and fade out over the last seconds.
void fade(Signal& s, float inSeconds, float outSeconds);
/// Repeats with `delay` s spacing, each echo `feedback` × the last (the tail is added on).
void echo(Signal& s, float delay, float feedback, int repeats = 4);

// Filters, in place. Biquads follow the usual audio-cookbook forms; q 0.707 is flat.
void lowPass(Signal& s, float cutoffHz, float q = 0.7071f);
void highPass(Signal& s, float cutoffHz, float q = 0.7071f);
/// Low-pass whose cutoff glides exponentially from `fromHz` to `toHz` over the signal.
void lowPassSweep(Signal& s, float fromHz, float toHz, float q = 0.7071f);
void onePoleLowPass(Signal& s, float cutoffHz);
void onePoleHighPass(Signal& s, float cutoffHz);

// Loops.
/// Crossfades the last `seconds` into the start and drops them, so the end runs into the start
/// without a click. The signal gets that much shorter.
void makeLoop(Signal& s, float crossfadeSeconds);
/// The frequency nearest `hz` that fits a whole number of cycles in `seconds`.
float loopFrequency(float hz, float seconds);

enum class ClipFormat { Float32, Int16 };
/// The signal as a mono clip, clamped to -1..1.
std::shared_ptr<AudioClip> toClip(const Signal& s, std::string name, ClipFormat format = ClipFormat::Float32);

} // namespace sky::synth
