#pragma once
// The real "FreeFlight" scene loaded with the content it needs (core, cars, controls, track), on
// a fresh engine and physics world, from an empty store: the fixture of the course's tests.
#include "content/cars/CarContent.h"
#include "content/controls/ControlsContent.h"
#include "content/core/CoreContent.h"
#include "content/track/TrackContent.h"
#include "engine/core/Core.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Preferences.h"
#include "game/core/Config.h"

#include <gtest/gtest.h>

#include <memory>

class FreeFlightScene : public ::testing::Test {
protected:
    void SetUp() override { open(0); }
    /// Loads the scene again with the garage's choice of car.
    void open(int carId) {
        clear();
        sky::Preferences::setInt("car-id", carId);
        registerCoreContent();
        registerCarContent();
        registerControlsContent();
        registerTrackContent();
        engine = std::make_unique<sky::Engine>();
        physics = std::make_unique<sky::PhysicsWorld>();
        ASSERT_TRUE(sky::SceneManager::loadScene("FreeFlight"));
        engine->runFrame(1.0f / 60);
    }
    void TearDown() override { clear(); }

    std::unique_ptr<sky::Engine> engine;
    std::unique_ptr<sky::PhysicsWorld> physics;

private:
    void clear() {
        physics.reset();
        engine.reset();
        sky::SceneManager::reset(false);
        sky::Resources::clear();
        sky::Preferences::deleteAll();
        Config::resetForTests();
    }
};
