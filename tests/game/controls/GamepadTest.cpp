// A gamepad plays through the keyboard method: SDL's virtual controller stands in for a
// connected pad, and what reaches the car and the screens is read from the commands.
#include "ControlObjectsSupport.h"

#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"
#include "game/controls/InputClavier.h"

#include <SDL.h>

namespace controls::test {
namespace {

// Drives the keyboard input method from a virtual SDL controller and checks the commands that come
// out. SetUp replaces the scripted backend with the SDL one, attaches and opens the virtual
// device, and then builds the controls, whose first frame takes in the new device. The tests set
// axes and buttons on the device, run a frame and take the log, so each check covers only the
// frames since the last take. Where SDL cannot provide such a device, the tests are skipped.
class GamepadTest : public ControlObjectsTest {
protected:
    void SetUp() override {
        ControlObjectsTest::SetUp();
        auto backend = std::make_unique<sky::SdlInput>();
        if (!backend->available()) GTEST_SKIP() << "SDL events could not start here";
        // Taken before the move below, after which the input system owns the backend and this
        // pointer only observes it.
        sdl = backend.get();
        input->setBackend(std::move(backend));
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index < 0) GTEST_SKIP() << "no virtual controller: " << SDL_GetError();
        virtualIndex = index;
        stick = SDL_JoystickOpen(index);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
        // A virtual axis starts at 0, the middle of a trigger's raw range, which would read as
        // half pressed; both are set to rest before the first frame.
        trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
        trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
        sky::GameObject::create("PauseBox");
        Config::Step = Config::stepInGame;
        Config::PadMode = 1;
        build(false); // also takes the device-added event
        if (sdl->controllerCount() == 0) GTEST_SKIP() << "SDL did not take the virtual pad as a controller";
        ASSERT_TRUE(manager->inClavier);
    }
    void TearDown() override {
        // A skip in SetUp still leads here, so both handles may be unset. They are released before
        // the base TearDown destroys the input system and the SDL backend with it.
        if (stick) SDL_JoystickClose(stick);
        if (virtualIndex >= 0) SDL_JoystickDetachVirtual(virtualIndex);
        ControlObjectsTest::TearDown();
    }
    void axis(SDL_GameControllerAxis a, float v) { SDL_JoystickSetVirtualAxis(stick, a, static_cast<Sint16>(v * 32767)); }
    void trigger(SDL_GameControllerAxis a, float v) {
        // Maps 0..1 onto the full signed range, as a trigger rests at the bottom: 0 gives -32768,
        // 0.4 gives -6554 and 1 gives 32767. A stick rests at 0 and uses axis instead.
        SDL_JoystickSetVirtualAxis(stick, a, static_cast<Sint16>(v * 65535 - 32768));
    }
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0); }

    sky::SdlInput* sdl = nullptr;
    SDL_Joystick* stick = nullptr;
    int virtualIndex = -1;
};

TEST_F(GamepadTest, TriggersAndStickDriveAndSteerTheCar) {
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.4f);
    axis(SDL_CONTROLLER_AXIS_LEFTX, -1);
    frame();
    // Compares the whole log, so the frame must send these two commands in this order and nothing
    // else.
    EXPECT_EQ(take(), (Log{"motor 1", "steer -0.7"})) << "a part-pressed trigger is full throttle";
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    frame();
    EXPECT_EQ(take(), (Log{"motor -1", "steer 0"}));
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    frame();
    EXPECT_EQ(take(), (Log{"motor 0", "steer 0"}));
}

TEST_F(GamepadTest, NitroButtonsGetInAndOutAndPause) {
    for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}) {
        button(b, true);
        frame();
        // Motor and steer lines are logged as well, even with the pad at rest, so the check keeps
        // only the nitro ones.
        EXPECT_EQ(only(take(), "nos"), (Log{"nos 1"})) << SDL_GameControllerGetStringForButton(b);
        button(b, false);
        frame();
        EXPECT_EQ(only(take(), "nos"), (Log{"nos 0"})) << SDL_GameControllerGetStringForButton(b);
    }
    const std::pair<SDL_GameControllerButton, const char*> taps[] = {{SDL_CONTROLLER_BUTTON_Y, "getIn"},
                                                                     {SDL_CONTROLLER_BUTTON_X, "getOut"},
                                                                     {SDL_CONTROLLER_BUTTON_START, "askForPause PauseBox"},
                                                                     {SDL_CONTROLLER_BUTTON_BACK, "askForPause PauseBox"}};
    for (auto [b, command] : taps) {
        button(b, true);
        frame();
        // The button stays down for a second frame, so a command repeated while held would appear
        // twice.
        frame();
        EXPECT_EQ(only(take(), command), (Log{command})) << "once per press";
        button(b, false);
        // Lines from this release frame stay in the log until the next round's take. As START and
        // BACK share a command, one sent again on releasing START would fail the BACK round.
        frame();
    }
}

} // namespace
} // namespace controls::test
