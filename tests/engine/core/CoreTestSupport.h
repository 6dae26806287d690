/*
 * Gives each core test a clean start and a way to check the order of lifecycle calls. Every hook
 * the engine calls on a Recorder becomes a line such as "r.update" in one journal that lasts for
 * the whole process. SetUp empties it, so a test reads only its own lines.
 */
#pragma once
// A fresh engine per test, and a component that writes its lifecycle calls to a shared journal.
#include "engine/core/Core.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace sky::test {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Component {
public:
    std::string tagName = "r";
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void note(const std::string& what) { journal().push_back(tagName + "." + what); }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        SceneManager::reset(false);
        Resources::clear();
        engine = std::make_unique<Engine>();
    }
    // Takes the engine down before the scene, the reverse of the order in which SetUp prepared
    // them.
    void TearDown() override {
        engine.reset();
        SceneManager::reset(false);
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine->runFrame(dt);
    }
    std::unique_ptr<Engine> engine;
};

} // namespace sky::test
