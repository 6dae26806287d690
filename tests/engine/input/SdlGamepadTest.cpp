// A game controller through SdlInput: SDL's virtual controller stands in for a connected pad,
// so the same device path (hot-plug, axes, buttons) runs as with a real one.
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace sky {
namespace {

// Feeds a virtual pad through SDL and reads the result from Input. The setters only change the
// pad's state, so a test must call frame() before it checks anything.
class SdlGamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<SdlInput>();
        sdl = backend.get();
        if (!sdl->available()) GTEST_SKIP() << "SDL events could not start here";
        sys.setBackend(std::move(backend));
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index < 0) GTEST_SKIP() << "no virtual controller: " << SDL_GetError();
        virtualIndex = index;
        // The virtual setters need an open joystick handle, which the fixture holds apart from the
        // backend.
        stick = SDL_JoystickOpen(index);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
        // An untouched axis reads 0, the middle of its range, which for a trigger means half
        // pulled. Both are therefore moved to their low end before the first sample.
        trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
        trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
        frame(); // the device-added event
        if (sdl->controllerCount() == 0) GTEST_SKIP() << "SDL did not take the virtual pad as a controller";
    }
    // The checks cover a SetUp that skipped early and a test that has already unplugged the pad.
    // The handle is closed before the device is detached, and the last frame lets the backend take
    // in the removal while sys still exists.
    void TearDown() override {
        if (stick) SDL_JoystickClose(stick);
        if (virtualIndex >= 0) SDL_JoystickDetachVirtual(virtualIndex);
        frame();
    }
    void frame() { sys.sample(1.0f / 60); }
    // Takes -1 to 1; for example 0.6 becomes 19660 after the cast drops the fraction.
    void axis(SDL_GameControllerAxis a, float v) {
        SDL_JoystickSetVirtualAxis(stick, a, static_cast<Sint16>(v * 32767));
    }
    /// 0..1: the virtual pad maps its full axis range onto the trigger's travel.
    void trigger(SDL_GameControllerAxis a, float v) {
        // 0 gives -32768 and 1 gives 65535 - 32768 = 32767.
        SDL_JoystickSetVirtualAxis(stick, a, static_cast<Sint16>(v * 65535 - 32768));
    }
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0); }

    InputSystem sys;
    SdlInput* sdl = nullptr;
    SDL_Joystick* stick = nullptr;
    // -1 means nothing is attached, so TearDown has nothing to detach.
    int virtualIndex = -1;
};

TEST_F(SdlGamepadTest, StickTriggersAndPadDriveTheKeyboardAxes) {
    struct Case {
        const char* what;
        float leftX, leftY, triggerRight, triggerLeft;
        bool dpadLeft, dpadUp;
        float horizontal, vertical;
    };
    // The 0.6 row fits a dead zone of 0.2 with the rest rescaled: (0.6 - 0.2) / (1 - 0.2) = 0.5.
    // In the steering row, 0.4 down lies beyond 0.2 yet must still give no vertical. Where trigger
    // and stick disagree, the stronger one wins; they are not added.
    const Case cases[] = {
        {"at rest", 0, 0, 0, 0, false, false, 0, 0},
        {"right trigger drives", 0, 0, 1, 0, false, false, 0, 1},
        {"left trigger reverses", 0, 0, 0, 1, false, false, 0, -1},
        {"stick steers past its dead zone", 0.6f, 0, 0, 0, false, false, 0.5f, 0},
        {"stick inside its dead zone", 0.1f, 0.1f, 0, 0, false, false, 0, 0},
        {"stick pushed up drives (SDL's y grows down)", 0, -1, 0, 0, false, false, 0, 1},
        {"a little down while steering does not drive", -1, 0.4f, 0, 0, false, false, -1, 0},
        {"the larger of trigger and stick", 0, 0.75f, 1, 0, false, false, 0, 1},
        {"d-pad", 0, 0, 0, 0, true, true, -1, 1},
    };
    // Every row writes all the inputs it compares, so nothing carries over from the row before.
    for (const auto& c : cases) {
        axis(SDL_CONTROLLER_AXIS_LEFTX, c.leftX);
        axis(SDL_CONTROLLER_AXIS_LEFTY, c.leftY);
        trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, c.triggerRight);
        trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, c.triggerLeft);
        button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, c.dpadLeft);
        button(SDL_CONTROLLER_BUTTON_DPAD_UP, c.dpadUp);
        // One frame is enough because pad values reach the axis at once, without the ramp that
        // keys have.
        frame();
        EXPECT_NEAR(Input::getAxis("Horizontal"), c.horizontal, 1e-3f) << c.what;
        EXPECT_NEAR(Input::getAxis("Vertical"), c.vertical, 1e-3f) << c.what;
    }
}

TEST_F(SdlGamepadTest, ButtonsAreTheNitroButtonsAndTheGameKeys) {
    button(SDL_CONTROLLER_BUTTON_A, true);
    frame();
    EXPECT_TRUE(Input::getButtonDown("Brake"));
    // Release and press fall into the same frame, and both must register.
    button(SDL_CONTROLLER_BUTTON_A, false);
    button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    frame();
    EXPECT_TRUE(Input::getButtonUp("Brake"));
    EXPECT_TRUE(Input::getButton("Nitro"));
    button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);

    struct Tap { SDL_GameControllerButton b; Key k; };
    // Start and Back share Escape, so each tap ends with a release and a frame of its own;
    // otherwise the second would show no new press.
    for (Tap t : {Tap{SDL_CONTROLLER_BUTTON_START, Key::Escape}, Tap{SDL_CONTROLLER_BUTTON_BACK, Key::Escape},
                  Tap{SDL_CONTROLLER_BUTTON_Y, Key::E}, Tap{SDL_CONTROLLER_BUTTON_X, Key::R}}) {
        button(t.b, true);
        frame();
        EXPECT_TRUE(Input::getKeyDown(t.k)) << keyName(t.k);
        frame();
        EXPECT_FALSE(Input::getKeyDown(t.k)) << keyName(t.k) << ": one press, not one per frame held";
        button(t.b, false);
        frame();
    }
}

TEST_F(SdlGamepadTest, UnpluggedPadLetsGo) {
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    frame();
    EXPECT_NEAR(Input::getAxis("Vertical"), 1, 1e-3f);
    // The trigger is still fully pulled when the pad goes, so the axis can only drop to zero
    // because of the removal. Clearing both fields keeps TearDown from closing or detaching a
    // second time.
    SDL_JoystickClose(stick);
    stick = nullptr;
    SDL_JoystickDetachVirtual(virtualIndex);
    virtualIndex = -1;
    frame();
    EXPECT_EQ(sdl->controllerCount(), 0);
    EXPECT_EQ(Input::getAxis("Vertical"), 0);
}

} // namespace
} // namespace sky
