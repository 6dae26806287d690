#pragma once
// One engine, one physics world, a flat ground and one car ("car/KrankCar0") per test, a clean
// Config and preference store, and hooks that record what the car asks of the other managers.
#include "content/cars/CarContent.h"
#include "tests/game/FlatGround.h"
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Preferences.h"
#include "game/core/Config.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarLinks.h"
#include "game/vehicle/CarPhysics.h"
#include "game/vehicle/DestructableCarPart.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vehicle::test {

constexpr float kStep = 0.02f;

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::SceneManager::reset(false);
        sky::Resources::clear();
        sky::Preferences::deleteAll();
        Config::resetForTests();
        CarLinks::clearHooks();
        sky::Physics::gravity = {0, -9.81f, 0};
        sky::Physics::resetLayerCollisions();
        sky::Random::seed(7);
        engine = std::make_unique<sky::Engine>();
        world = std::make_unique<sky::PhysicsWorld>();
        engine->addSystem(world.get());
        CarLinks::nosGaugeHook = [this] { return nos; };
        CarLinks::lostMissionHook = [this] { ++lost; };
        CarLinks::killCharacterHook = [this] { ++kills; };
        CarLinks::getInOutCarUIHook = [this](int s) { uiCalls.push_back(s); };
    }
    void TearDown() override {
        sky::SceneManager::reset(false);
        engine->removeSystem(world.get());
        world.reset();
        engine.reset();
        sky::Resources::clear();
        CarLinks::clearHooks();
        Config::resetForTests();
    }

    /// Fixed scenery: a flat square at y = 0 made of two triangles (ray casts against a huge box
    /// come back centimetres off; against triangles they are exact).
    sky::GameObject* ground(float size = 4000) {
        return sky::test::flatGround(size);
    }

    /// Runs whole frames of one physics step each for `seconds` of game time.
    void run(float seconds, float dt = kStep) {
        for (int i = 0, n = int(seconds / dt + 0.5f); i < n; ++i) engine->runFrame(dt);
    }

    float nos = 1.0f;
    int lost = 0, kills = 0;
    std::vector<int> uiCalls;
    std::unique_ptr<sky::Engine> engine;
    std::unique_ptr<sky::PhysicsWorld> world;
};

class CarTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        registerCarContent();
        ground();
        carObject = sky::Resources::instantiate("car/KrankCar0", {0, 0.05f, 0}, sky::Quaternion::identity());
        car = carObject->getComponent<CarPhysics>();
        kit = carObject->getComponent<CarController>();
        body = carObject->getComponent<sky::Rigidbody>();
        ASSERT_NE(car, nullptr);
    }

    /// Lets the car settle on its wheels, held by the handbrake.
    void settle() {
        car->InputBreak(1);
        run(1.0f);
    }

    /// A collision report as the physics module gives it, against `other`.
    static sky::Collision hit(sky::GameObject& other, sky::Vector3 point) {
        sky::Collision c;
        c.gameObject = &other;
        c.contactCount = 1;
        c.contacts[0].point = point;
        return c;
    }

    sky::GameObject* carObject = nullptr;
    CarPhysics* car = nullptr;
    CarController* kit = nullptr;
    sky::Rigidbody* body = nullptr;
};

} // namespace vehicle::test
