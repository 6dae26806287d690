// The in-run screens of "FreeFlight" drawn off-screen at a small phone's, the reference, a
// desktop's and a large tablet's size: the display in a run, the count-down, pause, loss, win,
// loading, the low-frame-rate dialog and the achievement. Each picture is saved as a PNG (in
// $SKYRUN_SHOT_DIR, else the build folder) and checked where its panel must be.
#include "content/cars/CarContent.h"
#include "content/controls/ControlsContent.h"
#include "content/core/CoreContent.h"
#include "content/screens/ScreensContent.h"
#include "content/track/TrackContent.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UISystem.h"
#include "game/controls/ControlManager.h"
#include "game/core/Config.h"
#include "game/core/Fps.h"
#include "game/core/PrefKeys.h"
#include "game/missions/CheckpointKrank.h"
#include "game/missions/MissionKrank.h"
#include "game/screens/KrankUI.h"
#include "game/screens/LoadingMissionGui.h"
#include "game/screens/LostGui.h"
#include "game/screens/ManageDialog.h"
#include "game/screens/ManageGUI.h"
#include "game/screens/PauseGui.h"
#include "game/screens/ScreenLinks.h"
#include "game/screens/Toast.h"
#include "game/vehicle/CarPhysics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace sky;

struct Size { int w, h; };

class ScreensShotsTest : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        SceneManager::reset(false);
        Resources::clear();
        Preferences::deleteAll();
        Config::resetForTests();
        AudioListener::pause = false;
        Time::setTimeScale(1);
        const Size s = GetParam();
        RenderConfig cfg;
        cfg.backend = RenderBackend::Offscreen;
        cfg.width = s.w;
        cfg.height = s.h;
        renderer = std::make_unique<RenderSystem>(cfg);
        if (renderer->backend() != RenderBackend::Offscreen) GTEST_SKIP() << "EGL surfaceless (Mesa) is not available";
        Screen::setSize(s.w, s.h);
        ControlManager::forceTouch = true; // the phone's pads, as a player on a phone sees them
        Screen::setDpi(s.w >= 2000 ? 320 : 240);
        registerCoreContent();
        registerCarContent();
        registerControlsContent();
        registerTrackContent();
        registerScreensContent();
        auto& links = ScreenLinks::game();
        links.useDefaults();
        links.finishedCount = [] { return 1284; };
        links.playerCount = [] { return 35071; };
        links.RefreshFinished = nullptr;
        links.SetNewFinished = nullptr;
        links.loadScene = nullptr;
        engine = std::make_unique<Engine>();
        ui = std::make_unique<UISystem>();
        engine->addSystem(ui.get());
        ASSERT_TRUE(SceneManager::loadScene("FreeFlight"));
        frames(3);
        dialog = Config::MyManageDialog.get();
        ASSERT_NE(dialog, nullptr);
        const char* dir = std::getenv("SKYRUN_SHOT_DIR");
        if (!dir) dir = std::getenv("SKYRUN_BINARY_DIR");
        outDir = dir ? dir : ::testing::TempDir();
        std::filesystem::create_directories(outDir);
    }
    void TearDown() override {
        if (engine) engine->removeSystem(ui.get());
        SceneManager::reset(false);
        engine.reset();
        ui.reset();
        renderer.reset();
        Resources::clear();
        Preferences::deleteAll();
        ScreenLinks::game().useDefaults();
        ControlManager::forceTouch = false;
        Config::resetForTests();
        AudioListener::pause = false;
        Time::setTimeScale(1);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            Draw2D::clear(); // the renderer, which clears what the UI drew, is mostly not in the loop
            engine->runFrame(1.0f / 60);
        }
    }
    void seconds(float s) { frames(int(s * 60 + 0.5f)); }

    /// Draws a frame, saves it as "screens_<name>_<w>x<h>.png" and returns it.
    /// The renderer joins for that one frame only, so the seconds before it cost no drawing.
    const Texture2D& shot(const std::string& name) {
        engine->addSystem(renderer.get());
        frames(1);
        engine->removeSystem(renderer.get());
        Texture2D& img = picture;
        EXPECT_TRUE(renderer->readFrame(img));
        const Size s = GetParam();
        const std::string file = outDir + "/screens_" + name + "_" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png";
        EXPECT_TRUE(img.savePNG(file)) << file;
        return img;
    }
    /// The pixel at a point given in fractions of the picture (0,0 bottom left).
    static Color at(const Texture2D& img, float fx, float fy) {
        return img.getPixel(int(fx * float(img.width() - 1)), int(fy * float(img.height() - 1)));
    }
    /// A panel of the house style: deep blue, darker than the sky and sea behind it.
    static void expectPanel(const Texture2D& img, float fx, float fy, const char* what) {
        expectPanelColour(at(img, fx, fy), what);
    }
    /// The same at a point of the reference canvas given from the screen's centre (the dialogs
    /// are centred; the canvas keeps all of 800 x 480 on screen).
    static void expectPanelNearCentre(const Texture2D& img, float x, float y, const char* what) {
        const float scale = std::min(float(img.width()) / 800, float(img.height()) / 480);
        expectPanelColour(img.getPixel(int(float(img.width()) / 2 + x * scale), int(float(img.height()) / 2 + y * scale)), what);
    }
    static void expectPanelColour(Color c, const char* what) {
        EXPECT_LT(c.r, 0.3f) << what;
        EXPECT_LT(c.g, 0.35f) << what;
        EXPECT_GT(c.b, c.r) << what;
    }

    void runAt(int cp, bool inOneGo, bool bestCp, bool bestTime, float time) {
        auto* k = Config::MyKrank.get();
        ASSERT_NE(k, nullptr);
        k->CurrentCheck = k->checkpoint(cp);
        k->InOneGO = inOneGo;
        k->bestCp = bestCp;
        k->bestTime = bestTime;
        k->currentTime = time;
    }
    KrankUI* hud() { return GameObject::findObjectOfType<KrankUI>(); }

    /// The display as in a run at checkpoint 6, driving with the pads up.
    void inRun() {
        seconds(2.2f);
        Config::Step = Config::stepInGame;
        Config::PlayerControl = Config::PlayerControlEnum::Car;
        if (auto* g = Config::MyGUI.get()) g->ChangeControl();
        if (auto* all = Config::AllControl.get()) all->setActive(true);
        dialog->GetInOutCarUI(0);
        KrankUI* ui = hud();
        ASSERT_NE(ui, nullptr);
        ui->SetEnableMission();
        ui->SetTime(83.45f);
        ui->SetCP(6);
        Config::COINS = 1250;
        ui->SetCoins(1250);
        ui->SetNosFill(0.65f);
        ui->SetInOneGo(0);
        seconds(0.5f);
    }
    void carSpeed(float ms) {
        if (auto* car = Config::MyPlayer.get()) car->Speed = ms;
    }

    std::unique_ptr<RenderSystem> renderer;
    std::unique_ptr<UISystem> ui;
    std::unique_ptr<Engine> engine;
    ManageDialog* dialog = nullptr;
    std::string outDir;
    Texture2D picture{1, 1};
};

TEST_P(ScreensShotsTest, HeadsUpDisplayInARunWithTheSplitPopup) {
    inRun();
    hud()->SetCoinsEarn(1200, 50);
    hud()->ShowCheckpointTime(83.45f, -1.32f);
    seconds(0.6f);
    carSpeed(41.2f);
    const Texture2D& img = shot("hud");
    expectPanel(img, 0.08f, 0.93f, "the clock's panel, top left");
    expectPanel(img, 0.5f, 0.05f, "the speedometer, bottom centre");
}

TEST_P(ScreensShotsTest, NoticesOfTheRun) {
    inRun();
    hud()->SetBonusNos();
    hud()->SetCPNoNos(true);
    hud()->ChangeSpeed();
    hud()->SetPenality("RESPAWN\n+3sec", Color{1, 0, 0, 1});
    hud()->SetInOneGo(2);
    dialog->GetInOutCarUI(2);
    seconds(0.4f);
    shot("notices");
}

TEST_P(ScreensShotsTest, CountDown) {
    inRun();
    hud()->StartRace();
    seconds(0.8f);
    shot("countdown");
}

TEST_P(ScreensShotsTest, PauseScreen) {
    inRun();
    dialog->pauseMenu->askForPause();
    seconds(0.5f);
    const Texture2D& img = shot("pause");
    expectPanelNearCentre(img, 290, -150, "the options side of the pause panel");
}

TEST_P(ScreensShotsTest, LossWithTheRespawnPanel) {
    inRun();
    runAt(6, false, false, false, 83.45f);
    Config::LostDirectShow = true;
    dialog->myLostGui->showLost(true, 0);
    seconds(0.6f);
    const Texture2D& img = shot("loss");
    expectPanelNearCentre(img, -325, -100, "the end panel");
    dialog->myLostGui->CallbackRewardFinish();
    seconds(0.3f);
    shot("loss_reward_toast");
}

TEST_P(ScreensShotsTest, WinWithItsRewardAndTheFireworks) {
    inRun();
    runAt(13, true, true, true, 171.28f);
    dialog->myLostGui->showLost(true, 1);
    seconds(4.3f); // the screen after 3 s, its coins from 4 s
    const Texture2D& img = shot("win");
    expectPanelNearCentre(img, -325, -100, "the end panel");
    dialog->ShowAchievmentNow();
    seconds(0.7f);
    shot("achievement");
}

TEST_P(ScreensShotsTest, LoadingScreen) {
    PrefKeys::bestcp.set(9);
    PrefKeys::cpTime(9).set(118.64f);
    Config::COINS = 3420;
    Config::STARS = 7;
    dialog->myLoadingGui->showLoadingMission(true);
    seconds(0.2f);
    const Texture2D& img = shot("loading");
    expectPanelNearCentre(img, -285, 0, "the loading panel");
}

TEST_P(ScreensShotsTest, LowFrameRateDialog) {
    inRun();
    auto* fps = GameObject::find("Fps")->getComponent<Fps>();
    fps->ShowCheckFpsDialog();
    frames(2);
    const Texture2D& img = shot("lowfps");
    expectPanelNearCentre(img, -245, -30, "the dialog");
    EXPECT_EQ(Config::Step, Config::stepPauseLowFps);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreensShotsTest,
                         ::testing::Values(Size{640, 360}, Size{800, 480}, Size{1280, 720}, Size{1920, 1080}, Size{2560, 1600}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

} // namespace
