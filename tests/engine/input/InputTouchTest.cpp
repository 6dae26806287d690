// Touch phases through frames: scripted fingers, the mouse as finger 0, and SDL events pushed
// into SdlInput's queue.
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/Screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace sky {
namespace {

using P = TouchPhase;

// Finds a touch by finger id instead of by list index, because a finger's index can shift when
// another one ends. Gives null when the finger is not listed. The pointer leads into the list from
// Input::touches(), so fetch it again after each sample.
const Touch* finger(int id) {
    for (const auto& t : Input::touches())
        if (t.fingerId == id) return &t;
    return nullptr;
}

// Drives the static Input facade through a scripted backend: events queued on in stay unseen until
// frame() samples them. Keep sys declared before in, since members are initialised in order and in
// is bound to the backend that sys owns.
class TouchTest : public ::testing::Test {
protected:
    InputSystem sys;
    ScriptedInput& in = *sys.backendAs<ScriptedInput>();
    // The flag is set through a static call and would outlive the fixture, so it is cleared for
    // the next test.
    void TearDown() override { Input::setMouseAsTouch(false); }
    void frame() { sys.sample(1.0f / 60); }
    // Leaving delta out still checks that it is zero. The ASSERT stops only this helper when the
    // finger is missing; the calling test carries on.
    void expectFinger(int id, P phase, Vector2 pos, Vector2 delta = {}) {
        const Touch* t = finger(id);
        ASSERT_NE(t, nullptr) << "finger " << id;
        EXPECT_EQ(t->phase, phase) << "finger " << id;
        EXPECT_EQ(t->position, pos) << "finger " << id;
        EXPECT_EQ(t->deltaPosition, delta) << "finger " << id;
    }
};

// A finger with no new event in a frame turns Stationary, and an Ended one stays listed for
// exactly one frame so that game code can react to it.
TEST_F(TouchTest, OneFingerThroughItsPhases) {
    in.touch(3, 100, 50, P::Began);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    expectFinger(3, P::Began, {100, 50});
    frame();
    expectFinger(3, P::Stationary, {100, 50});
    // The delta is measured from the position of the previous frame: 110 - 100 = 10 and 45 - 50 =
    // -5.
    in.touch(3, 110, 45, P::Moved);
    frame();
    expectFinger(3, P::Moved, {110, 45}, {10, -5});
    frame();
    expectFinger(3, P::Stationary, {110, 45});
    // The lifting event may carry a last bit of movement, which is still reported: 112 - 110 = 2.
    in.touch(3, 112, 45, P::Ended);
    frame();
    expectFinger(3, P::Ended, {112, 45}, {2, 0});
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0); // out of range reads a default touch
}

TEST_F(TouchTest, SeveralFingersKeepTheirOwnPhases) {
    in.touch(0, 10, 10, P::Began);
    in.touch(1, 700, 20, P::Began);
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);

    // Finger 0 gets no event in this frame, so it must turn Stationary while its neighbours move
    // and begin.
    in.touch(1, 690, 20, P::Moved);
    in.touch(2, 400, 300, P::Began);
    frame();
    expectFinger(0, P::Stationary, {10, 10});
    expectFinger(1, P::Moved, {690, 20}, {-10, 0});
    expectFinger(2, P::Began, {400, 300});

    // Ended and Canceled stay distinct phases, but both fingers leave the list one frame later.
    in.touch(1, 690, 20, P::Ended);
    in.touch(2, 400, 300, P::Canceled);
    frame();
    expectFinger(0, P::Stationary, {10, 10});
    expectFinger(1, P::Ended, {690, 20});
    expectFinger(2, P::Canceled, {400, 300});
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
}

// Both events arrive before a single sample. Began is reported first and Ended is held back to the
// next frame, so code polling once per frame cannot miss the tap.
TEST_F(TouchTest, TapShorterThanAFrameStillBeginsThenEnds) {
    in.touch(0, 5, 6, P::Began);
    in.touch(0, 5, 6, P::Ended);
    frame();
    expectFinger(0, P::Began, {5, 6});
    frame();
    expectFinger(0, P::Ended, {5, 6});
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// A second Began with no Ended between replaces the finger: there is still one entry, and its
// delta is zero, not the jump of 45 and 54 from the old position.
TEST_F(TouchTest, BeganAgainRestartsTheFinger) {
    in.touch(0, 5, 6, P::Began);
    frame();
    in.touch(0, 50, 60, P::Began);
    frame();
    expectFinger(0, P::Began, {50, 60});
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(TouchTest, MouseActsAsFingerZeroWhenAsked) {
    Input::setMouseAsTouch(true);
    // Moving the mouse with no button held must not create a touch.
    in.setMousePosition(30, 40);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    in.setMouseButton(0, true);
    frame();
    expectFinger(0, P::Began, {30, 40});
    frame();
    expectFinger(0, P::Stationary, {30, 40});
    in.setMousePosition(35, 38);
    frame();
    expectFinger(0, P::Moved, {35, 38}, {5, -2});
    EXPECT_TRUE(Input::getMouseButton(0)); // the mouse itself still reads as a mouse
    in.setMouseButton(0, false);
    frame();
    expectFinger(0, P::Ended, {35, 38});
    frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // Press and release before one sample get the same treatment as a short tap: Began now, Ended
    // a frame later.
    in.setMouseButton(0, true); // a click within one frame
    in.setMouseButton(0, false);
    frame();
    expectFinger(0, P::Began, {35, 38});
    frame();
    expectFinger(0, P::Ended, {35, 38});
}

// ---- SDL events ------------------------------------------------------------------------

class SdlInputTest : public ::testing::Test {
protected:
    // The 800 by 480 screen fixes the numbers that the position checks are worked out from. A skip
    // here also skips the test body, but TearDown still runs.
    void SetUp() override {
        Screen::setSize(800, 480);
        auto backend = std::make_unique<SdlInput>();
        // The plain pointer is taken before the backend moves into sys, which owns it from then
        // on.
        sdl = backend.get();
        if (!sdl->available()) GTEST_SKIP() << "SDL events could not start here";
        sys.setBackend(std::move(backend));
        // SDL's queue is shared by the whole process, so events left from start-up or earlier
        // tests are dropped before the first sample.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        Input::setMouseAsTouch(false);
        Screen::setSize(1280, 720);
    }
    void frame() { sys.sample(1.0f / 60); }
    // SDL_PushEvent copies the event, so a local is enough. It returns 1 when queued, 0 when
    // filtered out and a negative number on error.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Only the keycode is filled in and the scancode stays zero, so these events can be recognised
    // by keycode alone.
    static void key(SDL_Keycode k, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = k;
        push(e);
    }
    static void mouseButton(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    // The relative fields xrel and yrel stay zero, so a touch delta has to come from the absolute
    // positions.
    static void mouseMove(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1, with y growing downwards.
    static void fingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    InputSystem sys;
    SdlInput* sdl = nullptr;
};

TEST_F(SdlInputTest, KeysGiveEdgesAndIgnoreRepeats) {
    key(SDLK_e, true);
    frame();
    EXPECT_TRUE(Input::getKeyDown(Key::E));
    // Still held, but a repeat is not a new press: getKeyDown goes false while getKey stays true.
    key(SDLK_e, true, true);
    frame();
    EXPECT_FALSE(Input::getKeyDown(Key::E));
    EXPECT_TRUE(Input::getKey(Key::E));
    key(SDLK_e, false);
    key(SDLK_RIGHT, true);
    frame();
    EXPECT_TRUE(Input::getKeyUp(Key::E));
    // A key ramps the axis at 3 units a second, so one frame gives 3 / 60 = 0.05.
    EXPECT_NEAR(Input::getAxis("Horizontal"), 3.0f / 60, 1e-5f);
}

TEST_F(SdlInputTest, MouseAsTouchPhasesWithBottomLeftOrigin) {
    Input::setMouseAsTouch(true);
    mouseButton(true, 100, 79); // SDL counts rows from the top: row 79 of 480 is y 400
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, P::Began);
    // Mouse rows are flipped from the last row: 479 - 79 = 400.
    EXPECT_EQ(Input::getTouch(0).position, (Vector2{100, 400}));
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, P::Stationary);
    mouseMove(110, 79);
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, P::Moved);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, (Vector2{10, 0}));
    mouseButton(false, 110, 79);
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, P::Ended);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, FingersInPixelsAndQuit) {
    fingerEvent(SDL_FINGERDOWN, 9001, 0.25f, 0.75f);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0); // SDL's id is mapped onto a small number
    // 0.25 * 800 = 200 across, and (1 - 0.75) * 480 = 120 up from the bottom.
    EXPECT_EQ(Input::getTouch(0).position, (Vector2{200, 120}));
    fingerEvent(SDL_FINGERMOTION, 9001, 0.5f, 0.75f);
    // Finger 0 is still down, so the new SDL id takes the next number, 1, and keeps it after
    // finger 0 lifts.
    fingerEvent(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    frame();
    EXPECT_EQ(finger(0)->phase, P::Moved);
    ASSERT_NE(finger(1), nullptr);
    EXPECT_EQ(finger(1)->phase, P::Began);
    fingerEvent(SDL_FINGERUP, 9001, 0.5f, 0.75f);
    frame();
    EXPECT_EQ(finger(0)->phase, P::Ended);
    EXPECT_EQ(finger(1)->phase, P::Stationary);
    frame();
    EXPECT_EQ(Input::touchCount(), 1);

    EXPECT_FALSE(Input::quitRequested());
    SDL_Event q{};
    q.type = SDL_QUIT;
    push(q);
    frame();
    EXPECT_TRUE(Input::quitRequested());
}

TEST_F(SdlInputTest, WindowResizeUpdatesScreen) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // For this window event data1 holds the new width and data2 the new height.
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 1024;
    e.window.data2 = 600;
    push(e);
    frame();
    EXPECT_EQ(Screen::width(), 1024);
    EXPECT_EQ(Screen::height(), 600);
}

} // namespace
} // namespace sky
