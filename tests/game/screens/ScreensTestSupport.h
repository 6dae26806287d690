/*
 * Test fixture that plays the FreeFlight scene without a window or a person at the keys. Setup
 * clears the state shared by the whole process, registers the content, points the ScreenLinks
 * callbacks at the fixture's own counters and loads the scene; the helpers then drive scripted
 * input frame by frame and look objects up by path. Resources, preferences, Config and the links
 * are process-wide, so teardown clears them again, or one test would leak into the next.
 */
#pragma once
// The real game scene "FreeFlight" as content/ builds it, loaded headless from an empty store,
// with the screens' outside links (adverts, leaderboard) swapped for recorders.
#include "content/cars/CarContent.h"
#include "content/controls/ControlsContent.h"
#include "content/core/CoreContent.h"
#include "content/screens/ScreensContent.h"
#include "content/track/TrackContent.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/UISystem.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/missions/CheckpointKrank.h"
#include "game/missions/ManageMission.h"
#include "game/missions/MissionKrank.h"
#include "game/screens/LostGui.h"
#include "game/screens/ManageDialog.h"
#include "game/screens/PauseGui.h"
#include "game/screens/ScreenLinks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace screens::test {

class ScreensSceneTest : public ::testing::Test {
protected:
    // A failed ASSERT here ends SetUp and skips the test body, but TearDown still runs. The
    // content has to be registered before loadScene builds the scene from it.
    void SetUp() override {
        sky::SceneManager::reset(false);
        sky::Resources::clear();
        sky::Preferences::deleteAll();
        Config::resetForTests();
        sky::AudioListener::pause = false;
        sky::Time::setTimeScale(1);
        sky::Screen::setSize(800, 480);
        sky::Screen::setDpi(160);
        registerCoreContent();
        registerCarContent();
        registerControlsContent();
        registerTrackContent();
        registerScreensContent();
        auto& links = ScreenLinks::game();
        links.useDefaults();
        // These callbacks hold `this`, and gtest makes a new fixture for each test, so they must
        // not outlive this one. TearDown puts the defaults back for that reason.
        links.SetNewFinished = [this] { ++newFinished; };
        links.RefreshFinished = [this] { ++refreshed; };
        links.finishedCount = [this] { return finished; };
        links.playerCount = [this] { return players; };
        links.loadScene = [this](const std::string& s) { loaded.push_back(s); };
        engine = std::make_unique<sky::Engine>();
        input = std::make_unique<sky::InputSystem>(std::make_unique<sky::ScriptedInput>());
        ui = std::make_unique<sky::UISystem>();
        engine->addSystem(input.get());
        engine->addSystem(ui.get());
        ASSERT_TRUE(sky::SceneManager::loadScene("FreeFlight"));
        // Config::MyManageDialog is read only after two frames have run, which gives the scene's
        // objects time to start.
        frames(2);
        dialog = Config::MyManageDialog.get();
        ASSERT_NE(dialog, nullptr);
        lost = dialog->myLostGui.get();
        ASSERT_NE(lost, nullptr);
    }
    void TearDown() override {
        // The engine is null if SetUp stopped before creating it. The engine was handed raw
        // pointers, so both systems are taken out before they are destroyed.
        if (engine) {
            engine->removeSystem(ui.get());
            engine->removeSystem(input.get());
        }
        sky::SceneManager::reset(false);
        engine.reset();
        ui.reset();
        input.reset();
        sky::SceneManager::reset(false);
        sky::Resources::clear();
        sky::Preferences::deleteAll();
        ScreenLinks::game().useDefaults();
        Config::resetForTests();
        sky::AudioListener::pause = false;
        sky::Time::setTimeScale(1);
    }

    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine->runFrame(dt);
    }
    // Rounds to the nearest whole frame: 0.5 s at 1/60 gives 30 frames.
    void seconds(float s, float dt = 1.0f / 60) { frames(int(s / dt + 0.5f), dt); }

    /// The object at `path` from a root object of the scene, hidden ones too.
    static sky::GameObject* obj(const std::string& path) {
        const size_t slash = path.find('/');
        const std::string root = path.substr(0, slash);
        sky::GameObject* found = nullptr;
        sky::SceneManager::forEachObject([&](sky::GameObject& g) {
            // The first root with a matching name wins. A path without a slash is the root's name
            // itself; otherwise the part after the first slash is looked up below that root, so
            // "A/B/C" searches A for "B/C".
            if (!found && !g.transform().parent() && g.name() == root) found = &g;
        });
        if (!found || slash == std::string::npos) return found;
        sky::Transform* t = found->transform().find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
    }
    // False for a hidden object and for a missing one alike.
    static bool visible(const std::string& path) {
        auto* g = obj(path);
        return g && g->activeInHierarchy();
    }
    static std::string textAt(const std::string& path) {
        auto* g = obj(path);
        auto* t = g ? g->getComponent<sky::Text>() : nullptr;
        // The marker carries the path, so a failed comparison tells which object had no text.
        return t ? t->text() : std::string("<no text at ") + path + ">";
    }
    static std::string text(const sky::Ref<sky::Text>& t) { return t ? t->text() : "<null>"; }
    static bool shown(const sky::Ref<sky::GameObject>& g) { return g && g->activeInHierarchy(); }

    /// The run placed at checkpoint `cp` (the one it aims at) with these records.
    static void runAt(int cp, bool inOneGo = true, bool bestCp = false, bool bestTime = false) {
        auto* k = Config::MyKrank.get();
        ASSERT_NE(k, nullptr);
        k->CurrentCheck = k->checkpoint(cp);
        k->InOneGO = inOneGo;
        k->bestCp = bestCp;
        k->bestTime = bestTime;
    }

    sky::ScriptedInput& keys() { return *input->backendAs<sky::ScriptedInput>(); }
    /// A key pressed for one frame and released in the next.
    void tap(sky::Key k) {
        keys().setKey(k, true);
        frames(1);
        keys().setKey(k, false);
        frames(1);
    }

    /// A left click of the mouse in the middle of the object at `path`, as the pointer does it.
    void clickAt(const std::string& path) {
        // The object must exist, since the result of obj is dereferenced.
        const sky::Rect r = sky::UISystem::screenRectOf(*obj(path));
        keys().setMousePosition(r.x + r.width / 2, r.y + r.height / 2);
        keys().setMouseButton(0, true);
        frames(1);
        keys().setMouseButton(0, false);
        frames(1);
    }
    /// The paths of the texts on screen that read exactly `shown`.
    static std::vector<std::string> textsShowing(const std::string& shown) {
        std::vector<std::string> paths;
        sky::SceneManager::forEachObject([&](sky::GameObject& g) {
            auto* t = g.getComponent<sky::Text>();
            if (t && t->text() == shown && sky::UISystem::isVisible(g)) paths.push_back(g.transform().path());
        });
        return paths;
    }

    std::unique_ptr<sky::Engine> engine;
    std::unique_ptr<sky::InputSystem> input;
    std::unique_ptr<sky::UISystem> ui;
    // Both pointers belong to the scene and are valid from the end of SetUp until the scene is
    // reset.
    ManageDialog* dialog = nullptr;
    LostGui* lost = nullptr;
    // The first two count calls; finished and players are the answers the links give, read at each
    // call, so a test can change them midway.
    int newFinished = 0, refreshed = 0, finished = 0, players = 0;
    std::vector<std::string> loaded;
};

} // namespace screens::test
