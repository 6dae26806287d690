#include "content/core/ClickSound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

std::vector<float> synthesiseClick(int sampleRate) {
    if (sampleRate <= 0) return {};
    constexpr float kLength = 0.045f;    // s
    constexpr float kToneHz = 1800.0f;
    constexpr float kToneDecay = 90.0f;  // 1/s: the tone is gone well before the end
    constexpr float kNoiseLength = 0.006f;
    constexpr float kNoiseDecay = 700.0f;
    constexpr float kPeak = 0.6f;        // leaves headroom under the music

    const int n = int(kLength * float(sampleRate));
    std::vector<float> out(size_t(n), 0.0f);
    const float dt = 1.0f / float(sampleRate);
    // One-pole low-pass at about 4 kHz takes the hiss off the noise.
    const float alpha = 1.0f - std::exp(-2.0f * 3.14159265f * 4000.0f * dt);
    uint32_t seed = 0x2545F491u;
    float lp = 0.0f, peak = 0.0f;
    for (int i = 0; i < n; ++i) {
        float t = float(i) * dt;
        seed = seed * 1664525u + 1013904223u;
        float white = float(seed >> 8) / float(1u << 23) * 2.0f - 1.0f;
        lp += alpha * (white - lp);
        float noise = t < kNoiseLength ? lp * std::exp(-kNoiseDecay * t) : 0.0f;
        // 1 ms ramps at both ends: no pop at the start or at the cut.
        float ramp = std::min(1.0f, t / 0.001f) * std::min(1.0f, (kLength - t) / 0.001f);
        float tone = std::sin(2.0f * 3.14159265f * kToneHz * t) * std::exp(-kToneDecay * t);
        out[size_t(i)] = (0.7f * tone + 0.8f * noise) * ramp;
        peak = std::max(peak, std::fabs(out[size_t(i)]));
    }
    if (peak > 0.0f)
        for (float& s : out) s *= kPeak / peak;
    return out;
}
