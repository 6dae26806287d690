// Keyboard axes, key and button edges and key names, driven through the scripted backend.
#include "engine/core/Core.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

// Scripted key and axis changes reach the Input getters at the next sample, so tests set state,
// call frame, then read. sys must be declared before in, because in refers to the backend that sys
// owns and is initialised from it. A frame lasts 0.1 s unless stated otherwise.
class InputTest : public ::testing::Test {
protected:
    InputSystem sys;
    ScriptedInput& in = *sys.backendAs<ScriptedInput>();
    void frame(float dt = 0.1f) { sys.sample(dt); }
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
};

TEST_F(InputTest, AxisRisesAndFallsAtThreePerSecond) {
    in.setKey(Key::Right, true);
    // Three per second over 0.1 s is 0.3 a frame. The fourth frame would reach 1.2 and is held at
    // 1, while the raw axis is at full value from the first frame.
    const float rise[] = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f};
    for (float want : rise) {
        frame();
        EXPECT_NEAR(Input::getAxis("Horizontal"), want, 1e-5f);
        EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1.0f);
    }
    in.setKey(Key::Right, false);
    // The same 0.3 a frame on the way down; the last step stops at 0 instead of overshooting to
    // -0.2.
    const float fall[] = {0.7f, 0.4f, 0.1f, 0.0f};
    for (float want : fall) {
        frame();
        EXPECT_NEAR(Input::getAxis("Horizontal"), want, 1e-5f);
        EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);
    }
}

TEST_F(InputTest, AxisSnapsThroughZeroOnReversal) {
    in.setKey("W", true);
    frames(2); // 0.6
    in.setKey("W", false);
    in.setKey("Down", true);
    frame();
    // Without the snap the axis would only have come down from 0.6 to 0.3. It is set to zero first
    // and then moves 0.3 towards the new side.
    EXPECT_NEAR(Input::getAxis("Vertical"), -0.3f, 1e-5f);
    EXPECT_EQ(Input::getAxisRaw("Vertical"), -1.0f);

    in.setKey("S", true); // Down and S together count once
    frames(5);
    EXPECT_EQ(Input::getAxis("Vertical"), -1.0f);
    in.setKey("Up", true); // opposite keys cancel: falls, no snap
    frame();
    // With both directions held the target is 0, so the axis eases back by 0.3 from -1.
    EXPECT_NEAR(Input::getAxis("Vertical"), -0.7f, 1e-5f);
    EXPECT_EQ(Input::getAxisRaw("Vertical"), 0.0f);
}

TEST_F(InputTest, AxisOverrideReplacesKeysUntilCleared) {
    in.setKey(Key::A, true);
    frames(10);
    ASSERT_EQ(Input::getAxis("Horizontal"), -1.0f);
    // The override beats the A key, which is still held, and skips the ramp: smoothed and raw
    // values both take it at the next frame. Axis names ignore case.
    ASSERT_TRUE(in.setAxis("horizontal", 0.3f));
    frame();
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.3f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 0.3f);
    frames(5); // held until changed
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.3f);

    in.setAxis("Horizontal", 7.0f); // clamped
    frame();
    EXPECT_EQ(Input::getAxis("Horizontal"), 1.0f);

    // The key is let go before the override is cleared, so nothing drives the axis afterwards and
    // it falls from 0.6 to 0.3. With A still down it would head for -1 instead.
    in.setKey(Key::A, false);
    in.setAxis("Horizontal", 0.6f);
    frame();
    in.clearAxis("Horizontal"); // released like a key: falls back from where it was
    frame();
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.3f, 1e-5f);

    // An unknown axis is refused when set and reads as 0.
    EXPECT_FALSE(in.setAxis("Sideways", 1.0f));
    EXPECT_EQ(Input::getAxis("Sideways"), 0.0f);
}

TEST_F(InputTest, AxisFollowsUnscaledTime) {
    Engine engine;
    InputSystem engineInput; // the Engine runs this one
    auto& scripted = *engineInput.backendAs<ScriptedInput>();
    engine.addSystem(&engineInput);
    // Game time stands still, yet one frame of 0.1 s must still raise the axis by 0.3, so that
    // input keeps responding while the game is paused.
    Time::setTimeScale(0);
    scripted.setKey(Key::Up, true);
    engine.runFrame(0.1f);
    EXPECT_NEAR(Input::getAxis("Vertical"), 0.3f, 1e-5f);
    // Needed before the test ends: engineInput is declared after engine and so destroyed first,
    // which would leave the engine holding a pointer to a system that no longer exists.
    engine.removeSystem(&engineInput);
}

TEST_F(InputTest, KeyEdgesLastOneFrame) {
    in.setKey("c", true);
    frame();
    EXPECT_TRUE(Input::getKeyDown(Key::C));
    EXPECT_TRUE(Input::getKey("C"));
    EXPECT_FALSE(Input::getKeyUp(Key::C));
    frame();
    // The key is still held, but the down edge belongs to the first frame alone.
    EXPECT_FALSE(Input::getKeyDown("C"));
    EXPECT_TRUE(Input::getKey(Key::C));
    in.setKey("C", false);
    frame();
    EXPECT_TRUE(Input::getKeyUp("c"));
    EXPECT_FALSE(Input::getKey(Key::C));
    frame();
    EXPECT_FALSE(Input::getKeyUp(Key::C));

    // Pressed and released between two frames: both edges show in the next one.
    in.setKey(Key::K, true);
    in.setKey(Key::K, false);
    frame();
    EXPECT_TRUE(Input::getKeyDown(Key::K));
    EXPECT_TRUE(Input::getKeyUp(Key::K));
    // getKey gives the state at the end of the frame, so code that polls it misses such a short
    // tap; the two edges are what reveal it.
    EXPECT_FALSE(Input::getKey(Key::K));

    EXPECT_FALSE(in.setKey("NoSuchKey", true));
    EXPECT_FALSE(Input::getKey("NoSuchKey"));
}

TEST_F(InputTest, ButtonsFromKeysAndScripts) {
    // Space is bound to the Brake button, so the button shows the same edges as the key. Button
    // names ignore case, as key names do.
    in.setKey(Key::Space, true);
    frame();
    EXPECT_TRUE(Input::getButtonDown("Brake"));
    EXPECT_TRUE(Input::getButton("brake"));
    frame();
    EXPECT_FALSE(Input::getButtonDown("Brake"));
    in.setKey(Key::Space, false);
    frame();
    EXPECT_TRUE(Input::getButtonUp("Brake"));

    // A script can press a button by name without any key; Brake stays up, so the buttons are
    // independent of each other.
    in.setButton("Nitro", true);
    frame();
    EXPECT_TRUE(Input::getButtonDown("Nitro"));
    EXPECT_FALSE(Input::getButton("Brake"));
    in.setButton("Nitro", false);
    frame();
    EXPECT_TRUE(Input::getButtonUp("Nitro"));
    EXPECT_FALSE(Input::getButton("Nitro"));
    // A name that is not a known button is refused, and reading it gives false.
    EXPECT_FALSE(in.setButton("Jump", true));
    EXPECT_FALSE(Input::getButton("Jump"));
}

TEST_F(InputTest, MouseButtonsAndPosition) {
    in.setMousePosition(12, 34);
    in.setMouseButton(1, true);
    frame();
    EXPECT_EQ(Input::mousePosition(), (Vector2{12, 34}));
    EXPECT_TRUE(Input::getMouseButtonDown(1));
    EXPECT_TRUE(Input::getMouseButton(1));
    EXPECT_FALSE(Input::getMouseButton(0));
    // An index beyond the known mouse buttons reads as not pressed.
    EXPECT_FALSE(Input::getMouseButton(7));
    in.setMouseButton(1, false);
    frame();
    EXPECT_TRUE(Input::getMouseButtonUp(1));
    EXPECT_EQ(Input::touchCount(), 0); // the mouse is no finger unless asked
}

TEST_F(InputTest, QuitAndAccelerometer) {
    // Before any frame or scripted value the device counts as lying still, with gravity along -z.
    EXPECT_EQ(Input::acceleration(), (Vector3{0, 0, -1}));
    in.setAccel(0.2f, 0, -0.9f);
    EXPECT_FALSE(Input::quitRequested());
    // The request is reported once a frame has been sampled, together with the new acceleration.
    in.requestQuit();
    frame();
    EXPECT_EQ(Input::acceleration(), (Vector3{0.2f, 0, -0.9f}));
    EXPECT_TRUE(Input::quitRequested());
}

TEST(KeyNames, ByNameCaseInsensitive) {
    struct Row {
        const char* name;
        Key key;
    };
    // Several names may lead to one key, such as "Esc" and "Escape" or "1" and "Alpha1". An empty
    // name, or "Alpha" without its digit, gives Unknown.
    const Row rows[] = {
        {"Escape", Key::Escape}, {"escape", Key::Escape}, {"Esc", Key::Escape}, {"Space", Key::Space},
        {"SPACE", Key::Space},   {"c", Key::C},           {"K", Key::K},        {"Up", Key::Up},
        {"UpArrow", Key::Up},    {"w", Key::W},           {"Alpha1", Key::Alpha1}, {"1", Key::Alpha1},
        {"F12", Key::F12},       {"Enter", Key::Return},  {"", Key::Unknown},   {"Alpha", Key::Unknown},
    };
    for (const auto& r : rows) EXPECT_EQ(keyFromName(r.name), r.key) << r.name;
    // Round trip over the key values from 1 up to Count: each key's name must lead back to that
    // same key. A key added without a name, or with a name already taken, fails here.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        EXPECT_EQ(keyFromName(keyName(static_cast<Key>(k))), static_cast<Key>(k)) << keyName(static_cast<Key>(k));
}

} // namespace
} // namespace sky
