// Play state on the null backend: positions, ends, loops, pauses, one-shots, unscaled time.
#include "AudioTestSupport.h"

namespace sky::test {
namespace {

using Playback = AudioFixture;

TEST_F(Playback, NonLoopingClipStopsAtItsEnd) {
    auto* s = source(silentClip(1.0f));
    s->play();
    EXPECT_TRUE(s->isPlaying());
    frames(3, 0.25f);
    EXPECT_NEAR(s->time(), 0.75f, 1e-4f);
    EXPECT_TRUE(s->isPlaying());
    // 0.75 + 0.3 passes the 1 s end. The source stops and its position goes back to 0 instead of
    // staying at the end.
    frames(1, 0.3f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(Playback, LoopingClipWraps) {
    auto* s = source(silentClip(1.0f), true);
    s->play();
    // 5 x 0.3 = 1.5 s, so the 1 s clip has wrapped once and stands at 0.5. With looping off, the
    // next two frames carry it to 1.1 and it ends.
    frames(5, 0.3f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    s->loop = false; // switched off mid-play: runs out at the next end
    frames(2, 0.3f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Playback, PositionSetAndRead) {
    auto* s = source(silentClip(2.0f));
    s->setTime(0.4f); // while stopped: playback starts there
    EXPECT_FLOAT_EQ(s->time(), 0.4f);
    s->play();
    frames(1, 0.1f);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    s->setTime(1.5f); // while playing: jumps
    frames(1, 0.1f);
    EXPECT_NEAR(s->time(), 1.6f, 1e-4f);

    // The source keeps playing through all rows of this 2 s clip. Negative and NaN positions
    // become 0, and 5 is held just below the end, because standing on the end itself would finish
    // the clip. The small margin in the check lets an exact 0 pass where both bounds are 0.
    const struct {
        float set;
        float lo, hi;
    } rows[] = {{-3.0f, 0.0f, 0.0f}, {5.0f, 1.999f, 2.0f}, {std::nanf(""), 0.0f, 0.0f}};
    for (const auto& r : rows) {
        s->setTime(r.set);
        EXPECT_GE(s->time(), r.lo) << r.set;
        EXPECT_LT(s->time(), r.hi + 1e-6f) << r.set;
        EXPECT_TRUE(s->isPlaying()) << "a set position never ends the clip";
    }
    s->stop();
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Playback, PlayRestartsAndPitchSpeedsUp) {
    auto* s = source(silentClip(4.0f));
    s->pitch = 2.0f;
    s->play();
    // At pitch 2, half a second of real time covers 1 s of the clip.
    frames(1, 0.5f);
    EXPECT_NEAR(s->time(), 1.0f, 1e-4f);
    // On a source that is already playing, play() starts again from 0. On a paused one it resumes,
    // as SourcePauseHoldsAndResumes checks.
    s->play();
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(Playback, SourcePauseHoldsAndResumes) {
    auto* s = source(silentClip(2.0f));
    s->play();
    frames(1, 0.5f);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    // These 1.5 s pass while the source is held and must not be made up after unPause().
    frames(3, 0.5f);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    s->unPause();
    frames(1, 0.25f);
    EXPECT_NEAR(s->time(), 0.75f, 1e-4f);
    s->pause();
    s->play(); // play on a paused source resumes
    EXPECT_NEAR(s->time(), 0.75f, 1e-4f);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(Playback, OneShotsPlayAndEnd) {
    auto* s = source(silentClip(3.0f));
    s->play();
    // One-shots run on their own clocks beside the main clip: the 0.5 s one is over after the
    // first 0.6 s frame, the 1 s one after the second, at 1.2 s.
    s->playOneShot(silentClip(0.5f, "click"), 0.5f);
    s->playOneShot(silentClip(1.0f, "crash"));
    EXPECT_EQ(audio.activeOneShots(), 2);
    frames(1, 0.6f);
    EXPECT_EQ(audio.activeOneShots(), 1);
    frames(1, 0.6f);
    EXPECT_EQ(audio.activeOneShots(), 0);
    EXPECT_NEAR(s->time(), 1.2f, 1e-4f) << "one-shots leave the main clip alone";

    auto* quiet = source(nullptr);
    quiet->playOneShot(silentClip(1.0f));
    EXPECT_TRUE(quiet->isPlaying()) << "a source with only a one-shot still plays";
    // stop() ends the source's one-shots as well as its main clip, which this source does not even
    // have.
    quiet->stop();
    EXPECT_FALSE(quiet->isPlaying());
    EXPECT_EQ(audio.activeOneShots(), 0);

    // A null clip is ignored and takes no place in the pool.
    quiet->playOneShot(nullptr);
    EXPECT_EQ(audio.activeOneShots(), 0);
}

TEST_F(Playback, OneShotsEndWithTheirObject) {
    auto* s = source(nullptr);
    s->playOneShot(silentClip(5.0f));
    ASSERT_EQ(audio.activeOneShots(), 1);
    // The source goes with its object, so s must not be used after this. The frame that follows
    // checks that the system can still run once the source is gone.
    GameObject::destroyImmediate(&s->gameObject());
    EXPECT_EQ(audio.activeOneShots(), 0);
    frames(1, 0.1f);
}

TEST_F(Playback, OneShotPoolIsBounded) {
    auto* s = source(nullptr);
    auto shot = silentClip(1.0f);
    Log::setEcho(false); // the overflow warning is expected here
    // Asks for five more than the limit, all sharing one clip. The count must stop at the limit
    // and the overflow must be logged. Turning the echo off does not stop the log from being
    // captured, which the last check relies on.
    for (int i = 0; i < AudioSystem::kMaxOneShots + 5; ++i) s->playOneShot(shot);
    // The echo setting is shared by the whole process, so it has to be put back for the tests that
    // follow.
    Log::setEcho(true);
    EXPECT_EQ(audio.activeOneShots(), AudioSystem::kMaxOneShots);
    EXPECT_TRUE(Log::contains("one-shots at once"));
}

TEST_F(Playback, GlobalPauseHoldsPositionsAndResumingCarriesOn) {
    auto* music = source(silentClip(10.0f), true);
    auto* fx = source(nullptr);
    music->play();
    frames(1, 0.5f);
    fx->playOneShot(silentClip(1.0f));
    AudioListener::pause = true;
    // 5 s pass during the pause, five times the one-shot's length, yet it must still be waiting
    // afterwards.
    frames(10, 0.5f);
    EXPECT_NEAR(music->time(), 0.5f, 1e-4f);
    EXPECT_TRUE(music->isPlaying()) << "held, not stopped";
    EXPECT_EQ(audio.activeOneShots(), 1) << "a one-shot waits out the pause";

    auto* late = source(silentClip(1.0f));
    late->play(); // started during the pause: waits too
    frames(2, 0.5f);
    EXPECT_EQ(late->time(), 0.0f);

    AudioListener::pause = false;
    // Music goes on from 0.5 to 0.75, while the source started during the pause begins from 0. The
    // four frames after this take the one-shot to 1.25 s of running time, past its 1 s end.
    frames(1, 0.25f);
    EXPECT_NEAR(music->time(), 0.75f, 1e-4f);
    EXPECT_NEAR(late->time(), 0.25f, 1e-4f);
    frames(4, 0.25f);
    EXPECT_EQ(audio.activeOneShots(), 0);
}

TEST_F(Playback, TimeScaleZeroDoesNotStopAudio) {
    auto* s = source(silentClip(2.0f));
    s->play();
    Time::setTimeScale(0.0f);
    // The scaled clock stands still while the source moves on by 4 x 0.1 s, so audio follows the
    // unscaled frame time.
    frames(4, 0.1f);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_NEAR(s->time(), 0.4f, 1e-4f);
    // The time scale is shared state and would otherwise still be 0 for later tests.
    Time::setTimeScale(1.0f);
}

TEST_F(Playback, PlayOnAwakeAndDisable) {
    AudioSource* s = nullptr;
    {
        // Holds back the component's start-up calls until the block closes, so the clip and the
        // loop flag are in place when playOnAwake is acted on.
        ConstructionScope scope;
        s = GameObject::create("Radio")->addComponent<AudioSource>();
        s->clip = silentClip(2.0f);
        s->loop = true;
    }
    EXPECT_TRUE(s->isPlaying());

    // Made outside a construction scope, the clip arrives after onEnable: it starts at the sync.
    auto* late = GameObject::create("Late")->addComponent<AudioSource>();
    late->clip = silentClip(2.0f);
    EXPECT_FALSE(late->isPlaying());
    frames(1, 0.1f);
    EXPECT_TRUE(late->isPlaying());

    // Switching the object off stops the source instead of pausing it. Switching it on again
    // counts as a new start, so it plays from 0.
    s->gameObject().setActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->gameObject().setActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(Playback, VolumeMuteListenerAndDistance) {
    auto* ears = GameObject::create("Camera")->addComponent<AudioListener>();
    ears->transform().setPosition({0, 0, 0});
    auto* s = source(silentClip(5.0f), true);
    s->transform().setPosition({0, 0, 10});
    s->volume = 0.8f;
    s->play();

    // Distance gain is 1 / 10 = 0.1 at 10 m, and the blend mixes it with the flat gain of 1. For
    // the half blend: 0.8 x (0.5 x 1 + 0.5 x 0.1) = 0.44. The listener's volume multiplies the
    // result.
    const struct {
        float blend;
        bool mute;
        float master;
        float expect;
        const char* why;
    } rows[] = {
        {0.0f, false, 1.0f, 0.8f, "flat ignores distance"},
        {1.0f, false, 1.0f, 0.08f, "3D: min distance 1 over 10 m"},
        {0.5f, false, 1.0f, 0.44f, "half blend"},
        {0.0f, true, 1.0f, 0.0f, "muted"},
        {0.0f, false, 0.5f, 0.4f, "listener volume"},
        {0.0f, false, 0.0f, 0.0f, "--mute"},
    };
    for (const auto& r : rows) {
        s->spatialBlend = r.blend;
        s->mute = r.mute;
        AudioListener::volume = r.master;
        // The frame lets the system take in the new settings before the volume is read.
        frames(1, 0.01f);
        EXPECT_NEAR(s->effectiveVolume(), r.expect, 1e-4f) << r.why;
        // A source that cannot be heard keeps playing, so muting does not cost it its position.
        EXPECT_TRUE(s->isPlaying()) << r.why;
    }
    EXPECT_EQ(AudioListener::main(), ears);
}

// Does not use the fixture, because that would add an AudioSystem to the engine. The scene is
// therefore reset by hand at both ends.
TEST(AudioSourceAlone, KeepsStateWithoutASystem) {
    SceneManager::reset(false);
    Engine engine;
    auto* s = GameObject::create("Speaker")->addComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = silentClip(1.0f);
    s->play();
    engine.runFrame(0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f); // nothing advances it
    // With no system to play it, a one-shot request must do no harm, and stop() must still clear
    // the play state.
    s->playOneShot(silentClip(1.0f));
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    SceneManager::reset(false);
}

} // namespace
} // namespace sky::test
