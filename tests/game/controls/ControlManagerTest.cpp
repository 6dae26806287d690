// The control manager: choice of input method, steering pads shown by PadMode, the back key
// by game step and the application pause.
#include "ControlObjectsSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/controls/InputClavier.h"
#include "game/controls/InputTactil.h"
#include "game/screens/PauseGui.h"

namespace controls::test {
namespace {

// Checks which input method the control manager creates, which pads are then shown and where, and
// how it answers the back key and an application pause. Most tests set the static Config and
// engine flags first and then call build, because the manager reads them while it is created and
// in its first frame. Commands are mostly read from the recorder's log; one test swaps in the
// default targets to drive a real pause screen. Since build empties the log, what a test reads
// there was sent after the first frame.
class ControlManagerTest : public ControlObjectsTest {
protected:
    void SetUp() override {
        ControlObjectsTest::SetUp();
        sky::AudioListener::pause = false;
        // The recorder writes the name of the object passed with a command, so these two names
        // turn up in the expected lines, as in "askForPause PauseBox" and "fpsNo Fps".
        sky::GameObject::create("PauseBox");
        sky::GameObject::create("Fps");
    }
    void TearDown() override {
        // Sound pause and time scale are static engine state that would carry over into the next
        // test.
        sky::AudioListener::pause = false;
        sky::Time::setTimeScale(1);
        ControlObjectsTest::TearDown();
    }
    void pressBack() {
        in.setKey(sky::Key::Escape, true);
        frame();
        // The release is set but no frame runs here; a caller that needs it sampled before the
        // next press must run one itself.
        in.setKey(sky::Key::Escape, false);
    }
};

TEST_F(ControlManagerTest, CreationUnpausesSoundAndHidesTheMenuCanvas) {
    auto* menu = sky::GameObject::create("CanvasMenu");
    // Both flags are set before build so that their being cleared can only come from creating the
    // controls or from their first frame.
    Config::PauseBecauseInterstitial = true;
    sky::AudioListener::pause = true;
    build(false);
    EXPECT_FALSE(Config::PauseBecauseInterstitial);
    EXPECT_FALSE(sky::AudioListener::pause);
    EXPECT_FALSE(menu->activeSelf());
}

TEST_F(ControlManagerTest, MutedGameStaysSilent) {
    Config::muteAll = true;
    sky::AudioListener::pause = true;
    build(false);
    EXPECT_TRUE(sky::AudioListener::pause);
}

TEST_F(ControlManagerTest, InputMethodByPlatformOrTouchSwitch) {
    build(false);
    EXPECT_TRUE(manager->inClavier);
    EXPECT_FALSE(manager->inTactil);
    EXPECT_FALSE(sky::Input::mouseAsTouch());
    // The input method must share the layout's own pad object, as a separate one would not follow
    // the layout.
    EXPECT_EQ(manager->inClavier->padCenterPad.get(), layout->padCenterPad.get());
}

TEST_F(ControlManagerTest, TouchSwitchUsesTheMouseAsAFinger) {
    build(true);
    EXPECT_TRUE(manager->inTactil);
    EXPECT_FALSE(manager->inClavier);
    EXPECT_TRUE(sky::Input::mouseAsTouch());
    EXPECT_EQ(manager->inTactil->padLeftPad.get(), layout->padLeftPad.get());
}

TEST_F(ControlManagerTest, MouseActingAsAFingerPlaysByTouch) {
    sky::Input::setMouseAsTouch(true); // what the desktop's --touch sets
    // The touch switch is off here, so the mouse setting alone has to select the touch method.
    build(false);
    EXPECT_TRUE(manager->inTactil);
    EXPECT_FALSE(manager->inClavier);
}

TEST_F(ControlManagerTest, PadPicturesOnlyForTheTouchMethod) {
    // The keys round has to come first: a touch build leaves the mouse acting as a finger, which
    // selects touch by itself, and the loop makes no call to switch that off.
    for (bool touch : {false, true}) {
        sky::SceneManager::reset(false);
        Config::PadMode = 2;
        build(touch);
        const char* what = touch ? "touch" : "keys";
        EXPECT_EQ(layout->guiLeftPad->visible, touch) << what;
        EXPECT_EQ(layout->guiCharPad->visible, touch) << what;
        EXPECT_EQ(layout->padCharPad->guiMobilePad->visible, touch) << what;
        EXPECT_EQ(layout->padSteerPad->showWheel, touch) << what;
        EXPECT_TRUE(layout->ALL_Control->activeSelf()) << what << ": the look pad's area stays for mouse drags";
    }
}

TEST_F(ControlManagerTest, PadsLaidOutAgainWithTheOptionsReadAfterCreation) {
    // StartUp, built after the controls, reads the left-hand option and the screen profile.
    ControlManager::forceTouch = true;
    // Built by hand because build would run the first frame, and the layout has to be checked
    // before the options change.
    root = buildControlObjects();
    layout = root->getComponent<ManageGUI>();
    manager = root->getComponent<ControlManager>();
    manager->targets = &t;
    // The Ref lets the hook return an empty PadSet once the layout is gone, instead of following a
    // dangling pointer.
    t.pads = [l = sky::Ref<ManageGUI>(layout)] { return l ? l->pads() : PadSet{}; };
    EXPECT_FLOAT_EQ(layout->guiLeftPad->pixelInset.x, 40);
    Config::leftHand = true;
    Config::Mini = true; // pads of 204 with margins of 20
    frame();
    EXPECT_FLOAT_EQ(layout->size_Pad, 204);
    // On the 800 wide test screen this is 571, which leaves 25 to the right of the 204 wide pad.
    EXPECT_FLOAT_EQ(layout->guiLeftPad->pixelInset.x, 800 - 204 - 25) << "the throttle pad on the right";
    EXPECT_FLOAT_EQ(layout->padLeftPad->touchZone.x, 800 - 204 - 25) << "and its touch area with it";
    EXPECT_FLOAT_EQ(layout->guiSteerPad->pixelInset.x, 20) << "the wheel on the left";
}

TEST_F(ControlManagerTest, SteeringPadsShownByPadMode) {
    struct Case { int padMode; bool buttons, wheel; };
    // PadMode 0 shows neither steering pad, 1 the buttons and 2 the wheel; the throttle pad stays
    // in all three.
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}}) {
        sky::SceneManager::reset(false);
        Config::PadMode = c.padMode;
        build(true);
        EXPECT_EQ(layout->padRightPad->gameObject().activeSelf(), c.buttons) << "PadMode " << c.padMode;
        EXPECT_EQ(layout->padSteerPad->gameObject().activeSelf(), c.wheel) << "PadMode " << c.padMode;
        EXPECT_TRUE(layout->padLeftPad->gameObject().activeSelf()) << "PadMode " << c.padMode;
    }
}

TEST_F(ControlManagerTest, BackKeyByStep) {
    build(false);
    struct Case { int step; Log expected; };
    const Case cases[] = {
        {Config::stepFin, {}},
        {Config::stepFinFailed, {}},
        {Config::stepWinMission, {}},
        {Config::stepLoadingMission, {"goMenu"}},
        {Config::stepPauseLowFps, {"fpsNo Fps"}},
        {Config::stepInGame, {"askForPause PauseBox"}},
        {Config::stepInGameButNotReady, {"askForPause PauseBox"}},
        {Config::stepIntroCam, {"askForPause PauseBox"}},
        {Config::stepPause, {"askForPause PauseBox"}}, // the pause screen's switch resumes
    };
    for (const auto& c : cases) {
        Config::Step = c.step;
        log.clear();
        pressBack();
        // A frame may also log driving commands, so only the three kinds the back key can send are
        // counted. The total rules out an extra one of another kind, and the loop below checks
        // that the expected line came exactly once.
        EXPECT_EQ(only(log, "askForPause") .size() + only(log, "goMenu").size() + only(log, "fpsNo").size(),
                  c.expected.size())
            << "step " << c.step;
        for (const auto& e : c.expected) EXPECT_EQ(only(log, e), Log{e}) << "step " << c.step;
    }
}

TEST_F(ControlManagerTest, BackKeyOpensAndClosesTheRealPauseScreen) {
    // The recording hooks only write lines and would never change the step, so the defaults
    // replace them. This comes before build, which then sets the pads hook on the new targets.
    t = ControlTargets{};
    t.useDefaults();
    sky::GameObject::find("PauseBox")->addComponent<PauseGui>();
    build(false);
    Config::Step = Config::stepInGame;
    pressBack();
    EXPECT_EQ(Config::Step, Config::stepPause);
    EXPECT_EQ(sky::Time::timeScale(), 0);
    // Lets the input system sample the key's release, so the second pressBack counts as a new
    // press. It also shows that input still works at time scale 0.
    frame();
    pressBack();
    EXPECT_EQ(Config::Step, Config::stepInGame) << "the pause screen's own switch resumes";
    EXPECT_EQ(sky::Time::timeScale(), 1);
}

TEST_F(ControlManagerTest, ApplicationPause) {
    build(false);
    struct Case {
        const char* what;
        int step;
        bool interstitial, isPause;
        Log expected;
        bool audioPaused;
    };
    // Sound ends up paused exactly when the step is stepPause, whether the application is leaving
    // or returning. A pause is requested only when leaving during play with no advert flag set.
    const Case cases[] = {
        {"sent to the background in play", Config::stepInGame, false, true, {"askForPause PauseBox"}, false},
        {"already paused", Config::stepPause, false, true, {}, true},
        {"low frame-rate dialog up", Config::stepPauseLowFps, false, true, {}, false},
        {"for an interstitial advert", Config::stepInGame, true, true, {}, false},
        {"back while paused", Config::stepPause, false, false, {}, true},
        {"back in play", Config::stepInGame, false, false, {}, false},
    };
    for (const auto& c : cases) {
        Config::Step = c.step;
        Config::PauseBecauseInterstitial = c.interstitial;
        // Cleared for each case, so a true value afterwards comes from this call and not from the
        // case before.
        sky::AudioListener::pause = false;
        log.clear();
        engine->applicationPause(c.isPause);
        // The whole log can be compared because no frame runs between clearing it and this check,
        // so no driving commands mix in.
        EXPECT_EQ(log, c.expected) << c.what;
        EXPECT_EQ(sky::AudioListener::pause, c.audioPaused) << c.what;
        EXPECT_FALSE(Config::PauseBecauseInterstitial) << c.what;
    }
}

TEST_F(ControlManagerTest, NoPauseScreenNoPause) {
    // Removed before build, so the manager never has a pause screen to find, even if it looks one
    // up on creation.
    sky::GameObject::destroyImmediate(sky::GameObject::find("PauseBox"));
    build(false);
    Config::Step = Config::stepInGame;
    engine->applicationPause(true);
    pressBack();
    EXPECT_TRUE(only(log, "askForPause").empty());
}

} // namespace
} // namespace controls::test
