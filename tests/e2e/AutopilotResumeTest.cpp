// The autopilot takes over a run of "FreeFlight" resumed at any checkpoint, the way the end
// screen's respawn brings a player back: from the checkpoint's spawn point (the loading screen,
// the driver walking in, a standing start) it must finish the run without falling.
#include "app/GameHost.h"
#include "game/core/Config.h"
#include "game/missions/Autopilot.h"
#include "game/missions/ManageMission.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace sky::app;

namespace {

class AutopilotResume : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("skyrun-resume-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
        std::filesystem::remove_all(dataDir);
        Options o;
        o.headless = true;
        o.dataDir = dataDir.string();
        host = std::make_unique<GameHost>(o);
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

    std::filesystem::path dataDir;
    std::unique_ptr<GameHost> host;
};

TEST_P(AutopilotResume, FinishesWithoutAFallFromTheCheckpointsSpawnPoint) {
    const int cp = GetParam();
    seconds(1);
    ManageMission* mm = Config::myMissionManager.get();
    ASSERT_NE(mm, nullptr);
    mm->RetryMission(cp); // what RESPAWN on the end screen does
    std::string error;
    ASSERT_TRUE(host->setAutopilot(true, error)) << error;
    seconds(400);
    ASSERT_TRUE(host->runFinished()) << "still driving after 400 s";
    EXPECT_EQ(Autopilot::report().result, Autopilot::Result::Won);
    EXPECT_EQ(Autopilot::report().respawns, cp > 1 ? 1 : 0) << "only the respawn it was handed";
}

INSTANTIATE_TEST_SUITE_P(EveryCheckpoint, AutopilotResume, ::testing::Range(2, 14),
                         [](const ::testing::TestParamInfo<int>& info) { return "CP" + std::to_string(info.param); });

} // namespace
