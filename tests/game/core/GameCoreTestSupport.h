#pragma once
// A fresh engine, an empty preference store and a clean Config per test, plus small scenes that
// carry a StartUp the way the game's scenes do.
#include "content/core/CoreContent.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/render/QualitySettings.h"
#include "game/core/Config.h"
#include "game/core/StartUp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gamecore::test {

class GameCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::SceneManager::reset(false);
        sky::Resources::clear();
        sky::Preferences::deleteAll();
        Config::resetForTests();
        sky::QualitySettings::reset();
        sky::AudioListener::pause = false;
        sky::Screen::setSize(1920, 1080);
        sky::Screen::setDpi(440);
        sky::Log::clearCaptured();
        registerCoreContent();
        engine = std::make_unique<sky::Engine>();
    }
    void TearDown() override {
        engine.reset();
        sky::SceneManager::reset(false);
        sky::Resources::clear();
        sky::Preferences::deleteAll();
        Config::resetForTests();
        sky::QualitySettings::reset();
        sky::AudioListener::pause = false;
    }

    /// A scene with one object "StartUp" set up as the game's scenes set theirs.
    static void registerStartUpScene(const std::string& name, Config::SceneEnum kind, bool initCar) {
        sky::SceneManager::registerScene(name, [kind, initCar](sky::Scene&) {
            auto* s = sky::GameObject::create("StartUp")->addComponent<StartUp>();
            s->Scene = kind;
            s->initCAR = initCar;
        });
    }

    /// Loads a scene and runs one frame in it.
    void load(const std::string& name) {
        ASSERT_TRUE(sky::SceneManager::loadScene(name));
        engine->runFrame(1.0f / 60);
    }

    static int countObjectsNamed(const std::string& name) {
        int n = 0;
        sky::SceneManager::forEachObject([&](sky::GameObject& g) { n += g.name() == name; });
        return n;
    }

    std::unique_ptr<sky::Engine> engine;
};

} // namespace gamecore::test
