// The touch, keyboard and tilt methods: the commands one frame of raw input turns into.
#include "ControlObjectsSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/controls/InputGyro.h"

namespace controls::test {
namespace {

using P = sky::TouchPhase;

// Feeds raw fingers, accelerometer, keys and mouse through the control objects and checks the
// exact commands that come out, in order. A test sets PadMode, builds the scene (true for touch,
// false for the keyboard), sets input on in, runs frame() and reads the log with take(), which
// also empties it. Input stays as set over later frames, so a finger is down until its Ended
// phase. Config::Step has to be in game, since PlayerMove drops driving commands during a pause.
class TouchMethodTest : public ControlObjectsTest {
protected:
    void SetUp() override {
        ControlObjectsTest::SetUp();
        Config::Step = Config::stepInGame;
    }
};

// The button pad gains 0.044 per frame here and PlayerMove sends 0.7 of that in PadMode 1, so the
// first frame steers 0.044 * 0.7 = 0.0308 and the second 0.088 * 0.7 = 0.0616.
TEST_F(TouchMethodTest, ThrottleAndButtonsWithTwoFingersThenLiftingEachInTurn) {
    Config::PadMode = 1;
    build(true);
    ASSERT_TRUE(manager->inTactil);
    in.touch(1, 150, 150, P::Began); // throttle, forward
    in.touch(2, 700, 80, P::Began);  // steering buttons, right half
    frame();
    EXPECT_EQ(take(), (Log{"motor 1", "steer 0.0308"}));
    frame();
    EXPECT_EQ(take(), (Log{"motor 1", "steer 0.0616"}));

    in.touch(2, 700, 80, P::Ended);
    frame();
    EXPECT_EQ(take(), (Log{"motor 1", "steer 0"})) << "lifting the steering finger leaves the throttle";
    in.touch(1, 150, 150, P::Ended);
    frame();
    EXPECT_EQ(take(), (Log{"motor 0", "steer 0"}));
    frame();
    EXPECT_EQ(take(), (Log{"steer 0"})) << "the buttons steer every frame; the idle throttle sends nothing";
}

TEST_F(TouchMethodTest, NitroAreaThenReleaseDropsNitroBeforeTheThrottle) {
    Config::PadMode = 2; // the wheel, untouched, sends nothing
    build(true);
    in.touch(1, 60, 180, P::Began);
    frame();
    // The nitro area gives no forward value, so the throttle, sent first, is still motor 0; the
    // nitro press that follows switches the motor on.
    EXPECT_EQ(take(), (Log{"motor 0", "nos 1", "motor 1"}));
    frame();
    EXPECT_EQ(take(), (Log{"motor 1"})) << "nitro held: full throttle, no second press";
    in.touch(1, 60, 180, P::Ended);
    frame();
    // Here nitro has to go first: while it counts as held, a zero throttle still means motor 1,
    // and the car would drive on for this frame.
    EXPECT_EQ(take(), (Log{"nos 0", "motor 0"}));
    EXPECT_FALSE(pm().isUsingNos);
}

TEST_F(TouchMethodTest, WheelSteersWhileHeldAndIsResetOnRelease) {
    Config::PadMode = 2;
    build(true);
    auto* wheel = layout->padSteerPad.get();
    const sky::Vector2 c = wheel->guiCenter;
    // The finger takes the wheel at its top, 80 above the centre. Taking hold only sets the angle
    // that later moves are measured from, so the steering is still 0.
    in.touch(3, c.x, c.y + 80, P::Began);
    frame();
    EXPECT_EQ(only(take(), "steer"), (Log{"steer 0"}));
    in.touch(3, c.x + 80, c.y, P::Moved);
    frame();
    EXPECT_EQ(only(take(), "steer"), (Log{"steer " + num(pm().steerFor(0.45f))})) << "90 of 200 degrees";
    in.touch(3, c.x + 80, c.y, P::Ended);
    frame();
    EXPECT_EQ(only(take(), "steer"), (Log{"steer 0"}));
    // The pad has to forget both status and finger once the release has been sent, or the next
    // frame would steer again instead of staying silent.
    EXPECT_EQ(wheel->status, Config::touchNone);
    EXPECT_EQ(wheel->lastFingerId, -1);
    frame();
    EXPECT_TRUE(take().empty());
}

TEST_F(TouchMethodTest, TiltSteersEveryFrameWithoutFingers) {
    Config::PadMode = 0;
    build(true);
    // A sideways reading of 0.25 counts as 0.25 * 90 = 22.5 degrees. Full steering is reached at
    // 35, so the value given to steerFor is 22.5 / 35, about 0.64.
    in.setAccel(0.25f, 0, -1);
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_EQ(take(), (Log{"steer " + num(pm().steerFor(22.5f / 35))}));
    }
}

TEST_F(TouchMethodTest, StickDrivesTheCharacter) {
    Config::PlayerControl = Config::PlayerControlEnum::Character;
    build(true);
    const sky::Vector2 c = layout->padCharPad->guiCenter;
    // The stick's radius is 99: 49.5 / 99 = 0.5 to the right and -99 / 99 = -1 downwards. The
    // vertical value is sent before the horizontal one.
    in.touch(1, c.x + 49.5f, c.y - 99, P::Began);
    frame();
    EXPECT_EQ(take(), (Log{"padY -1", "padX 0.5"}));
    in.touch(1, c.x + 49.5f, c.y - 99, P::Ended);
    frame();
    EXPECT_EQ(take(), (Log{"padY 0", "padX 0"}));
    frame();
    EXPECT_TRUE(take().empty()) << "an idle stick sends nothing";
}

TEST_F(TouchMethodTest, LookDragRotatesTheViewAndLetsItSpringBack) {
    Config::PadMode = 2;
    build(true);
    in.touch(5, 400, 300, P::Began);
    frame();
    EXPECT_EQ(take(), (Log{"resetView 0"}));
    in.touch(5, 410, 290, P::Moved);
    frame();
    // The first number is the vertical drag negated, the second the horizontal drag, both times
    // 0.2: from (400, 300) to (410, 290) that is 10 * 0.2 = 2 for each.
    EXPECT_EQ(take(), (Log{"rotate 2 2 0"}));
    in.touch(5, 410, 290, P::Ended);
    frame();
    EXPECT_EQ(take(), (Log{"resetView 1"}));
}

TEST_F(TouchMethodTest, LookDragAnchoredOnTheBottomRowSkipsOneFrame) {
    Config::PadMode = 2;
    build(true);
    // The look pad normally starts well above the bottom edge, so it is stretched over the whole
    // screen to let a press at height 0 land on it. StartMe runs again to make the pad work from
    // the new rectangle.
    layout->padCenterPad->myGui->pixelInset = {0, 0, 800, 480};
    layout->padCenterPad->StartMe();
    in.touch(5, 400, 0, P::Began);
    frame();
    in.touch(5, 420, 10, P::Moved);
    frame();
    in.touch(5, 430, 20, P::Moved);
    frame();
    // The move to (420, 10) turns nothing and becomes the new anchor. The last move is measured
    // from there: 10 right and 10 up give -2 and 2. Measured from (400, 0) it would have been -4
    // and 6.
    EXPECT_EQ(take(), (Log{"resetView 0", "rotate -2 2 0"}));
}

TEST_F(TouchMethodTest, PressOnTheUiDoesNotTurnTheView) {
    Config::PadMode = 2;
    build(true);
    auto* canvas = sky::GameObject::create("Canvas");
    canvas->addComponent<sky::Canvas>();
    auto* bt = sky::GameObject::create("Pause", &canvas->transform());
    // The button covers 380 to 420 across and 280 to 320 up, so the press at (400, 300) hits it as
    // well as the look pad beneath.
    bt->addComponent<sky::UIRect>()->place({0, 0}, {380, 280}, {40, 40});
    bt->addComponent<sky::Image>();
    bt->addComponent<sky::Button>();
    frame();
    in.touch(5, 400, 300, P::Began);
    frame();
    in.touch(5, 420, 320, P::Moved);
    frame();
    EXPECT_EQ(sky::UISystem::currentSelectedGameObject(), bt);
    EXPECT_TRUE(take().empty());
    in.touch(5, 420, 320, P::Ended);
    frame();
    // Drops whatever the release sent, so the second half starts from an empty log.
    take();

    // A finger on the look pad that begins while another finger selects a button: no drag
    // for the whole of that press.
    in.touch(6, 350, 200, P::Began);
    in.touch(7, 400, 300, P::Began);
    frame();
    ASSERT_EQ(sky::UISystem::currentSelectedGameObject(), bt);
    // Finger 7 also lies within the look pad's rectangle, where a later finger would normally take
    // the pad over. Because it pressed a button, the pad stays with finger 6.
    EXPECT_EQ(layout->padCenterPad->lastFingerId, 6);
    for (float x : {355.0f, 360.0f, 365.0f}) {
        in.touch(6, x, 210, P::Moved);
        frame();
    }
    in.touch(6, 365, 210, P::Ended);
    frame();
    // The log was not read during the moves, so this covers the whole press: no resetView 0 and no
    // rotate, just the release.
    EXPECT_EQ(take(), (Log{"resetView 1"}));
}

TEST_F(TouchMethodTest, NothingReachesThePadsWhileTheControlsAreHidden) {
    Config::PadMode = 1;
    build(true);
    // PadMode 1 would otherwise send a steer command every frame, so the empty log shows that the
    // input method itself is silent, not just the throttle.
    layout->ALL_Control->setActive(false);
    in.touch(1, 150, 150, P::Began);
    frame();
    EXPECT_TRUE(take().empty());
}

TEST_F(TouchMethodTest, WhatWasHeldWhenTheControlsWentAwayIsLetGoWhenTheyReturn) {
    // The pause hides the controls; the fingers lift, or stay down, while nobody listens.
    struct Case {
        const char* what;
        sky::Vector2 throttle; // finger 1 on the throttle pad
        bool lifted;           // all fingers lifted during the pause, else still down
        Log letGo;
    };
    const Case cases[] = {
        {"forward, lifted", {150, 150}, true, {"motor 0", "steer 0", "resetView 1"}},
        {"nitro, still down", {60, 180}, false, {"nos 0", "motor 0", "steer 0", "resetView 1"}},
    };
    for (const auto& c : cases) {
        // Each case needs a new scene, or pads and fingers left by the previous case would leak
        // into this one.
        sky::SceneManager::reset(false);
        Config::PadMode = 2;
        Config::Step = Config::stepInGame;
        build(true);
        const sky::Vector2 w = layout->padSteerPad->guiCenter;
        in.touch(1, c.throttle.x, c.throttle.y, P::Began);
        in.touch(2, w.x, w.y + 80, P::Began); // the wheel, from the top over to the right
        in.touch(3, 400, 300, P::Began);      // a view drag
        frame();
        in.touch(2, w.x + 80, w.y, P::Moved);
        in.touch(3, 410, 290, P::Moved);
        frame();
        ASSERT_EQ(only(take(), "steer").back(), "steer " + num(pm().steerFor(0.45f))) << c.what;

        Config::Step = Config::stepPause;
        layout->ALL_Control->setActive(false);
        frame();
        if (c.lifted)
            for (int id : {1, 2, 3}) in.touch(id, 0, 0, P::Ended);
        frame();
        frame();
        // The log was emptied just before the pause, so this covers all three hidden frames. Even
        // the lifted fingers send nothing yet; their release is kept for the return.
        EXPECT_TRUE(take().empty()) << c.what;

        Config::Step = Config::stepInGame;
        layout->ALL_Control->setActive(true);
        frame();
        // One frame has to let go of everything, in the same order as a normal release: nitro
        // before the throttle, then the steering and the view.
        EXPECT_EQ(take(), c.letGo) << c.what;
        EXPECT_FALSE(pm().isUsingNos) << c.what;
        // In the second case the fingers are still down. They must not be picked up again without
        // a new press.
        for (int i = 0; i < 3; ++i) frame();
        EXPECT_TRUE(take().empty()) << c.what << ": no stale finger drives, steers or turns the view";
        EXPECT_EQ(layout->padSteerPad->status, Config::touchNone) << c.what;
    }
}

TEST_F(TouchMethodTest, WheelLetGoOnFootDoesNotSteerTheCarOnReturn) {
    Config::PadMode = 2;
    build(true);
    const sky::Vector2 w = layout->padSteerPad->guiCenter;
    in.touch(2, w.x, w.y + 80, P::Began);
    frame();
    in.touch(2, w.x + 80, w.y, P::Moved);
    frame();
    ASSERT_EQ(only(take(), "steer").back(), "steer " + num(pm().steerFor(0.45f)));
    Config::PlayerControl = Config::PlayerControlEnum::Character; // got out, the finger still on the wheel
    layout->ChangeControl();
    frame();
    in.touch(2, w.x + 80, w.y, P::Ended); // lifted on foot: the wheel is not listening
    frame();
    Config::PlayerControl = Config::PlayerControlEnum::Car;
    layout->ChangeControl();
    // Clears the commands sent on foot and by the change of control, leaving those of the two
    // frames back in the car.
    take();
    frame();
    frame();
    // The prefix with the dot matches a fraction such as steer 0.36 but not a plain steer 0, which
    // is allowed here.
    EXPECT_TRUE(only(take(), "steer 0.").empty()) << "the car does not steer by a finger that is gone";
}

// Runs the same scene without touch. PadMode 1 stays set because PlayerMove still picks its
// steering rule by it: keyboard steering is 0.7 of the axis.
class KeyboardMethodTest : public ControlObjectsTest {
protected:
    void SetUp() override {
        ControlObjectsTest::SetUp();
        Config::Step = Config::stepInGame;
        Config::PadMode = 1;
        build(false);
    }
};

TEST_F(KeyboardMethodTest, PartialAxisIsFullThrottle) {
    ASSERT_TRUE(manager->inClavier);
    in.setAxis("Vertical", 0.3f);
    in.setAxis("Horizontal", -1);
    frame();
    EXPECT_EQ(take(), (Log{"motor 1", "steer -0.7"}));
    // On foot the axes go out unchanged, 0.3 and -1, whereas the car turned the same input into
    // full throttle and -0.7.
    Config::PlayerControl = Config::PlayerControlEnum::Character;
    frame();
    EXPECT_EQ(take(), (Log{"padY 0.3", "padX -1"}));
}

TEST_F(KeyboardMethodTest, NitroFromSpaceNShiftOrGamepadAsOneHeldButton) {
    in.setButton("Brake", true); // Space
    frame();
    EXPECT_EQ(only(take(), "nos"), (Log{"nos 1"}));
    in.setButton("Nitro", true); // the gamepad's too
    // Both changes fall in the same frame, so one source takes over from the other with no gap.
    // Sources handled separately would send a release or a second press here.
    in.setButton("Brake", false);
    frame();
    EXPECT_TRUE(only(take(), "nos").empty()) << "still held";
    in.setButton("Nitro", false);
    frame();
    EXPECT_EQ(only(take(), "nos"), (Log{"nos 0"}));
    for (sky::Key k : {sky::Key::N, sky::Key::LeftShift}) {
        in.setKey(k, true);
        frame();
        EXPECT_EQ(only(take(), "nos"), (Log{"nos 1"})) << sky::keyName(k);
        in.setKey(k, false);
        frame();
        EXPECT_EQ(only(take(), "nos"), (Log{"nos 0"})) << sky::keyName(k);
    }
}

TEST_F(KeyboardMethodTest, DirectActionKeys) {
    const std::pair<sky::Key, const char*> keys[] = {
        {sky::Key::C, "focus 0"}, {sky::Key::K, "kill"}, {sky::Key::E, "getIn"}, {sky::Key::R, "getOut"}};
    for (auto [key, command] : keys) {
        in.setKey(key, true);
        frame();
        EXPECT_EQ(only(take(), command), (Log{command})) << command;
        frame();
        EXPECT_TRUE(only(take(), command).empty()) << command << " acts on the frame it goes down only";
        in.setKey(key, false);
    }
}

TEST_F(KeyboardMethodTest, MouseDragStartsOnlyOnTheLookPad) {
    in.setMousePosition(100, 100); // outside the look pad
    in.setMouseButton(0, true);
    frame();
    EXPECT_TRUE(only(take(), "r").empty());
    in.setMouseButton(0, false);
    frame();
    // The button going up sends resetView 1 even though no drag had begun, so a release needs no
    // matching resetView 0.
    EXPECT_EQ(only(take(), "r"), (Log{"resetView 1"}));

    in.setMousePosition(400, 300);
    in.setMouseButton(0, true);
    frame();
    // Unlike a finger, the mouse sends a rotation on the frame of the press. The drag is zero, and
    // negating the vertical part prints as -0.
    EXPECT_EQ(only(take(), "r"), (Log{"resetView 0", "rotate -0 0 0"})) << "anchored on the press";
    in.setMousePosition(410, 290);
    frame();
    EXPECT_EQ(only(take(), "r"), (Log{"rotate 2 2 0"}));
    in.setMouseButton(0, false);
    frame();
    EXPECT_EQ(only(take(), "r"), (Log{"resetView 1"}));
}

TEST_F(KeyboardMethodTest, DragWhoseButtonWentUpWhileTheControlsWereAwayEnds) {
    in.setMousePosition(400, 300);
    in.setMouseButton(0, true);
    frame();
    layout->ALL_Control->setActive(false); // the pause
    frame();
    in.setMouseButton(0, false);
    frame();
    take();
    layout->ALL_Control->setActive(true);
    // Were the drag still alive, this move of 50 right and 50 down would show up as a rotation of
    // 10 and 10.
    in.setMousePosition(450, 250);
    frame();
    EXPECT_EQ(only(take(), "r"), (Log{"resetView 1"})) << "the view springs back and does not follow the mouse";
}

// The angle is divided by the full tilt of 35 and clamped to the range -1 to 1: -10 / 35 =
// -0.2857, while 50 and -90 end at the limits.
TEST(InputGyro, TiltMapping) {
    const std::pair<float, float> cases[] = {{50, 1}, {-10, -0.2857f}, {35, 1}, {0, 0}, {-90, -1}};
    for (auto [real, pitch] : cases) EXPECT_NEAR(InputGyro::pitchFrom(real, 35), pitch, 1e-4f) << real;
}

} // namespace
} // namespace controls::test
