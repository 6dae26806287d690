#pragma once
// A fresh engine with scripted input and the UI on an 800 x 480 screen, a clean Config, and a
// ControlTargets whose hooks write each command as a line ("motor 1", "steer 0.7", ...) so a
// test reads what reached the car, the character, the camera and the screens.
// The engine's input headers are kept out of here: their `sky::Button` (an input button enum)
// clashes with the UI's `sky::Button` class, which some of these tests need.
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/ScreenTexture.h"
#include "engine/ui/UISystem.h"
#include "game/controls/ControlManager.h"
#include "game/controls/ControlTargets.h"
#include "game/core/Config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace sky {
class InputSystem;
}

namespace controls::test {

/// The scripted input backend, behind a face of its own (see above).
class Scripted {
public:
    void touch(int id, float x, float y, sky::TouchPhase phase);
    void setAxis(const char* name, float value);
    void setButton(const char* name, bool down);
    void setKey(sky::Key key, bool down);
    void setAccel(float x, float y, float z);
    void setMousePosition(float x, float y);
    void setMouseButton(int button, bool down);

    sky::InputSystem* system = nullptr;
};

/// A new InputSystem on a scripted backend (the fixture owns it).
sky::InputSystem* makeScriptedInput();
void destroyInput(sky::InputSystem* s);
sky::FrameSystem* asFrameSystem(sky::InputSystem* s);

inline std::string num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", double(v));
    return b;
}

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::SceneManager::reset(false);
        Config::resetForTests();
        sky::Screen::setSize(800, 480);
        sky::Input::setMouseAsTouch(false);
        sky::UISystem::reset();
        ControlManager::forceTouch = false;
        engine = std::make_unique<sky::Engine>();
        input = makeScriptedInput();
        in.system = input;
        engine->addSystem(asFrameSystem(input));
        engine->addSystem(&ui);
        wireRecorder();
    }
    void TearDown() override {
        engine.reset();
        destroyInput(input);
        sky::SceneManager::reset(false);
        sky::UISystem::reset();
        sky::Input::setMouseAsTouch(false);
        ControlManager::forceTouch = false;
        Config::resetForTests();
        sky::Screen::setSize(1280, 720);
    }

    void wireRecorder() {
        auto rec = [this](std::string s) { log.push_back(std::move(s)); };
        t.hasCar = [this] { return carExists; };
        t.InputMotor = [rec](float f) { rec("motor " + num(f)); };
        t.InputSteer = [rec](float f) { rec("steer " + num(f)); };
        t.InputBreak = [rec](float f) { rec("handbrake " + num(f)); };
        t.InputNos = [rec](bool n) { rec(std::string("nos ") + (n ? "1" : "0")); };
        t.InputPadX = [rec](float f) { rec("padX " + num(f)); };
        t.InputPadY = [rec](float f) { rec("padY " + num(f)); };
        t.InputKill = [rec] { rec("kill"); };
        t.setRotate = [rec](sky::Vector3 v) { rec("rotate " + num(v.x) + " " + num(v.y) + " " + num(v.z)); };
        t.setResetView = [rec](bool b) { rec(std::string("resetView ") + (b ? "1" : "0")); };
        t.ChangeControlFocus = [rec](Config::PlayerControlEnum c, bool init) {
            rec("focus " + std::to_string(int(c)) + (init ? " init" : ""));
        };
        t.OnClickGetInCar = [rec] { rec("getIn"); };
        t.OnClickGetOutCar = [rec] { rec("getOut"); };
        t.OnClickGoMenu = [rec] { rec("goMenu"); };
        t.askForPause = [rec](sky::GameObject& g) { rec("askForPause " + g.name()); };
        t.onClick_FpsNo = [rec](sky::GameObject& g) { rec("fpsNo " + g.name()); };
    }

    /// One frame of `dt` game seconds (input sampled first, as in the game).
    void frame(float dt = 0.02f) { engine->runFrame(dt); }
    std::vector<std::string> take() { return std::exchange(log, {}); }

    sky::InputSystem* input = nullptr;
    Scripted in;
    sky::UISystem ui;
    std::unique_ptr<sky::Engine> engine;
    ControlTargets t;
    bool carExists = true;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

} // namespace controls::test
