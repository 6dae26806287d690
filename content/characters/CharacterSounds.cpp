// The characters' sounds, synthesised once per process.
//
// Cries are a small formant voice: a glottal buzz (harmonics falling off at 6 dB an octave, with
// a little jitter and, for the rough ones, a pulse at half the pitch) plus breath noise, shaped by
// three band-pass resonators that glide from one vowel to another while the pitch jumps up and
// falls away. The female voice is the same cry an octave-ish higher with shorter vocal tract
// resonances. Hits, steps and the door are filtered noise with a low body thump; the phone is a
// warbling two-tone ring.
#include "content/characters/CharacterSounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

using namespace sky::synth;

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kRate = float(kSampleRate);

// A small deterministic noise source, so every run sounds the same.
struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(s & 0xFFFFFF) / float(0x800000) - 1.0f;
    }
};

// A band-pass resonator of constant peak gain whose centre may move every sample.
struct Resonator {
    float b0 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void tune(float hz, float q) {
        const float w = kTwoPi * std::clamp(hz, 20.0f, 0.45f * kRate) / kRate;
        const float alpha = std::sin(w) / (2.0f * std::max(q, 0.3f));
        const float a0 = 1.0f + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2.0f * std::cos(w) / a0;
        a2 = (1.0f - alpha) / a0;
    }
    float run(float x) {
        const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

float lerp(float a, float b, float t) { return a + (b - a) * t; }
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

struct Vowel { float f1, f2, f3; };
constexpr Vowel kAh{730, 1090, 2440}; // "ah"
constexpr Vowel kUh{640, 1190, 2390}; // "uh"
constexpr Vowel kOh{570, 840, 2410};  // "oh"
constexpr Vowel kOo{340, 870, 2240};  // "oo"
constexpr Vowel kAe{660, 1720, 2410}; // "a" of "cat"

/// One cry: the pitch goes from `f0Start` up to `f0Peak` within `rise` seconds, then falls to
/// `f0End`; the vowel glides from `from` to `to` over the cry.
struct Cry {
    float length = 0.5f; // s of voice; a short breath tail follows
    float f0Start = 130, f0Peak = 170, f0End = 100;
    float rise = 0.07f;
    Vowel from = kAh, to = kAh;
    float breath = 0.12f;   // breath noise against the buzz
    float rough = 0.0f;     // 0..1, strain: a pulse at half the pitch and more jitter
    float tremble = 0.0f;   // semitones of a fast wobble late in the cry
    uint32_t seed = 1;
};

// 1/h for the buzz's harmonics (at most 40).
constexpr auto kInverse = [] {
    std::array<double, 41> a{};
    for (int h = 1; h < 41; ++h) a[size_t(h)] = 1.0 / double(h);
    return a;
}();

constexpr float kVoiceTail = 0.08f; // breath after the cry

Signal voice(const Cry& c, float pitchScale, float formantScale) {
    const float tail = kVoiceTail;
    const size_t n = sampleCount(c.length + tail);
    Signal out(c.length + tail);
    Noise noise(c.seed);
    Resonator f[3];
    const float bandwidth[3] = {90, 120, 170};
    float phase = 0, jitter = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = float(i) / kRate;
        const float u = std::min(t / c.length, 1.0f);

        // Pitch: a jump up to the peak, then an exponential fall to the end value.
        float f0 = t < c.rise ? lerp(c.f0Start, c.f0Peak, smooth(t / c.rise))
                              : c.f0Peak * std::pow(c.f0End / c.f0Peak, smooth((t - c.rise) / (c.length - c.rise)));
        if (c.tremble > 0) f0 *= std::exp2(c.tremble / 12.0f * std::sin(kTwoPi * 9.0f * t) * u);
        if ((i & 63) == 0) jitter = noise.next() * (0.012f + 0.03f * c.rough);
        f0 *= pitchScale * (1.0f + jitter);

        phase += f0 / kRate;
        if (phase >= 2.0f) phase -= 2.0f; // two periods, so the half-pitch pulse can be made
        float buzz = 0;
        const int harmonics = std::min(40, int(5000.0f / f0));
        const float p = phase - std::floor(phase);
        // sin(h x) by the three-term recurrence: two trig calls a sample instead of one a harmonic.
        const double x = double(kTwoPi) * double(p), twoCos = 2.0 * std::cos(x);
        double sinPrev = 0.0, sinH = std::sin(x), sum = 0.0;
        for (int h = 1; h <= harmonics; ++h) {
            sum += sinH * kInverse[h];
            const double next = twoCos * sinH - sinPrev;
            sinPrev = sinH;
            sinH = next;
        }
        buzz = float(sum);
        if (c.rough > 0) buzz *= 1.0f - c.rough * 0.45f * (phase < 1.0f ? 1.0f : -0.6f);

        // Loudness: a fast onset, a hold, a fall; breath leads and trails the voice.
        const float env = std::min(t / 0.025f, 1.0f) * (t < c.length ? std::pow(1.0f - u, 0.6f) : 0.0f);
        const float breathEnv = std::exp(-t * 18.0f) * 0.6f + env * 0.5f + (t >= c.length ? std::exp(-(t - c.length) * 40.0f) * 0.3f : 0.0f);
        const float source = buzz * env * 0.35f + noise.next() * breathEnv * c.breath;

        if ((i & 15) == 0) {
            const float s = smooth(u);
            const float fr[3] = {lerp(c.from.f1, c.to.f1, s), lerp(c.from.f2, c.to.f2, s), lerp(c.from.f3, c.to.f3, s)};
            for (int k = 0; k < 3; ++k) f[k].tune(fr[k] * formantScale, fr[k] * formantScale / bandwidth[k]);
        }
        out[i] = 1.0f * f[0].run(source) + 0.55f * f[1].run(source) + 0.25f * f[2].run(source);
    }
    highPass(out, 90.0f);
    softClip(out, 1.4f);
    normalize(out, 0.85f);
    fade(out, 0.002f, 0.03f);
    return out;
}

const Cry kCries[] = {
    // "ugh!": a short grunt closing to "oo"
    {.length = 0.30f, .f0Start = 120, .f0Peak = 150, .f0End = 95, .rise = 0.05f, .from = kUh, .to = kOo,
     .breath = 0.18f, .rough = 0.35f, .seed = 11},
    // "aah!": an open cry that falls away
    {.length = 0.55f, .f0Start = 150, .f0Peak = 210, .f0End = 115, .rise = 0.08f, .from = kAe, .to = kAh,
     .breath = 0.10f, .rough = 0.10f, .tremble = 0.6f, .seed = 23},
    // "aargh": strained, rounding to "oh"
    {.length = 0.70f, .f0Start = 135, .f0Peak = 175, .f0End = 100, .rise = 0.12f, .from = kAh, .to = kOh,
     .breath = 0.14f, .rough = 0.7f, .tremble = 0.9f, .seed = 37},
    // "oof": winded, mostly breath
    {.length = 0.25f, .f0Start = 110, .f0Peak = 125, .f0End = 90, .rise = 0.04f, .from = kOh, .to = kOo,
     .breath = 0.35f, .rough = 0.2f, .seed = 41},
};

std::vector<CharacterSounds::Clip> cries(bool male) {
    std::vector<CharacterSounds::Clip> out;
    int k = 0;
    for (const Cry& c : kCries) {
        const std::string name = std::string(male ? "hurt_m" : "hurt_f") + std::to_string(k++);
        // Made when first heard: most runs never hurt the driver.
        out.push_back(sky::AudioClip::deferred(name, 1, kSampleRate, sampleCount(c.length + kVoiceTail), [c, male, name] {
            return toClip(male ? voice(c, 1.0f, 1.0f) : voice(c, 1.85f, 1.18f), name);
        }));
    }
    return out;
}

/// A body against the ground: a low thump, a dull slap of noise and a short scrape.
CharacterSounds::Clip hit(int variant) {
    const float low = 70.0f + 18.0f * float(variant);
    const float length = 0.35f;
    Signal s(length);
    Noise noise(uint32_t(101 + variant * 7));
    float thumpPhase = 0, slap = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        const float f = low * (0.55f + 0.45f * std::exp(-t * 30.0f));
        thumpPhase += kTwoPi * f / kRate;
        const float thump = std::sin(thumpPhase) * std::exp(-t * 16.0f);
        slap += (noise.next() - slap) * 0.12f;
        const float body = slap * 3.0f * std::exp(-t * 28.0f);
        const float scrape = t > 0.03f ? noise.next() * 0.12f * std::exp(-(t - 0.03f) * (25.0f - 4.0f * float(variant)))
                                       : 0.0f;
        s[i] = thump + body + scrape;
    }
    lowPass(s, 2600.0f);
    softClip(s, 1.6f);
    normalize(s, 0.85f);
    fade(s, 0.001f, 0.04f);
    return toClip(s, "hit" + std::to_string(variant));
}

/// A step on dirt: the heel's crunch of grit, then the softer roll onto the toe.
CharacterSounds::Clip footstep(int variant) {
    const float length = 0.18f;
    Signal s(length);
    Noise noise(uint32_t(501 + variant * 13));
    Resonator band;
    band.tune(700.0f + 160.0f * float(variant), 0.9f);
    const float toeAt = 0.055f + 0.008f * float(variant);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        const float heel = std::exp(-t * 55.0f);
        const float toe = t > toeAt ? 0.5f * std::exp(-(t - toeAt) * 70.0f) : 0.0f;
        // Sparse grit: a few loud grains inside the burst make it read as dirt, not as hiss.
        const float r = noise.next();
        const float grain = std::fabs(r) > 0.93f ? r * 2.5f : r * 0.5f;
        s[i] = band.run(grain * (heel + toe));
    }
    lowPass(s, 4000.0f);
    normalize(s, 0.5f);
    fade(s, 0.001f, 0.02f);
    return toClip(s, "step" + std::to_string(variant));
}

/// A metal latch: two short rings over a click.
void latch(Signal& s, float at, float gain, uint32_t seed) {
    Noise noise(seed);
    const size_t from = sampleCount(at);
    const size_t n = sampleCount(0.09f);
    if (s.size() < from + n) s.resizeSamples(from + n);
    for (size_t i = 0; i < n; ++i) {
        const float t = float(i) / kRate;
        const float click = noise.next() * std::exp(-t * 400.0f);
        const float ring = 0.35f * std::sin(kTwoPi * 1850.0f * t) * std::exp(-t * 60.0f) +
                           0.2f * std::sin(kTwoPi * 3170.0f * t) * std::exp(-t * 90.0f);
        s[from + i] += gain * (click + ring);
    }
}

CharacterSounds::Clip makeDoorOpen() {
    Signal s(0.6f);
    latch(s, 0.0f, 0.7f, 901);
    // The seal letting go and the door swinging: a soft low whoosh.
    Noise noise(902);
    float lp = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        if (t < 0.05f) continue;
        const float u = (t - 0.05f) / 0.5f;
        lp += (noise.next() - lp) * 0.03f;
        s[i] += lp * 2.2f * std::sin(3.14159f * std::min(u, 1.0f)) * (u < 1.0f ? 1.0f : 0.0f);
        s[i] += 0.25f * std::sin(kTwoPi * 95.0f * t) * std::exp(-(t - 0.05f) * 30.0f); // the seal's pop
    }
    normalize(s, 0.75f);
    fade(s, 0.0f, 0.05f);
    return toClip(s, "door_open");
}

CharacterSounds::Clip makeDoorClose() {
    Signal s(0.5f);
    Noise noise(903);
    float lp = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        lp += (noise.next() - lp) * 0.06f;
        const float thump = std::sin(kTwoPi * (62.0f + 30.0f * std::exp(-t * 25.0f)) * t) * std::exp(-t * 12.0f);
        s[i] = thump + lp * 2.5f * std::exp(-t * 35.0f);
    }
    latch(s, 0.012f, 0.5f, 904);
    // The panel rattles once in its frame.
    latch(s, 0.075f, 0.15f, 905);
    lowPass(s, 5000.0f);
    softClip(s, 1.3f);
    normalize(s, 0.85f);
    fade(s, 0.0f, 0.05f);
    return toClip(s, "door_close");
}

CharacterSounds::Clip makePhoneRing() {
    Signal s(2.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        const float inRing = std::fmod(t, 1.0f); // a ring of 0.7 s each second
        if (inRing > 0.7f) continue;
        const float f = (int(t * 24.0f) & 1) ? 1320.0f : 1760.0f; // the warble between two tones
        const float env = std::min(inRing / 0.01f, 1.0f) * std::min((0.7f - inRing) / 0.02f, 1.0f);
        s[i] = env * (0.6f * std::sin(kTwoPi * f * t) + 0.2f * std::sin(kTwoPi * 2.0f * f * t));
    }
    lowPass(s, 6000.0f);
    normalize(s, 0.6f);
    return toClip(s, "phone_ring");
}

template <class Make>
std::vector<CharacterSounds::Clip> variants(int count, Make make) {
    std::vector<CharacterSounds::Clip> out;
    for (int i = 0; i < count; ++i) out.push_back(make(i));
    return out;
}

} // namespace

namespace CharacterSounds {

const std::vector<Clip>& hurtMale() {
    static const std::vector<Clip> clips = cries(true);
    return clips;
}

const std::vector<Clip>& hurtFemale() {
    static const std::vector<Clip> clips = cries(false);
    return clips;
}

const std::vector<Clip>& hits() {
    static const std::vector<Clip> clips = variants(3, hit);
    return clips;
}

const std::vector<Clip>& footsteps() {
    static const std::vector<Clip> clips = variants(4, footstep);
    return clips;
}

Clip doorOpen() {
    static const Clip clip = makeDoorOpen();
    return clip;
}

Clip doorClose() {
    static const Clip clip = makeDoorClose();
    return clip;
}

Clip phoneRing() {
    static const Clip clip = makePhoneRing();
    return clip;
}

} // namespace CharacterSounds
