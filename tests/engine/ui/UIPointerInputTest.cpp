// Pointers read from Input through the scripted backend: fingers and the mouse over elements.
// Kept apart from Button.h: the input backend header has an enum of the same name.
#include "engine/core/Core.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace sky {
namespace {

// Checks that pointers scripted in the input backend reach the UI with the right owner and at the
// right time. A test sets touches or the mouse on ScriptedInput, the input system samples them,
// and UISystem then turns them into presses and hover state. The first test calls these two steps
// by hand; the second lets the engine run them as systems and watches from a component's update.
// Sampling has to come before UI processing within a frame.
class UIPointerInput : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::reset(false);
        engine = std::make_unique<Engine>();
        Screen::setSize(800, 480);
        UISystem::reset();
    }
    // The scene, the UI state and the screen size are global, so they are put back for whichever
    // test runs next.
    void TearDown() override {
        UISystem::reset();
        engine.reset();
        SceneManager::reset(false);
        Screen::setSize(1280, 720);
    }
    GameObject* canvas() {
        auto* g = GameObject::create("Canvas");
        g->addComponent<Canvas>();
        return g;
    }
    std::unique_ptr<Engine> engine;
};

TEST_F(UIPointerInput, PointerOverElementBelongsToTheUi) {
    InputSystem input;
    auto& in = *input.backendAs<ScriptedInput>();
    auto* c = canvas();
    auto* pause = GameObject::create("Pause", &c->transform());
    // Covers x 0 to 80 and y 400 to 480: finger 1 at (40, 440) starts on it, finger 2 at (400,
    // 200) does not.
    pause->addComponent<UIRect>()->place({0, 0}, {0, 400}, {80, 80});
    pause->addComponent<Image>();
    // One frame by hand: the UI reads its pointers from Input, so without the sample first it
    // would work on the previous frame's touches.
    auto frame = [&] {
        input.sample(1.0f / 60);
        UISystem::processInput();
    };

    in.touch(1, 40, 440, TouchPhase::Began);
    in.touch(2, 400, 200, TouchPhase::Began);
    frame();
    EXPECT_TRUE(UISystem::isPointerOverElement(1));
    EXPECT_FALSE(UISystem::isPointerOverElement(2));
    in.touch(1, 400, 100, TouchPhase::Moved); // slides off the button: still the UI's press
    frame();
    EXPECT_TRUE(UISystem::isPointerOverElement(1));
    EXPECT_FALSE(UISystem::isPointerOverElement(7)) << "unknown finger";

    in.setMousePosition(20, 420); // the mouse hovering over the button
    frame();
    // The mouse is asked for as pointer -1. It holds no button here, so hovering alone counts as
    // being over the element.
    EXPECT_TRUE(UISystem::isPointerOverElement(-1));
    in.setMousePosition(500, 20);
    frame();
    EXPECT_FALSE(UISystem::isPointerOverElement());
}

/// Notes in its update what the UI made of this frame's press.
class Watcher : public Component {
public:
    // Both pointers are borrowed from the test body, which sets them before the first frame;
    // update follows them without a null check.
    bool* pressed = nullptr;
    std::vector<std::string>* log = nullptr;
    // Writes a line just in the frame where the first touch begins, so two presses with their
    // releases give two lines.
    void update() override {
        if (Input::touchCount() > 0 && Input::getTouch(0).phase == TouchPhase::Began)
            log->push_back(std::string(*pressed ? "pressed" : "not pressed") +
                           (UISystem::isPointerOverElement(0) ? ", over UI" : ", over game"));
    }
};

TEST_F(UIPointerInput, UpdatesOfTheFrameSeeTheUiPressAlready) {
    InputSystem input;
    UISystem ui;
    // The systems are registered so that a frame samples input and handles the UI press before
    // component updates; the expected log depends on that order.
    engine->addSystem(&input);
    engine->addSystem(&ui);
    auto& in = *input.backendAs<ScriptedInput>();
    auto* c = canvas();
    auto* pad = GameObject::create("Item", &c->transform());
    pad->addComponent<UIRect>()->place({0, 0}, {100, 100}, {100, 100});
    bool pressed = false;
    int clicks = 0;
    auto* img = pad->addComponent<Image>();
    // Never set back to false, so the second log line still says "pressed"; it is the "over game"
    // part that tells the press at (600, 400) apart.
    img->pointerDown = [&](const PointerEvent&) { pressed = true; };
    img->pointerClick = [&](const PointerEvent& e) { clicks += e.pointerId == 0 ? 1 : 0; };
    std::vector<std::string> log;
    auto* w = GameObject::create("Watcher")->addComponent<Watcher>();
    w->pressed = &pressed;
    w->log = &log;

    in.touch(0, 150, 150, TouchPhase::Began);
    engine->runFrame(1.0f / 60);
    in.touch(0, 150, 150, TouchPhase::Ended);
    engine->runFrame(1.0f / 60);
    in.touch(0, 600, 400, TouchPhase::Began);
    engine->runFrame(1.0f / 60);
    in.touch(0, 600, 400, TouchPhase::Ended);
    engine->runFrame(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"pressed, over UI", "pressed, over game"}));
    EXPECT_EQ(clicks, 1);
    // Both systems are locals that die with this body, while the engine lives until TearDown, so
    // it must let go of them first.
    engine->removeSystem(&ui);
    engine->removeSystem(&input);
}

} // namespace
} // namespace sky
