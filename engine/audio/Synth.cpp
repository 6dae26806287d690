/*
 * Builds mono sounds in code and turns them into clips. addTone() runs an oscillator through an
 * envelope and adds the result to a Signal, which the other functions then filter, fade, mix, echo
 * or blend into a loop in place. Times in seconds become sample counts through sampleCount(),
 * which gives 0 for negative or NaN input. Samples may pass 1 on the way, since toClip() limits
 * them at the end.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace sky::synth {

namespace {

constexpr float kPi = 3.14159265358979f;

// Softens the jump of a naive edge over one sample either side of it.
float polyBlep(float t, float dt) {
    // `t` is the phase and `dt` the phase step per sample. The correction runs from -1 at the edge
    // to 0 one step later, so a saw at phase 0 gives -1 + 1 = 0, the middle of its jump. With dt 0
    // neither branch is taken, which avoids dividing by 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Second-order filter that remembers two inputs and two outputs. set() changes the coefficients
// and leaves that memory alone, so lowPassSweep() can retune it in mid-signal without a click from
// a reset.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    void set(bool high, float cutoff, float q, int rate) {
        // Keeps the cutoff just below half the sample rate, 21609 Hz at 44100; the formulas break
        // down at and above half.
        float nyq = 0.49f * static_cast<float>(rate);
        float f = std::clamp(cutoff, 1.0f, nyq);
        float w = 2.0f * kPi * f / static_cast<float>(rate);
        float alpha = std::sin(w) / (2.0f * std::max(q, 0.05f));
        float c = std::cos(w);
        float a0 = 1.0f + alpha;
        if (high) {
            b0 = (1.0f + c) / 2.0f;
            b1 = -(1.0f + c);
        } else {
            b0 = (1.0f - c) / 2.0f;
            b1 = 1.0f - c;
        }
        b2 = b0;
        b0 /= a0;
        b1 /= a0;
        b2 /= a0;
        a1 = -2.0f * c / a0;
        a2 = (1.0f - alpha) / a0;
    }
    float run(float x) {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value must move first, or x1 would be lost.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

void biquad(Signal& s, bool high, float cutoff, float q) {
    Biquad f;
    f.set(high, cutoff, q, s.sampleRate());
    for (auto& x : s.samples()) x = f.run(x);
}

} // namespace

// With attack 0.1, decay 0.1 and sustain 0.5, the level at 0.15 s is 0.75. Release falls from the
// level reached at `held`, so a note let go in mid-attack does not jump. An attack or decay of 0
// is skipped without a division.
float Envelope::level(float t, float held) const {
    auto sustained = [this](float u) {
        if (u < 0) return 0.0f;
        if (u < attack) return u / attack;
        u -= attack;
        if (u < decay) return 1.0f - (1.0f - sustain) * (u / decay);
        return sustain;
    };
    if (t < held) return sustained(t);
    float atRelease = sustained(held);
    if (release <= 0) return 0.0f;
    float r = (t - held) / release;
    return r >= 1.0f ? 0.0f : atRelease * (1.0f - r);
}

float Oscillator::next(float hz, int sampleRate) {
    float dt = std::clamp(hz / static_cast<float>(sampleRate), 0.0f, 0.5f);
    float t = phase;
    float out = 0;
    switch (wave_) {
    case Wave::Sine: out = std::sin(2.0f * kPi * t); break;
    case Wave::Square: {
        float pw = std::clamp(pulseWidth, 0.01f, 0.99f);
        out = t < pw ? 1.0f : -1.0f;
        out += polyBlep(t, dt);
        // The falling edge sits at phase pw; the shift moves it to 0, where polyBlep() expects an
        // edge.
        out -= polyBlep(std::fmod(t + 1.0f - pw, 1.0f), dt);
        break;
    }
    case Wave::Saw: out = 2.0f * t - 1.0f - polyBlep(t, dt); break;
    // Phase 0 gives -1, 0.25 gives 0 and 0.5 gives 1. It has no jump, so it needs no correction.
    case Wave::Triangle: out = 1.0f - 4.0f * std::fabs(t - 0.5f); break;
    case Wave::Noise:
        // The state must not be 0: shifts and xors would keep it there and the output would stay
        // at -1.
        noise_ ^= noise_ << 13;
        noise_ ^= noise_ >> 17;
        noise_ ^= noise_ << 5;
        out = static_cast<float>(noise_) / 2147483648.0f - 1.0f;
        break;
    }
    phase += dt;
    // One subtraction is enough because dt is at most 0.5.
    if (phase >= 1.0f) phase -= 1.0f;
    return out;
}

Signal::Signal(float seconds, int sampleRate)
    : rate_(sampleRate > 0 ? sampleRate : kSampleRate), data_(sampleCount(seconds, rate_), 0.0f) {}

size_t sampleCount(float seconds, int rate) {
    if (!(seconds > 0) || rate <= 0) return 0;
    return static_cast<size_t>(std::lround(static_cast<double>(seconds) * rate));
}

void addTone(Signal& out, const Tone& tone, float at) {
    const int rate = out.sampleRate();
    const float held = std::max(0.0f, tone.duration);
    // The release comes after the duration, so a 1 s tone with 0.5 s release fills 1.5 s.
    const float total = held + std::max(0.0f, tone.envelope.release);
    const size_t start = sampleCount(at, rate), n = sampleCount(total, rate);
    if (start + n > out.size()) out.resizeSamples(start + n);

    Oscillator osc(tone.wave, tone.seed);
    osc.pulseWidth = tone.pulseWidth;
    const float f0 = std::max(0.0f, tone.frequency);
    // A negative end frequency means no glide.
    const float f1 = tone.frequencyEnd < 0 ? f0 : tone.frequencyEnd;
    const bool expo = tone.sweep == Sweep::Exponential && f0 > 0 && f1 > 0;
    auto& d = out.samples();
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        float u = held > 0 ? std::min(1.0f, t / held) : 1.0f;
        // Halfway from 200 to 800 Hz the exponential sweep is at 400 and the linear one at 500. A
        // ratio needs both ends above 0, so otherwise the linear form is used. During the release
        // u stays at 1 and the pitch holds its end value.
        float f = expo ? f0 * std::pow(f1 / f0, u) : f0 + (f1 - f0) * u;
        if (tone.vibratoSemitones != 0 && tone.vibratoHz > 0)
            f *= std::exp2(tone.vibratoSemitones / 12.0f * std::sin(2.0f * kPi * tone.vibratoHz * t));
        d[start + i] += tone.gain * tone.envelope.level(t, held) * osc.next(f, rate);
    }
}

Signal render(const Tone& tone, int sampleRate) {
    Signal s(0.0f, sampleRate);
    addTone(s, tone);
    return s;
}

// Samples are added one to one with no resampling, so both signals need the same rate for `src` to
// keep its pitch.
void mix(Signal& dst, const Signal& src, float gain, float at) {
    size_t start = sampleCount(at, dst.sampleRate());
    if (start + src.size() > dst.size()) dst.resizeSamples(start + src.size());
    for (size_t i = 0; i < src.size(); ++i) dst[start + i] += gain * src[i];
}

void amplify(Signal& s, float gain) {
    for (auto& x : s.samples()) x *= gain;
}

void normalize(Signal& s, float peak) {
    float m = 0;
    for (float x : s.samples()) m = std::max(m, std::fabs(x));
    // Near silence is left alone; scaling it would divide by almost 0.
    if (m > 1e-9f) amplify(s, peak / m);
}

void softClip(Signal& s, float drive) {
    float d = std::max(drive, 1e-3f);
    // Scales so that an input of 1 comes out as 1 whatever the drive.
    float norm = 1.0f / std::tanh(d);
    for (auto& x : s.samples()) x = std::clamp(std::tanh(d * x) * norm, -1.0f, 1.0f);
}

// Each fade is cut to the signal's length, and where the two overlap their gains multiply. The
// very first and last samples become 0.
void fade(Signal& s, float inSeconds, float outSeconds) {
    size_t n = s.size();
    size_t fi = std::min(n, sampleCount(inSeconds, s.sampleRate()));
    size_t fo = std::min(n, sampleCount(outSeconds, s.sampleRate()));
    for (size_t i = 0; i < fi; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(fi);
    for (size_t i = 0; i < fo; ++i) s[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fo);
}

void echo(Signal& s, float delay, float feedback, int repeats) {
    size_t step = sampleCount(delay, s.sampleRate());
    if (step == 0 || repeats <= 0) return;
    size_t dry = s.size();
    // Room for the last repeat: 1 s of sound with 3 repeats 0.5 s apart grows to 2.5 s.
    s.resizeSamples(dry + step * static_cast<size_t>(repeats));
    float g = 1.0f;
    for (int r = 1; r <= repeats; ++r) {
        g *= feedback;
        size_t off = step * static_cast<size_t>(r);
        for (size_t i = 0; i < dry; ++i) s[off + i] += g * s[i];
    }
}

void lowPass(Signal& s, float cutoffHz, float q) { biquad(s, false, cutoffHz, q); }
void highPass(Signal& s, float cutoffHz, float q) { biquad(s, true, cutoffHz, q); }

void lowPassSweep(Signal& s, float fromHz, float toHz, float q) {
    Biquad f;
    float a = std::max(fromHz, 1.0f), b = std::max(toHz, 1.0f);
    size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        // Coefficients every 32 samples are smooth enough for a glide and far cheaper.
        if (i % 32 == 0) {
            float u = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
            // The glide is even in pitch: halfway from 200 to 3200 Hz it is at 800. The floor of 1
            // Hz on both ends keeps the ratio finite.
            f.set(false, a * std::pow(b / a, u), q, s.sampleRate());
        }
        s[i] = f.run(s[i]);
    }
}

void onePoleLowPass(Signal& s, float cutoffHz) {
    // k lies between 0 and 1 and is the share of the gap closed per sample. A cutoff of 0 gives k
    // = 0, hence silence here and an unchanged signal in onePoleHighPass().
    float k = 1.0f - std::exp(-2.0f * kPi * std::max(cutoffHz, 0.0f) / static_cast<float>(s.sampleRate()));
    float y = 0;
    for (auto& x : s.samples()) x = y += k * (x - y);
}

void onePoleHighPass(Signal& s, float cutoffHz) {
    float k = 1.0f - std::exp(-2.0f * kPi * std::max(cutoffHz, 0.0f) / static_cast<float>(s.sampleRate()));
    float low = 0;
    for (auto& x : s.samples()) {
        low += k * (x - low);
        // What the low-pass follows is taken away, leaving the fast part.
        x -= low;
    }
}

// With 10 samples and a crossfade of 2, the result has 8 and its first sample is the old s[8],
// which follows s[7] smoothly at the wrap. The limit of n / 2 keeps head and tail from
// overlapping.
void makeLoop(Signal& s, float crossfadeSeconds) {
    size_t n = s.size();
    size_t x = std::min(sampleCount(crossfadeSeconds, s.sampleRate()), n / 2);
    if (x == 0) return;
    size_t tail = n - x;
    for (size_t i = 0; i < x; ++i) {
        // Equal-power: the head rises while the tail (which ran into it) falls.
        float a = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(x);
        s[i] = s[i] * std::sin(a) + s[tail + i] * std::cos(a);
    }
    s.resizeSamples(tail);
}

float loopFrequency(float hz, float seconds) {
    if (!(seconds > 0) || !(hz > 0)) return hz;
    float cycles = std::max(1.0f, std::round(hz * seconds));
    return cycles / seconds;
}

std::shared_ptr<AudioClip> toClip(const Signal& s, std::string name, ClipFormat format) {
    if (format == ClipFormat::Float32) {
        std::vector<float> pcm(s.samples());
        for (auto& x : pcm) x = std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
        return AudioClip::fromFloat(std::move(name), 1, s.sampleRate(), std::move(pcm));
    }
    std::vector<int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Non-finite samples become 0 first, since clamping passes NaN on and rounding it to an
        // integer has no defined result.
        float x = std::isfinite(s[i]) ? std::clamp(s[i], -1.0f, 1.0f) : 0.0f;
        pcm[i] = static_cast<int16_t>(std::lround(x * 32767.0f));
    }
    return AudioClip::fromInt16(std::move(name), 1, s.sampleRate(), std::move(pcm));
}

} // namespace sky::synth
