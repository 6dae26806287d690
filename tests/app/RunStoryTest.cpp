// A whole run of "FreeFlight" through the automation driver, from an empty data folder, the way
// a player lives it: the driver walks into the car, the first throttle starts play, the start
// line starts the count-down and opens the barrier, checkpoints pay and store coins, a drive into
// the water loses the run, RESPAWN and GO bring it back, and the run is finished with the win
// screen and its stars. The same start is then played on the touch pads.
#include "app/Automation.h"
#include "app/GameHost.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/Character.h"
#include "game/core/Config.h"
#include "game/missions/ManageMission.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <string>

using nlohmann::json;
using namespace sky::app;

namespace {

constexpr int kCar = 0, kCharacter = 1;
constexpr int kStepInGame = 1, kStepReady = 5, kStepLost = 6, kStepLoading = 8, kStepWon = 9;

class RunStory : public ::testing::Test {
protected:
    void open(bool touch) {
        dataDir = std::filesystem::temp_directory_path() /
                  ("skyrun-story-" + std::to_string(::getpid()) + (touch ? "-touch" : ""));
        std::filesystem::remove_all(dataDir);
        Options o;
        o.automation = true;
        o.headless = true;
        o.touch = touch;
        o.dataDir = dataDir.string();
        host = std::make_unique<GameHost>(o);
        std::string error;
        ASSERT_TRUE(host->start("FreeFlight", error)) << error;
        driver = std::make_unique<AutomationDriver>(*host);
    }
    void TearDown() override {
        driver.reset();
        host.reset();
        std::filesystem::remove_all(dataDir);
    }

    json send(const json& cmd) {
        json answer = json::parse(driver->handle(cmd.dump()));
        return answer;
    }
    json ok(const json& cmd) {
        json a = send(cmd);
        EXPECT_TRUE(a.value("ok", false)) << cmd.dump() << " -> " << a.dump();
        return a;
    }
    json state() { return ok({{"cmd", "state"}}); }
    /// Advances until the state field equals `value`; fails the test with the state otherwise.
    json until(const std::string& field, const json& value, double timeout) {
        json a = send({{"cmd", "until"}, {"field", field}, {"equals", value}, {"timeout", timeout}});
        EXPECT_TRUE(a.value("ok", false)) << field << " never became " << value.dump() << ": " << a.dump();
        return a;
    }
    json pref(const std::string& key) { return ok({{"cmd", "prefs"}, {"key", key}})["value"]; }
    /// The path of the visible UI text that shows exactly `text`, or "" when none does.
    std::string visibleText(const std::string& text) {
        json a = ok({{"cmd", "findText"}, {"text", text}});
        for (const auto& p : a["paths"]) {
            json g = ok({{"cmd", "get"}, {"path", p}});
            if (g.value("visible", false)) return p.get<std::string>();
        }
        return "";
    }
    /// Waits up to `seconds` of game time for a visible, pressable `text` and presses it.
    bool pressWhenShown(const std::string& text, double seconds) {
        for (double t = 0; t < seconds; t += 0.25) {
            std::string path = visibleText(text);
            if (!path.empty() && ok({{"cmd", "get"}, {"path", path}}).value("interactable", false))
                return ok({{"cmd", "click"}, {"path", path}}).value("ok", false);
            ok({{"cmd", "seconds"}, {"s", 0.25}});
        }
        return false;
    }
    void axis(const char* name, double v) { ok({{"cmd", "axis"}, {"name", name}, {"value", v}}); }

    std::filesystem::path dataDir;
    std::unique_ptr<GameHost> host;
    std::unique_ptr<AutomationDriver> driver;
};

TEST_F(RunStory, AWholeRunWithALossARespawnAndAWin) {
    open(false);
    // (1)-(2) The intro: the driver is created beside the car and walks in by himself.
    json s = state();
    EXPECT_EQ(s["scene"], "FreeFlight");
    EXPECT_EQ(s["playerControl"], kCharacter);
    EXPECT_EQ(pref("coins"), nullptr); // an empty store
    until("playerControl", kCar, 30);
    until("step", kStepReady, 10);

    // (3) The first throttle starts play.
    axis("Vertical", 1);
    until("step", kStepInGame, 5);
    axis("Vertical", 0);

    // (4) The autopilot drives through the start line: the clock starts below zero (the count-
    // down) and the barrier opens in time for the car to pass it.
    ok({{"cmd", "autopilot"}, {"on", true}});
    until("missionStep", 1, 60);
    EXPECT_LT(state()["clock"].get<double>(), 0.0);

    // (5) Two checkpoints, their coins paid and stored.
    until("checkpoint", 3, 120);
    s = state();
    EXPECT_GE(s["clock"].get<double>(), 0.0);
    EXPECT_GT(s["coins"].get<int>(), 0);
    EXPECT_EQ(pref("coins"), s["coins"]);
    EXPECT_EQ(pref("bestcp"), 2);
    EXPECT_GT(pref("cp1-time").get<double>(), 0.0);
    EXPECT_GT(pref("cp2-time").get<double>(), pref("cp1-time").get<double>());

    // (7) Off the side into the water: the run is lost and the end screen offers the respawn.
    ok({{"cmd", "autopilot"}, {"on", false}});
    axis("Vertical", 1);
    axis("Horizontal", 1);
    until("step", kStepLost, 30);
    axis("Vertical", 0);
    axis("Horizontal", 0);
    ASSERT_TRUE(pressWhenShown("复活", 8)) << "no respawn button on the loss screen";
    until("step", kStepLoading, 5);
    ASSERT_TRUE(pressWhenShown("开始", 3)) << "no GO (开始) on the loading screen";
    s = until("step", kStepReady, 10)["state"];
    EXPECT_EQ(s["checkpoint"], 3);

    // (6) The autopilot finishes the run at checkpoint 13.
    const int starsBefore = state()["stars"].get<int>();
    ok({{"cmd", "autopilot"}, {"on", true}});
    s = until("step", kStepWon, 600)["state"];
    ok({{"cmd", "seconds"}, {"s", 4}});
    EXPECT_FALSE(visibleText("你赢了").empty()) << "no win screen";
    EXPECT_GT(state()["stars"].get<int>(), starsBefore);
    EXPECT_EQ(pref("bestcp"), 13);
    EXPECT_EQ(pref("stars"), state()["stars"]);
    for (int cp = 1; cp <= 13; ++cp) EXPECT_TRUE(pref("cp" + std::to_string(cp) + "-time").is_number()) << cp;
    EXPECT_GT(pref("cp13-time").get<double>(), pref("cp12-time").get<double>());
    // A run with a respawn is not one in one go.
    EXPECT_EQ(pref("finished_inonego"), nullptr);
}

TEST_F(RunStory, TheTouchPadsDriveToTheFirstCheckpoint) {
    open(true);
    until("playerControl", kCar, 30);
    until("step", kStepReady, 10);
    // The throttle pad's forward area (its upper right; pixel rectangles grow upwards), pressed the
    // way a finger does and held for the whole drive down the straight to checkpoint 1.
    json pad = ok({{"cmd", "find"}, {"name", "GuiPadThrottle"}});
    ASSERT_FALSE(pad["paths"].empty()) << pad.dump();
    json where = ok({{"cmd", "get"}, {"path", pad["paths"][0]}});
    ASSERT_TRUE(where.contains("rect")) << where.dump();
    const auto r = where["rect"];
    const double x = r[0].get<double>() + r[2].get<double>() * 0.75;
    const double y = r[1].get<double>() + r[3].get<double>() * 0.75;
    ok({{"cmd", "touch"}, {"id", 0}, {"x", x}, {"y", y}, {"phase", "began"}});
    until("step", kStepInGame, 5);
    ok({{"cmd", "touch"}, {"id", 0}, {"x", x}, {"y", y}, {"phase", "stationary"}});
    until("checkpoint", 2, 120);
    ok({{"cmd", "touch"}, {"id", 0}, {"x", x}, {"y", y}, {"phase", "ended"}});
    EXPECT_EQ(pref("bestcp"), 1);
}

TEST_F(RunStory, ADriverWhoFallsIntoTheSeaOnFootLosesTheRun) {
    open(false);
    until("playerControl", kCar, 30);
    until("step", kStepReady, 10);
    axis("Vertical", 1);
    ok({{"cmd", "seconds"}, {"s", 1}});
    axis("Vertical", 0);
    ok({{"cmd", "seconds"}, {"s", 2}});
    ok({{"cmd", "key"}, {"name", "R"}, {"down", true}});
    ok({{"cmd", "frames"}, {"n", 2}});
    ok({{"cmd", "key"}, {"name", "R"}, {"down", false}});
    until("playerControl", kCharacter, 10);
    ok({{"cmd", "seconds"}, {"s", 1}});
    // Over the rail and down: the walking body dropped beside the road, far above the sea.
    Character* driver = Config::MyCharacter.get();
    ASSERT_NE(driver, nullptr);
    sky::Rigidbody* body = driver->body.get();
    ASSERT_NE(body, nullptr);
    body->transform().setPosition(body->position() + sky::Vector3{40, 0, 0});
    body->setVelocity({0, 0, 0});
    json s = until("step", kStepLost, 15)["state"];
    EXPECT_EQ(s["playerControl"], 2) << "he ragdolls";
}

TEST_F(RunStory, ACarWaitingOnASlopeStaysPutUntilTheFirstInput) {
    open(false);
    until("playerControl", kCar, 30);
    until("step", kStepReady, 10);
    // Checkpoint 7's spawn point stands on the road down into the tunnel.
    ASSERT_NE(Config::myMissionManager.get(), nullptr);
    Config::myMissionManager->RetryMission(7);
    ok({{"cmd", "frames"}, {"n", 2}});
    Config::myMissionManager->onClickLaunchMission();
    until("playerControl", kCharacter, 5);
    until("playerControl", kCar, 30);
    until("step", kStepReady, 10);
    const json before = state()["carPosition"];
    ok({{"cmd", "seconds"}, {"s", 10}});
    json s = state();
    EXPECT_EQ(s["step"], kStepReady);
    double moved = 0;
    for (int i = 0; i < 3; ++i) moved += std::pow(s["carPosition"][i].get<double>() - before[i].get<double>(), 2);
    EXPECT_LT(std::sqrt(moved), 0.3) << "the car rolled while it waited";
    // The first throttle lets it go.
    axis("Vertical", 1);
    ok({{"cmd", "seconds"}, {"s", 3}});
    EXPECT_GT(state()["speedKmh"].get<double>(), 20.0);
}

} // namespace
