/*
 * Synthesises the car's sounds in code, so no audio files are needed. Each generator fills a mono
 * buffer sample by sample and passes it to a common last step that limits the values and wraps
 * them in a clip. The functions in CarSounds run a generator on first use and return the same
 * shared clip from then on. Generators that use noise start their own source from a fixed seed, so
 * building one sound does not alter another.
 */
#include "content/cars/CarSounds.h"

#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {
// Samples per second. Tones must stay below half of this, 11025 Hz; the highest sine here is the
// 4900 Hz tinkle in makeShatter.
constexpr int kRate = 22050;
constexpr float kTwoPi = 6.2831853f;

// A small deterministic noise source, so every run sounds the same.
struct Noise {
    // Must not be zero: the shifts and XORs below would then return zero for ever.
    uint32_t s = 0x1234567u;
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The low 24 bits, 0 to 16777215, divided by 8388608 and shifted, give −1 up to just under
        // 1.
        return float(s & 0xFFFFFF) / float(0x800000) - 1.0f;
    }
};

// Limits each sample to −1..1, so generators may add up layers that overshoot now and then.
std::shared_ptr<sky::AudioClip> make(const char* name, std::vector<float> samples) {
    for (float& v : samples) v = std::fmax(-1.0f, std::fmin(1.0f, v));
    return sky::AudioClip::fromFloat(name, 1, kRate, std::move(samples));
}

std::shared_ptr<sky::AudioClip> makeEngine() {
    // One second of a firing note whose partials are whole numbers of cycles per second, so the
    // loop joins without a click.
    std::vector<float> s(kRate);
    Noise n;
    for (int i = 0; i < kRate; ++i) {
        const float t = float(i) / kRate;
        const float base = kTwoPi * 55.0f * t;
        float v = 0.50f * std::sin(base) + 0.30f * std::sin(2 * base + 0.3f) + 0.18f * std::sin(3 * base + 1.1f) +
                  0.10f * std::sin(4 * base) + 0.06f * std::sin(6 * base + 0.7f);
        // Swings the level between 0.5 and 1.0 five times a second, again a whole number for the
        // loop.
        v *= 0.75f + 0.25f * std::sin(kTwoPi * 5.0f * t); // a light firing throb
        // The partials add up to at most 1.14, so the peak is 0.55 × 1.14 + 0.04 = 0.67 and
        // nothing is clipped.
        s[size_t(i)] = 0.55f * v + 0.04f * n.next();
    }
    return make("car_engine", std::move(s));
}

std::shared_ptr<sky::AudioClip> makeStart() {
    const int len = kRate; // 1 s: the starter whines, then the engine catches
    std::vector<float> s(static_cast<size_t>(len));
    Noise n;
    float phase = 0;
    for (int i = 0; i < len; ++i) {
        const float t = float(i) / kRate;
        const float f = t < 0.6f ? 18.0f + 10.0f * std::sin(kTwoPi * 6.0f * t) : 55.0f + 40.0f * (1.0f - t);
        // The pitch changes over time, so the phase is summed step by step. Computing sin(2πft)
        // with a moving f would make the wave jump.
        phase += kTwoPi * f / kRate;
        const float crank = t < 0.6f ? 0.5f * std::sin(phase) * (0.6f + 0.4f * std::sin(kTwoPi * 9.0f * t)) : 0.0f;
        // Fades in over 0.125 s from t = 0.6, while the pitch falls from 71 Hz to 55 Hz, the
        // engine loop's base note.
        const float catchUp = t >= 0.6f ? 0.6f * std::sin(phase) * std::fmin(1.0f, (t - 0.6f) * 8.0f) : 0.0f;
        s[size_t(i)] = crank + catchUp + 0.05f * n.next();
    }
    return make("car_start", std::move(s));
}

std::shared_ptr<sky::AudioClip> makeCrash() {
    // Multiplied before dividing, as this is integer arithmetic: 22050 × 7 / 10 = 15435 samples,
    // 0.7 s.
    const int len = kRate * 7 / 10;
    std::vector<float> s(static_cast<size_t>(len));
    Noise n;
    float low = 0;
    for (int i = 0; i < len; ++i) {
        const float t = float(i) / kRate;
        const float env = std::exp(-t * 7.0f);
        // Moves 8 % of the way to a new noise value per sample, which leaves only the low rumble.
        low += (n.next() - low) * 0.08f; // a dull thump under the crunch
        const float metal = 0.25f * std::sin(kTwoPi * 410.0f * t) * std::exp(-t * 12.0f);
        s[size_t(i)] = env * (0.6f * n.next() + 1.6f * low) + metal;
    }
    return make("car_crash", std::move(s));
}

std::shared_ptr<sky::AudioClip> makeSkid() {
    std::vector<float> s(static_cast<size_t>(kRate));
    Noise n;
    float bp = 0, lp = 0;
    for (int i = 0; i < kRate; ++i) {
        const float t = float(i) / kRate;
        const float x = n.next();
        lp += (x - lp) * 0.35f;
        // A second, slower smoothing. The difference lp − bp used below drops both the hiss and
        // the rumble and keeps the band between.
        bp += (lp - bp) * 0.2f;
        // Both 880 Hz and the 7 Hz wobble complete whole cycles in the one second, so the tone
        // meets its own start.
        const float squeal = 0.35f * std::sin(kTwoPi * 880.0f * t + 0.6f * std::sin(kTwoPi * 7.0f * t));
        s[size_t(i)] = 0.5f * (lp - bp) + squeal;
    }
    return make("car_skid", std::move(s));
}

std::shared_ptr<sky::AudioClip> makeHorn() {
    const int len = kRate * 6 / 10;
    std::vector<float> s(static_cast<size_t>(len));
    for (int i = 0; i < len; ++i) {
        const float t = float(i) / kRate;
        // Rises over 25 ms and falls over the last 50 ms; a hard edge would click.
        const float env = std::fmin(1.0f, t * 40.0f) * std::fmin(1.0f, (0.6f - t) * 20.0f);
        // The sign of a sine gives a square wave, which is harsher. The two notes together peak at
        // 0.44.
        const float a = std::sin(kTwoPi * 392.0f * t) > 0 ? 1.0f : -1.0f;
        const float b = std::sin(kTwoPi * 494.0f * t) > 0 ? 1.0f : -1.0f;
        s[size_t(i)] = 0.22f * env * (a + b);
    }
    return make("car_horn", std::move(s));
}

std::shared_ptr<sky::AudioClip> makeShatter(int variant) {
    const int len = kRate;
    std::vector<float> s(static_cast<size_t>(len));
    Noise n;
    // Variant 0 keeps the default seed; variant 1 gets different noise.
    n.s += uint32_t(variant) * 7919u;
    float hp = 0;
    for (int i = 0; i < len; ++i) {
        const float t = float(i) / kRate;
        const float x = n.next();
        // Follows the slow part of the noise, so x − hp leaves the bright hiss.
        hp += (x - hp) * 0.6f;
        float tinkle = 0;
        for (int k = 0; k < 6; ++k) {
            // Six tinkles, 0.12 s apart from 0.05 s on, each 500 Hz higher than the last. Variant
            // 1 starts them 0.03 s later.
            const float at = 0.05f + 0.12f * float(k) + 0.03f * float(variant);
            if (t > at) tinkle += 0.2f * std::sin(kTwoPi * (2400.0f + 500.0f * float(k)) * t) * std::exp(-(t - at) * 30.0f);
        }
        s[size_t(i)] = (x - hp) * std::exp(-t * 9.0f) + tinkle;
    }
    return make(variant == 0 ? "glass_shatter0" : "glass_shatter1", std::move(s));
}

std::shared_ptr<sky::AudioClip> makeSiren(int variant) {
    const int len = kRate * 2;
    std::vector<float> s(static_cast<size_t>(len));
    float phase = 0;
    for (int i = 0; i < len; ++i) {
        const float t = float(i) / kRate;
        // Variant 0 glides from 650 to 1300 Hz and back once in the 2 s; the others climb four
        // times a second and drop at once. The summed phase keeps that drop from clicking.
        const float sweep = variant == 0 ? 0.5f - 0.5f * std::cos(kTwoPi * 0.5f * t) : (std::fmod(t * 4.0f, 1.0f));
        phase += kTwoPi * (650.0f + 650.0f * sweep) / kRate;
        s[size_t(i)] = 0.4f * std::sin(phase) + 0.1f * std::sin(3.0f * phase);
    }
    return make(variant == 0 ? "siren_wail" : "siren_yelp", std::move(s));
}
} // namespace

namespace CarSounds {
// The static local is built on the first call, so that call pays for the synthesis and later ones
// only copy the pointer.
std::shared_ptr<sky::AudioClip> engine() { static auto c = makeEngine(); return c; }
std::shared_ptr<sky::AudioClip> start() { static auto c = makeStart(); return c; }
std::shared_ptr<sky::AudioClip> crash() { static auto c = makeCrash(); return c; }
std::shared_ptr<sky::AudioClip> skid() { static auto c = makeSkid(); return c; }
std::shared_ptr<sky::AudioClip> horn() { static auto c = makeHorn(); return c; }
// The first call builds both variants. Any value other than 0 gives the second.
std::shared_ptr<sky::AudioClip> shatter(int variant) {
    static auto a = makeShatter(0), b = makeShatter(1);
    return variant == 0 ? a : b;
}
std::shared_ptr<sky::AudioClip> siren(int variant) {
    static auto a = makeSiren(0), b = makeSiren(1);
    return variant == 0 ? a : b;
}
} // namespace CarSounds
