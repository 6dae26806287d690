// The synthesiser: lengths, ranges, pitch, envelopes, filters and loops.
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sky::synth {
namespace {

// Counts sign changes between neighbours. Zero is treated as positive, so a sample of exactly 0
// does not count twice. A plain tone gives two crossings per cycle, which lets the tests read its
// pitch from the count.
int zeroCrossings(const Signal& s) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

// Sums in double so that tens of thousands of small squares do not lose precision. The from index
// skips the start of the signal and must be less than its size, since the count is unsigned and is
// also the divisor. A full-scale sine gives about 0.707.
float rms(const Signal& s, size_t from = 0) {
    double acc = 0;
    for (size_t i = from; i < s.size(); ++i) acc += static_cast<double>(s[i]) * s[i];
    return static_cast<float>(std::sqrt(acc / static_cast<double>(s.size() - from)));
}

Tone steady(Wave w, float hz, float seconds) {
    Tone t;
    t.wave = w;
    t.frequency = hz;
    t.duration = seconds;
    t.gain = 1.0f;
    // No attack, no decay, full sustain and no release: the level stays at 1 and the signal lasts
    // exactly the given duration.
    t.envelope = Envelope{0, 0, 1, 0};
    return t;
}

TEST(Synth, RenderedClipHasTheExpectedLength) {
    Tone t = steady(Wave::Saw, 220, 0.5f);
    // The release is added after the held duration, so it lengthens the signal.
    t.envelope.release = 0.1f;
    Signal s = render(t);
    EXPECT_EQ(s.size(), 26460u); // (0.5 + 0.1) s at 44100 Hz
    auto clip = toClip(s, "saw", ClipFormat::Int16);
    EXPECT_EQ(clip->samples(), 26460u);
    EXPECT_NEAR(clip->length(), 0.6f, 1e-5f);
    EXPECT_EQ(clip->frequency(), kSampleRate);
    EXPECT_EQ(clip->channels(), 1);

    Signal late(0.1f);
    // The buffer grows to fit a tone that runs past its end: a 0.2 s tone placed at 0.3 s
    // stretches 0.1 s to 0.5 s.
    addTone(late, steady(Wave::Sine, 100, 0.2f), 0.3f);
    EXPECT_EQ(late.size(), sampleCount(0.5f));
}

TEST(Synth, EveryWaveAt440HzCrossesZero880TimesASecond) {
    for (Wave w : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle}) {
        Signal s = render(steady(w, 440, 1.0f));
        ASSERT_EQ(s.size(), 44100u);
        int z = zeroCrossings(s);
        // 440 cycles cross zero 880 times, but a crossing right at the first sample has no earlier
        // neighbour to be counted against, hence 879 is accepted.
        EXPECT_GE(z, 879) << static_cast<int>(w);
        EXPECT_LE(z, 880) << static_cast<int>(w);
    }
}

TEST(Synth, LoudMixStaysWithinFullScale) {
    Signal s(1.0f);
    addTone(s, steady(Wave::Square, 110, 1.0f));
    addTone(s, steady(Wave::Saw, 330, 0.8f), 0.1f);
    Tone n = steady(Wave::Noise, 0, 1.0f);
    n.seed = 7;
    addTone(s, n);
    float peak = 0;
    for (float x : s.samples()) peak = std::max(peak, std::fabs(x));
    ASSERT_GT(peak, 1.5f); // really too loud before the clip
    for (ClipFormat f : {ClipFormat::Float32, ClipFormat::Int16}) {
        auto clip = toClip(s, "loud", f);
        for (size_t i = 0; i < clip->samples(); ++i) {
            ASSERT_LE(clip->sample(i), 1.0f);
            ASSERT_GE(clip->sample(i), -1.0f);
        }
    }
    // softClip works in place, so it gets a copy. normalize below needs the loud mix itself, which
    // it scales until the peak is 0.5.
    Signal soft = s;
    softClip(soft, 2.0f);
    for (float x : soft.samples()) ASSERT_LE(std::fabs(x), 1.0f);
    normalize(s, 0.5f);
    float after = 0;
    for (float x : s.samples()) after = std::max(after, std::fabs(x));
    EXPECT_NEAR(after, 0.5f, 1e-5f);
}

TEST(Synth, EnvelopeShape) {
    Envelope e{0.1f, 0.2f, 0.5f, 0.4f};
    // Attack 0.1 s, decay 0.2 s down to 0.5, release 0.4 s. At 0.2 s the decay is half done: 0.75.
    // Held for 1 s, the note at 1.2 s is half way through its release, so 0.5 has dropped to 0.25.
    // In the last row, 0.2 s have passed since letting go, again half the release.
    const struct {
        float t, held, level;
    } rows[] = {
        {0.0f, 1.0f, 0.0f},  {0.05f, 1.0f, 0.5f}, {0.1f, 1.0f, 1.0f}, {0.2f, 1.0f, 0.75f},
        {0.5f, 1.0f, 0.5f},  {1.2f, 1.0f, 0.25f}, {1.4f, 1.0f, 0.0f}, {2.0f, 1.0f, 0.0f},
        {0.25f, 0.05f, 0.25f}, // let go during the attack: releases from 0.5
    };
    for (const auto& r : rows) EXPECT_NEAR(e.level(r.t, r.held), r.level, 1e-5f) << r.t << " held " << r.held;
}

TEST(Synth, SweepEndsAtItsTargetPitch) {
    Tone t = steady(Wave::Sine, 200, 1.0f);
    t.frequencyEnd = 800;
    Signal s = render(t);
    // Both start empty and are filled with 4410 samples, 0.1 s from each end. Over such a window a
    // pitch f gives about 2 x 0.1 x f crossings, and since the sweep is moving, each window
    // averages a little inside its end pitch.
    Signal first(0.0f), last(0.0f);
    first.samples().assign(s.samples().begin(), s.samples().begin() + 4410);
    last.samples().assign(s.samples().end() - 4410, s.samples().end());
    EXPECT_NEAR(zeroCrossings(first), 2 * 0.1 * 214, 8); // around 200 Hz at the start
    EXPECT_NEAR(zeroCrossings(last), 2 * 0.1 * 750, 12); // near 800 Hz at the end
}

TEST(Synth, FiltersKeepTheirBandAndCutTheOther) {
    const struct {
        bool high;
        bool onePole;
    } rows[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& r : rows) {
        Signal low = render(steady(Wave::Sine, 100, 0.5f));
        Signal high = render(steady(Wave::Sine, 8000, 0.5f));
        for (Signal* s : {&low, &high}) {
            if (r.onePole) r.high ? onePoleHighPass(*s, 1000) : onePoleLowPass(*s, 1000);
            else r.high ? highPass(*s, 1000) : lowPass(*s, 1000);
        }
        // The cutoff is 1000 Hz, with one tone well below it and one well above. Levels are
        // measured from sample 2000 on, after the filter has settled. One-pole filters have a
        // gentler slope, so more of the cut tone may remain: 0.15 against 0.03.
        const Signal& kept = r.high ? high : low;
        const Signal& cut = r.high ? low : high;
        EXPECT_GT(rms(kept, 2000), 0.6f) << r.high << r.onePole;
        EXPECT_LT(rms(cut, 2000), r.onePole ? 0.15f : 0.03f) << r.high << r.onePole;
    }
    Signal sweep = render(steady(Wave::Sine, 4000, 1.0f));
    // The tone stays at 4000 Hz while the cutoff falls past it, so it is heard at the start and
    // nearly gone at the end.
    lowPassSweep(sweep, 16000, 200);
    Signal head(0.0f), tail(0.0f);
    head.samples().assign(sweep.samples().begin() + 100, sweep.samples().begin() + 4410);
    tail.samples().assign(sweep.samples().end() - 4410, sweep.samples().end());
    EXPECT_GT(rms(head), 0.6f);
    EXPECT_LT(rms(tail), 0.02f);
}

TEST(Synth, LoopEndMeetsItsStart) {
    Signal s = render(steady(Wave::Saw, 97.3f, 1.0f)); // not a whole number of cycles
    lowPass(s, 2000);
    Signal raw = s;
    // The loop gives up 0.05 s of its length to blend the end into the start.
    makeLoop(s, 0.05f);
    EXPECT_EQ(s.size(), raw.size() - sampleCount(0.05f));
    // The seam is the step between two neighbouring samples of the original, not a jump.
    float seam = std::fabs(s[0] - s[s.size() - 1]);
    float biggestStep = 0;
    for (size_t i = 1; i < raw.size(); ++i) biggestStep = std::max(biggestStep, std::fabs(raw[i] - raw[i - 1]));
    EXPECT_LE(seam, biggestStep + 1e-6f);
    // Shows that the seam was really there before: the untreated ends differ by more than ten
    // times the step left in the loop.
    EXPECT_GT(std::fabs(raw[0] - raw[raw.size() - 1]), 10 * seam);

    // Picks the nearest pitch with a whole number of cycles in the loop. 440 Hz over 0.3 s is
    // already 132 cycles and stays. 0.2 Hz over 1 s would round to none, so it is raised to one
    // cycle.
    EXPECT_FLOAT_EQ(loopFrequency(440, 0.3f), 440.0f);
    EXPECT_FLOAT_EQ(loopFrequency(441.3f, 1.0f), 441.0f);
    EXPECT_FLOAT_EQ(loopFrequency(0.2f, 1.0f), 1.0f);
    // 97.3 Hz over 0.5 s is 48.65 cycles, which becomes 49, or 98 Hz. The last sample is then one
    // ordinary step before the first, about 0.014 away.
    Signal whole = render(steady(Wave::Sine, loopFrequency(97.3f, 0.5f), 0.5f));
    EXPECT_LT(std::fabs(whole[whole.size() - 1] - whole[0]), 0.02f);
}

TEST(Synth, NoiseIsTheSameEveryRun) {
    Tone n = steady(Wave::Noise, 0, 0.1f);
    n.seed = 42;
    // Each render starts again from the tone's seed, so two renders of the same tone match sample
    // for sample.
    Signal a = render(n), b = render(n);
    EXPECT_EQ(a.samples(), b.samples());
    n.seed = 43;
    EXPECT_NE(render(n).samples(), a.samples());
    Signal e(0.1f);
    // Lengths add up: mixing 0.1 s of noise in at 0.05 s stretches the buffer to 0.15 s, and two
    // echoes 0.05 s apart add another 0.1 s.
    mix(e, a, 0.5f, 0.05f);
    echo(e, 0.05f, 0.5f, 2);
    EXPECT_EQ(e.size(), sampleCount(0.15f) + 2 * sampleCount(0.05f));
    fade(e, 0.01f, 0.01f);
    EXPECT_EQ(e[0], 0.0f);
    EXPECT_EQ(e[e.size() - 1], 0.0f);
}

} // namespace
} // namespace sky::synth
