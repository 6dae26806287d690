// Backends: the fall-back to null when no device opens, OpenAL Soft itself (on its silent
// "null" driver, so no sound card is needed) and clips made from bad buffers.
#include "AudioTestSupport.h"

#include <cstdlib>

namespace sky::test {
namespace {

// A device that never opens, as on a machine without sound.
class DeadDevice : public AudioBackend {
public:
    std::string_view name() const override { return "dead"; }
    // True until a channel has been asked for, so the system keeps this backend up to the first
    // sound. The failed acquireChannel() then turns it false, which marks the backend as one to
    // replace.
    bool usable() const override { return !tried_; }
    int acquireChannel() override {
        tried_ = true;
        return -1;
    }

private:
    bool tried_ = false;
};

class DeadDeviceTest : public AudioFixture {
protected:
    DeadDeviceTest() : AudioFixture(std::make_unique<DeadDevice>()) {}
};

TEST_F(DeadDeviceTest, FallsBackToNullOnFirstSoundAndKeepsPlaying) {
    EXPECT_EQ(audio.backendName(), "dead"); // nothing opened before the first sound
    Log::clearCaptured();
    auto* s = source(silentClip(1.0f));
    // Playing is what asks for a channel. The request fails, the system swaps in the null backend,
    // and this same sound carries on there: the 0.5 s frame below still moves its position.
    s->play();
    EXPECT_EQ(audio.backendName(), "null");
    EXPECT_TRUE(Log::contains("null backend"));
    frames(1, 0.5f);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
}

class OpenAlTest : public AudioFixture {
protected:
    // Static because it runs while the base class is still being built, before any member of this
    // fixture exists. The last argument of setenv, 0, leaves a driver already chosen in the
    // environment as it is.
    static std::unique_ptr<AudioBackend> silentOpenAl() {
        // OpenAL Soft reads this once, at its first call in the process.
        setenv("ALSOFT_DRIVERS", "null", 0);
        return makeOpenAlBackend();
    }
    OpenAlTest() : AudioFixture(silentOpenAl()) {}
};

TEST_F(OpenAlTest, SameStateAsNullThroughARealDevice) {
    auto* ears = GameObject::create("Camera")->addComponent<AudioListener>();
    (void)ears;
    auto* music = source(synth::toClip(synth::Signal(1.0f), "float"), true);
    auto* fx = source(synth::toClip(synth::Signal(0.3f), "int16", synth::ClipFormat::Int16));
    fx->spatialBlend = 1.0f;
    fx->transform().setPosition({3, 0, 4});
    music->play();
    // The device opens on the first play, so the backend's name tells nothing before this point.
    if (audio.backendName() != "openal") GTEST_SKIP() << "OpenAL Soft's null driver is not available here";

    fx->playOneShot(synth::toClip(synth::Signal(0.2f), "shot"));
    fx->play();
    // Position of the 1 s music clip: 0.2 s here, nothing during the global pause, then 0.1 s
    // after it, which makes 0.3. Pausing and resuming the source inside the global pause must not
    // let it run early or lose its place.
    frames(2, 0.1f);
    AudioListener::pause = true;
    frames(2, 0.1f);
    music->pause();
    music->unPause();
    AudioListener::pause = false;
    frames(1, 0.1f);
    EXPECT_NEAR(music->time(), 0.3f, 1e-4f);
    EXPECT_FALSE(fx->isPlaying()) << "0.3 s clip ran out, the one-shot too";
    EXPECT_NEAR(fx->effectiveVolume(), 0.0f, 1e-6f);
    // 0.9 + 0.2 = 1.1 s, which wraps to 0.1 in the looping 1 s clip.
    music->setTime(0.9f);
    frames(1, 0.2f);
    EXPECT_NEAR(music->time(), 0.1f, 1e-3f);
    music->stop();
}

TEST(AudioClipData, BadBuffersGiveUsableClips) {
    Log::clearCaptured();
    // Each row gives what is passed in, then what the clip must report. A frame is one sample per
    // channel, so 7 values in 2 channels make 3 whole frames. An unusable channel count becomes 1
    // and a rate of 0 becomes 44100. Only buffers that had to be changed may log.
    const struct {
        int channels, rate;
        size_t count;
        int wantChannels, wantRate;
        size_t wantFrames;
        bool logs;
    } rows[] = {
        {1, 44100, 44100, 1, 44100, 44100, false},
        {2, 22050, 44100, 2, 22050, 22050, false},
        {2, 44100, 7, 2, 44100, 3, true},  // ragged last frame dropped
        {5, 44100, 10, 1, 44100, 10, true}, // read as mono
        {1, 0, 10, 1, 44100, 10, true},
    };
    for (const auto& r : rows) {
        Log::clearCaptured();
        // 16384 is half of 32768, the 16-bit full scale, so each sample reads back as 0.5.
        auto c = AudioClip::fromInt16("c", r.channels, r.rate, std::vector<int16_t>(r.count, 16384));
        EXPECT_EQ(c->channels(), r.wantChannels);
        EXPECT_EQ(c->frequency(), r.wantRate);
        EXPECT_EQ(c->samples(), r.wantFrames);
        EXPECT_EQ(Log::contains("clip 'c'"), r.logs);
        EXPECT_NEAR(c->sample(0, r.wantChannels - 1), 0.5f, 1e-4f);
        // The index one past the last frame reads as silence.
        EXPECT_EQ(c->sample(r.wantFrames), 0.0f);
    }
    // 96000 values in 2 channels are 48000 frames, one second at 48000 Hz.
    auto f = AudioClip::fromFloat("f", 2, 48000, std::vector<float>(96000, -0.25f));
    EXPECT_FLOAT_EQ(f->length(), 1.0f);
    EXPECT_EQ(f->format(), AudioClip::Format::Float32);
    EXPECT_FLOAT_EQ(f->sample(10, 1), -0.25f);
    EXPECT_NE(f->serial(), AudioClip::fromFloat("g", 1, 1, {})->serial());
}

TEST(AudioClipData, DeferredClipIsMadeOnceWhenFirstRead) {
    int made = 0;
    // The maker counts its own calls. It must not run for questions answered by the announced
    // figures, only when sample data is wanted.
    auto c = AudioClip::deferred("cry", 1, 22050, 100, [&] {
        ++made;
        return AudioClip::fromFloat("cry", 1, 22050, std::vector<float>(100, 0.5f));
    });
    EXPECT_EQ(c->samples(), 100u);
    EXPECT_FLOAT_EQ(c->length(), 100.0f / 22050.0f);
    EXPECT_EQ(made, 0) << "length and rate are known without making it";
    // The first read runs the maker. The format and data reads after it use the same result, so
    // the count stays at 1.
    EXPECT_FLOAT_EQ(c->sample(3), 0.5f);
    EXPECT_EQ(c->format(), AudioClip::Format::Float32);
    EXPECT_EQ(c->floatData().size(), 100u);
    EXPECT_EQ(made, 1);

    // A maker that gets the length wrong: a log line, and the clip keeps its announced frames.
    Log::clearCaptured();
    // 50 frames are announced but only 20 are made. Frame 10 holds real data, while frame 40 lies
    // in the silent padding.
    auto wrong = AudioClip::deferred("short", 1, 22050, 50, [] {
        return AudioClip::fromInt16("short", 1, 22050, std::vector<int16_t>(20, 16384));
    });
    EXPECT_EQ(wrong->int16Data().size(), 50u);
    EXPECT_TRUE(Log::contains("clip 'short'"));
    EXPECT_NEAR(wrong->sample(10), 0.5f, 1e-4f);
    EXPECT_EQ(wrong->sample(40), 0.0f);
}

} // namespace
} // namespace sky::test
