/*
 * Loads a fresh scene for a camera test and lets the test drive it by hand. SetUp clears the
 * engine's shared state, starts an engine with physics, has build() create the objects as the
 * scene loads, then links the camera to the recorder. From there a test picks a controller with
 * focus(), advances time in fixed steps, and reads the camera's public fields, its position or the
 * recorded calls. The GameObject pointers are plain ones filled by build(), so they are null until
 * the scene is loaded.
 */
#pragma once
// A small camera scene: the game camera from content/, a car, a character with a "Hips" bone
// and the on-screen controls object. The car and the character are plain objects behind a
// recorder of what the camera asks of them; physics runs, so scenery can block the view.
#include "content/camera/CameraContent.h"
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraMove.h"
#include "game/camera/CameraPeers.h"
#include "game/core/Config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace camera::test {

using Control = Config::PlayerControlEnum;
using sky::Vector3;

// Position queries answer from the three references, while commands only append their text to
// calls in the order they arrive. Clearing a reference makes its query return null, which is how a
// test plays a scene without a car.
struct RecordingPeers : CameraPeers {
    sky::Ref<sky::GameObject> carGo, characterGo, hipsGo;
    std::vector<std::string> calls;

    sky::Transform* car() override { return carGo ? &carGo->transform() : nullptr; }
    void carInputReset(bool turn) override { calls.push_back(turn ? "InputReset(true)" : "InputReset(false)"); }
    void carActiveCollider(bool y) override { calls.push_back(y ? "ActiveCollider(true)" : "ActiveCollider(false)"); }
    void carStartEngine(bool s) override { calls.push_back(s ? "InputStartEngine(true)" : "InputStartEngine(false)"); }
    void carReleaseHandbrake() override { calls.push_back("handbrake=0"); }
    sky::Transform* character() override { return characterGo ? &characterGo->transform() : nullptr; }
    sky::Transform* ragdollHips() override { return hipsGo ? &hipsGo->transform() : nullptr; }
    void characterInputChangeControl(bool a) override {
        calls.push_back(a ? "InputChangeControl(true)" : "InputChangeControl(false)");
    }
    void guiChangeControl() override { calls.push_back("ChangeControl"); }
};

inline float flatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class CameraTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f; // one frame = one physics step

    // Global state is cleared first, so a test starts from the same scenes, configuration and
    // clock whatever ran before it. The peers are linked after loadScene because move is null
    // until build() has run.
    void SetUp() override {
        sky::SceneManager::reset(false);
        sky::Resources::clear();
        Config::resetForTests();
        sky::Time::reset();
        sky::Log::clearCaptured();
        engine = std::make_unique<sky::Engine>();
        physics = std::make_unique<sky::PhysicsWorld>();
        engine->addSystem(physics.get());
        sky::SceneManager::registerScene("Cam", [this](sky::Scene&) { build(); });
        ASSERT_TRUE(sky::SceneManager::loadScene("Cam"));
        move->peers = &peers;
    }
    // The engine was given a raw pointer to the physics world, so it is destroyed before that
    // world.
    void TearDown() override {
        engine.reset();
        physics.reset();
        sky::SceneManager::reset(false);
        sky::Resources::clear();
        Config::resetForTests();
        sky::Time::reset();
    }

    void build() {
        camGo = sky::content::buildGameCamera();
        move = camGo->getComponent<CameraMove>();
        car = sky::GameObject::create("Car");
        car->setLayer(8);
        car->transform().setPosition({0, 10, 0});
        character = sky::GameObject::create("Character");
        character->setLayer(12);
        character->transform().setPosition({3, 10, 0});
        hips = sky::GameObject::create("Hips", &character->transform());
        hips->transform().setLocalPosition({0, 1, 0});
        allControl = sky::GameObject::create("ALL_Control");
        allControl->setActive(false);
        Config::AllControl = allControl;
        peers.carGo = car;
        peers.characterGo = character;
        peers.hipsGo = hips;
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame(kStep);
    }
    // Rounds to the nearest step count: a float division such as 0.9 / 0.02 can land just under
    // 45, and a plain cast would then lose a step.
    void seconds(float s) { steps(int(std::lround(s / kStep))); }
    /// Control set at a run's start, with the recorder emptied afterwards.
    void focus(Control c, bool init = true) {
        move->ChangeControlFocus(c, init);
        peers.calls.clear();
    }
    Vector3 camPos() const { return camGo->transform().position(); }

    std::unique_ptr<sky::Engine> engine;
    std::unique_ptr<sky::PhysicsWorld> physics;
    RecordingPeers peers;
    sky::GameObject* camGo = nullptr;
    CameraMove* move = nullptr;
    sky::GameObject* car = nullptr;
    sky::GameObject* character = nullptr;
    sky::GameObject* hips = nullptr;
    sky::GameObject* allControl = nullptr;
};

} // namespace camera::test
