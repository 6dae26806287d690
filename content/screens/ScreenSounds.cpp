// The screens' sounds, synthesised once per process: the coin chime, the count-down beeps, the
// win and loss jingles, the start sting of the display and the achievement fanfare.
#include "content/screens/ScreensInternal.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

using namespace sky::synth;

namespace screens_content {

namespace {

// The decay takes half the held time, so short and long notes keep the same shape: held 0.1 s
// gives a 4 ms attack and a 50 ms decay to the 0.6 sustain level. The release comes on top of
// `held`, which is why callers that size a signal add both.
Tone note(Wave w, float hz, float held, float gain, float release = 0.08f) {
    Tone t;
    t.wave = w;
    t.frequency = hz;
    t.duration = held;
    t.gain = gain;
    t.envelope.attack = 0.004f;
    t.envelope.decay = held * 0.5f;
    t.envelope.sustain = 0.6f;
    t.envelope.release = release;
    return t;
}

/// A melody of (frequency, start, length) notes on two layered waves, with a little echo.
/// Made when first heard (a headless run never is): the length comes from the notes, as addTone
/// and echo size the signal.
std::shared_ptr<sky::AudioClip> tune(const char* name, std::initializer_list<std::array<float, 3>> notes, float echoGain) {
    constexpr float kEchoDelay = 0.11f;
    constexpr int kEchoes = 3;
    // Copied because the initializer list's array dies with the caller's expression, while the
    // deferred lambda reads the notes later.
    std::vector<std::array<float, 3>> melody(notes);
    size_t frames = 0;
    // The latest end of any note counts, not the last in the list. These two layers must match the
    // ones added in the lambda, or the announced length no longer fits the signal. For the win
    // jingle: 0.65 + 0.55 + 0.15 release = 1.35 s, plus 0.33 s of echo.
    for (const auto& n : melody)
        for (const Tone& t : {note(Wave::Square, n[0], n[2], 0.18f), note(Wave::Triangle, n[0] * 0.5f, n[2], 0.35f, 0.15f)})
            frames = std::max(frames, sampleCount(n[1]) + sampleCount(std::max(0.0f, t.duration) + std::max(0.0f, t.envelope.release)));
    if (echoGain > 0) frames += sampleCount(kEchoDelay) * size_t(kEchoes);
    std::string clipName = name;
    return sky::AudioClip::deferred(clipName, 1, kSampleRate, frames, [melody, echoGain, clipName] {
        Signal s;
        for (const auto& n : melody) {
            addTone(s, note(Wave::Square, n[0], n[2], 0.18f), n[1]);
            // Half the frequency puts the triangle an octave below the melody, and its longer
            // release outlasts the square.
            addTone(s, note(Wave::Triangle, n[0] * 0.5f, n[2], 0.35f, 0.15f), n[1]);
        }
        lowPass(s, 5200);
        if (echoGain > 0) echo(s, kEchoDelay, echoGain, kEchoes);
        // After the echo, so the level is set on the full mix of layers and repeats.
        normalize(s, 0.8f);
        fade(s, 0, 0.05f);
        return toClip(s, clipName);
    });
}

} // namespace

std::shared_ptr<sky::AudioClip> coinClip() {
    // Rendered in full on the first call, unlike the tunes; later calls share the same clip.
    static auto clip = [] {
        Signal s;
        addTone(s, note(Wave::Square, 988, 0.06f, 0.3f, 0.03f), 0);
        // Starts just as the first note's held time ends, so only that note's 0.03 s release
        // overlaps it.
        addTone(s, note(Wave::Square, 1319, 0.22f, 0.3f, 0.12f), 0.06f);
        addTone(s, note(Wave::Sine, 2637, 0.2f, 0.15f, 0.12f), 0.06f);
        lowPass(s, 7000);
        normalize(s, 0.7f);
        return toClip(s, "ui_coin");
    }();
    return clip;
}

std::shared_ptr<sky::AudioClip> beepClip(bool go) {
    static auto count = [] {
        Signal s;
        addTone(s, note(Wave::Square, 660, 0.16f, 0.3f, 0.06f), 0);
        lowPass(s, 4000);
        normalize(s, 0.7f);
        return toClip(s, "ui_count");
    }();
    static auto goClip = [] {
        Signal s;
        addTone(s, note(Wave::Square, 1320, 0.5f, 0.3f, 0.2f), 0);
        // 3 Hz off the tone above, so the two beat three times a second.
        addTone(s, note(Wave::Square, 1323, 0.5f, 0.2f, 0.2f), 0);
        addTone(s, note(Wave::Triangle, 660, 0.5f, 0.4f, 0.2f), 0);
        lowPass(s, 5000);
        normalize(s, 0.8f);
        return toClip(s, "ui_go");
    }();
    return go ? goClip : count;
}

std::shared_ptr<sky::AudioClip> jingleClip(bool win) {
    // The first call creates both tunes whichever is asked for, but their samples wait until they
    // are heard.
    static auto winClip = tune("ui_win",
                               {{523, 0, 0.1f}, {659, 0.1f, 0.1f}, {784, 0.2f, 0.1f}, {1047, 0.3f, 0.22f},
                                {784, 0.55f, 0.1f}, {1047, 0.65f, 0.55f}, {1319, 0.65f, 0.55f}},
                               0.3f);
    static auto lostClip = tune("ui_lost", {{392, 0, 0.16f}, {370, 0.18f, 0.16f}, {349, 0.36f, 0.16f}, {330, 0.54f, 0.6f}}, 0.2f);
    return win ? winClip : lostClip;
}

std::shared_ptr<sky::AudioClip> startClip() {
    static auto clip = [] {
        Signal s;
        Tone t = note(Wave::Saw, 220, 0.35f, 0.25f, 0.1f);
        // The pitch moves from 220 to 880 Hz, two octaves.
        t.frequencyEnd = 880;
        addTone(s, t, 0);
        lowPassSweep(s, 600, 4000);
        normalize(s, 0.5f);
        return toClip(s, "ui_start");
    }();
    return clip;
}

std::shared_ptr<sky::AudioClip> fanfareClip() {
    // The last two notes share a start and sound as a chord.
    static auto clip = tune("ui_fanfare",
                            {{784, 0, 0.12f}, {784, 0.14f, 0.12f}, {784, 0.28f, 0.12f}, {1047, 0.42f, 0.5f},
                             {932, 0.95f, 0.16f}, {1047, 1.13f, 0.16f}, {1175, 1.31f, 0.7f}, {1568, 1.31f, 0.7f}},
                            0.35f);
    return clip;
}

} // namespace screens_content
