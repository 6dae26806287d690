// The autopilot drives "FreeFlight" as a good player would, whatever it is handed: every car of
// the garage from the start line, and a run resumed at any checkpoint the way the end screen's
// respawn brings a player back (the loading screen, the driver walking in, a standing start at
// the checkpoint's spawn point). Each time it must finish without falling.
#include "app/GameHost.h"
#include "engine/platform/Preferences.h"
#include "game/core/Config.h"
#include "game/missions/Autopilot.h"
#include "game/missions/ManageMission.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace sky::app;

namespace {

class AutopilotRun : public ::testing::TestWithParam<int> {
protected:
    void open(const std::string& tag, int carId) {
        dataDir = std::filesystem::temp_directory_path() /
                  ("skyrun-autopilot-" + std::to_string(::getpid()) + "-" + tag + std::to_string(GetParam()));
        std::filesystem::remove_all(dataDir);
        Options o;
        o.headless = true;
        o.dataDir = dataDir.string();
        host = std::make_unique<GameHost>(o);
        sky::Preferences::setInt("car-id", carId); // the garage's choice, read when the run's car is built
        std::string error;
        ASSERT_TRUE(host->start("FreeFlight", error)) << error;
    }
    void TearDown() override {
        host.reset();
        std::filesystem::remove_all(dataDir);
    }
    void seconds(float s) {
        for (int f = 0; f < int(s / host->frameTime()) && !host->runFinished(); ++f) host->frame();
    }
    void driveToTheEnd() {
        std::string error;
        ASSERT_TRUE(host->setAutopilot(true, error)) << error;
        seconds(400);
        ASSERT_TRUE(host->runFinished()) << "still driving after 400 s";
        EXPECT_EQ(Autopilot::report().result, Autopilot::Result::Won);
    }

    std::filesystem::path dataDir;
    std::unique_ptr<GameHost> host;
};

using EveryCar = AutopilotRun;
using EveryCheckpoint = AutopilotRun;

TEST_P(EveryCar, FinishesTheRunInOneGo) {
    open("car", GetParam());
    driveToTheEnd();
    EXPECT_EQ(Autopilot::report().respawns, 0);
}

TEST_P(EveryCheckpoint, FinishesWithoutAFallFromItsSpawnPoint) {
    const int cp = GetParam();
    open("cp", 0);
    seconds(1);
    ManageMission* mm = Config::myMissionManager.get();
    ASSERT_NE(mm, nullptr);
    mm->RetryMission(cp); // what RESPAWN on the end screen does
    driveToTheEnd();
    EXPECT_EQ(Autopilot::report().respawns, 1) << "only the respawn it was handed";
}

INSTANTIATE_TEST_SUITE_P(Garage, EveryCar, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& info) { return "Car" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(Run, EveryCheckpoint, ::testing::Range(2, 14),
                         [](const ::testing::TestParamInfo<int>& info) { return "CP" + std::to_string(info.param); });

} // namespace
