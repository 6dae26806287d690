/*
 * Drives the mission code frame by frame without the rest of the game. SetUp clears the global
 * state, points RunLinks at the fakes, then loads a scene whose builder is build() and runs one
 * frame. A test usually calls playing() to get past the intro, sends the car through checkpoints
 * with pass(), lets time go by with frames() or seconds(), and reads the outcome from the fakes,
 * from Config or from shown(). The fakes are members of the fixture, while the objects in the
 * scene are reached through plain pointers that build() fills in.
 */
#pragma once
// A small run: the mission manager and the run on "Missions", 13 checkpoints with spawn points
// and object lists, the barrier, and a car body on layer 8; the car, display, camera, screens
// and character are stand-ins that record what the run asks of them.
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Preferences.h"
#include "game/core/Config.h"
#include "game/missions/CheckpointKrank.h"
#include "game/missions/GateAnimator.h"
#include "game/missions/ManageMission.h"
#include "game/missions/MissionKrank.h"
#include "game/missions/RunLinks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace missions::test {

// Calls are kept in order as text, with the argument where it matters. The driving inputs feed the
// getters: InputMotor sets what throttleInput returns and InputNos sets what wantToUseNos returns,
// so a test can drive through either the methods or the fields. go stays null until build() sets
// it.
struct FakeCar : RunCar {
    sky::GameObject* go = nullptr;
    std::vector<std::string> calls;
    bool want = false, grounded = true;
    float throttle = 0, limit = 0;
    int failed = 0;
    sky::GameObject* carObject() override { return go; }
    void InputReset(bool turn) override { calls.push_back(turn ? "InputReset(true)" : "InputReset(false)"); }
    // Here a limit of 0 means the default top speed; a custom limit stores its value in km/h.
    void SetDefaultMaxspeed() override { calls.push_back("SetDefaultMaxspeed"); limit = 0; }
    void SetCustomMaxspeed(float kmh) override { calls.push_back("SetCustomMaxspeed"); limit = kmh; }
    void SetNosSpeed(bool on) override { calls.push_back(on ? "SetNosSpeed(true)" : "SetNosSpeed(false)"); }
    void ResetAndRepare() override { calls.push_back("ResetAndRepare"); }
    void FailedWater() override { ++failed; }
    bool wantToUseNos() const override { return want; }
    bool isGrounded() const override { return grounded; }
    float throttleInput() const override { return throttle; }
    float speed() const override { return 0; }
    // Without a car object this gives the origin, so the fake can be used before the scene is
    // built.
    sky::Vector3 characterSpawnPoint() override { return go ? go->transform().position() : sky::Vector3{}; }
    void InputMotor(float f) override { throttle = f; }
    void InputSteer(float) override {}
    void InputBreak(float) override {}
    void InputNos(bool nos) override { want = nos; }
    // Matches the whole text, so the argument counts: "InputReset(true)" is not found by
    // "InputReset".
    bool called(const std::string& c) const { return std::find(calls.begin(), calls.end(), c) != calls.end(); }
};

// Keeps the last value for settings, a count for repeated events and a list of names for the rest.
// nos and inOneGo start at -1, so a test can tell never set from set to 0.
struct FakeDisplay : RunDisplay {
    std::vector<std::string> calls;
    float time = 0, nos = -1, checkpointDelta = 0;
    int cp = 0, inOneGo = -1;
    std::string penality;
    sky::Color penalityColour;
    int checkpointTimes = 0, addCoins = 0, changeSpeed = 0;
    bool cpNoNos = false;
    void SetTime(float t) override { time = t; }
    void SetCP(int c) override { cp = c; }
    void SetCoins(float) override {}
    void SetCoinsEarn(float, float) override { calls.push_back("SetCoinsEarn"); }
    void AddCoins() override { ++addCoins; }
    void SetNosFill(float f) override { nos = f; }
    void SetCPNoNos(bool on) override { cpNoNos = on; }
    void SetBonusNos() override { calls.push_back("SetBonusNos"); }
    void ChangeSpeed() override { ++changeSpeed; }
    void SetPenality(const std::string& m, sky::Color c) override { penality = m; penalityColour = c; }
    void SetInOneGo(int rs) override { inOneGo = rs; }
    void SetDisableMission() override {}
    void SetEnableMission() override { calls.push_back("SetEnableMission"); }
    void StartRace() override { calls.push_back("StartRace"); }
    void ShowCheckpointTime(float, float delta) override { ++checkpointTimes; checkpointDelta = delta; }
    void cancelScheduled() override {}
};

// focus keeps every requested control in order, so a test can check the sequence and not just the
// last one.
struct FakeCamera : RunCamera {
    int winning = 0;
    std::vector<Config::PlayerControlEnum> focus;
    void ChangeControlFocus(Config::PlayerControlEnum c, bool) override { focus.push_back(c); }
    void SetWinningCam() override { ++winning; }
};

// loading is -1 until the first call, then 0 or 1. lostType keeps the last type shown, because
// hiding the screen doesn't clear it.
struct FakeScreens : RunScreens {
    int lostType = -1, loading = -1;
    bool canvas = true;
    void showLost(bool show, int type) override { if (show) lostType = type; }
    void showLoadingMission(bool show) override { loading = show; }
    void ResetStatusInterractCar() override {}
    void setCanvasUIActive(bool on) override { canvas = on; }
};

/// Runs a function once from inside a frame, where contact events arrive in the game.
struct DuringFrame : sky::Component {
    std::function<void()> fn;
    void update() override {
        if (fn) fn();
        fn = nullptr;
    }
};

class MissionTest : public ::testing::Test {
protected:
    // All helpers step by this fixed time, so a test takes the same frames on every run.
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        sky::SceneManager::reset(false);
        sky::Resources::clear();
        sky::Preferences::deleteAll();
        Config::resetForTests();
        sky::Log::clearCaptured();
        // The fakes have to be in place before the scene loads, because the run already uses its
        // links in the first frame.
        RunLinks::clearOverrides();
        RunLinks::overrideCar(&car);
        RunLinks::overrideDisplay(&ui);
        RunLinks::overrideCamera(&cam);
        RunLinks::overrideScreens(&screens);
        engine = std::make_unique<sky::Engine>();
        // The builder captures this fixture, so the scene may be loaded only while the fixture is
        // alive.
        sky::SceneManager::registerScene("Run", [this](sky::Scene&) { build(); });
        ASSERT_TRUE(sky::SceneManager::loadScene("Run"));
        engine->runFrame(kFrame); // first frame: reset to checkpoint 1 and the intro
    }
    // The engine goes first, then the scenes. The overrides are cleared too, because they point at
    // members that die with the fixture.
    void TearDown() override {
        engine.reset();
        sky::SceneManager::reset(false);
        sky::Resources::clear();
        sky::Preferences::deleteAll();
        Config::resetForTests();
        RunLinks::clearOverrides();
    }

    // Hook for derived fixtures, called once for each checkpoint after its spawn point and lists
    // are filled and before it joins the run. It runs from SetUp and not from a constructor, so an
    // override is reached.
    virtual void configure(CheckpointKrank& /*c*/) {}

    // Runs while the scene loads, so all objects and links exist before the first frame.
    void build() {
        sky::GameObject* carGo = sky::GameObject::create("Player");
        carGo->setLayer(8);
        body = carGo->addComponent<sky::Rigidbody>();
        carCollider = carGo->addComponent<sky::BoxCollider>();
        car.go = carGo;

        sky::GameObject* barrier = sky::GameObject::create("Barrier");
        gate = barrier->addComponent<GateAnimator>();
        block = sky::GameObject::create("colisionStart");

        sky::GameObject* missions = sky::GameObject::create("Missions");
        mm = missions->addComponent<ManageMission>();
        run = missions->addComponent<MissionKrank>();
        run->TotalNumberCP = 13;
        run->animBarrier = gate;
        run->colisionStart = block;
        for (int i = 1; i <= 13; ++i) {
            sky::GameObject* g = sky::GameObject::create("CP" + std::to_string(i));
            auto* c = g->addComponent<CheckpointKrank>();
            c->CP = i;
            sky::GameObject* spawn = sky::GameObject::create("Spawn", &g->transform());
            // Each checkpoint gets its own place, so a position tells which one was used:
            // checkpoint 7 spawns at x 700.
            spawn->transform().setPosition({float(i) * 100, 40, 0});
            c->Spawn = spawn;
            // The number in the name lets a test ask for one checkpoint's object, as in
            // shown("Shown3").
            sky::GameObject* shown = sky::GameObject::create("Shown" + std::to_string(i));
            sky::GameObject* persistent = sky::GameObject::create("Persist" + std::to_string(i));
            c->HideObjects.push_back(shown);
            c->HideObjectsPersistenOneMoreCP.push_back(persistent);
            configure(*c);
            run->allCheckpoint.push_back(c);
        }
    }

    // The function runs in the update of a temporary object, one frame passes, and the object is
    // destroyed again. References captured by fn only need to last for this call.
    void inFrame(std::function<void()> fn) {
        sky::GameObject* g = sky::GameObject::create("DuringFrame");
        g->addComponent<DuringFrame>()->fn = std::move(fn);
        frames(1);
        sky::GameObject::destroy(g);
    }
    /// Past the intro, in play, the run counting.
    void playing() {
        // The extra 0.1 s makes sure the intro is over before both steps are set by hand; set
        // earlier, the intro could still overwrite them.
        seconds(MissionKrank::kIntroLength + 0.1f);
        Config::MissionStep = Config::mstepInGame;
        Config::Step = Config::stepInGame;
    }
    void frames(int n) { for (int i = 0; i < n; ++i) engine->runFrame(kFrame); }
    // Adding 0.5 rounds to the nearest frame: 0.1 s is 6 frames even if the division gives
    // slightly less than 6.
    void seconds(float s) { frames(int(s / kFrame + 0.5f)); }
    // n counts from 1 to 13, like the CP numbers; the result is dereferenced, so the checkpoint
    // has to exist.
    CheckpointKrank& cp(int n) { return *run->checkpoint(n); }
    /// The car's collider goes through checkpoint n's arch.
    void pass(int n) { cp(n).onTriggerEnter(*carCollider); }
    // Takes the last object of that name. A name that doesn't exist also gives false, so a check
    // for hidden is only as good as its spelling.
    static bool shown(const std::string& name) {
        sky::GameObject* g = nullptr;
        sky::SceneManager::forEachObject([&](sky::GameObject& o) { if (o.name() == name) g = &o; });
        return g && g->activeSelf();
    }

    FakeCar car;
    FakeDisplay ui;
    FakeCamera cam;
    FakeScreens screens;
    std::unique_ptr<sky::Engine> engine;
    // These pointers are set by build() and belong to the scene, so they are valid only while
    // "Run" is loaded.
    sky::Rigidbody* body = nullptr;
    sky::BoxCollider* carCollider = nullptr;
    GateAnimator* gate = nullptr;
    sky::GameObject* block = nullptr;
    ManageMission* mm = nullptr;
    MissionKrank* run = nullptr;
};

} // namespace missions::test
