// The in-run screens on the real "FreeFlight" objects: names and texts, one dialog at a time,
// the speedometer, the pad layout, the end screen's panels and rewards, pause and retry, the
// quality slider, the loading screen's records, the toast, the watchdog and the achievement.
#include "ScreensTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Button.h"
#include "game/core/Fps.h"
#include "game/core/PrefKeys.h"
#include "game/screens/Achievement.h"
#include "game/screens/KrankUI.h"
#include "game/screens/LoadingMissionGui.h"
#include "game/screens/ManageGUI.h"
#include "game/screens/Toast.h"

#include <functional>

namespace screens::test {
namespace {

// Runs the in-run screens inside a built scene: a test puts the run in a state, opens a screen
// through its own method or by simulated keys and clicks, steps the clock with frames or seconds,
// then reads visibility and texts by object path. Delays are checked from both sides, just before
// and just after they end. Config holds the live state and PrefKeys the stored one, so tests that
// change a setting often check both. Tests that need play under way first let 2.5 s pass for the
// intro.
TEST_F(ScreensSceneTest, EveryNamedObjectExistsWithItsChineseText) {
    for (const char* name : {"GuiManager", "PauseBox", "LostBox", "LoadingBox", "Fps", "CanvasUI", "ControlManager/ALL_Control",
                             "ControlManager/ALL_Control/CAR_Control", "ControlManager/ALL_Control/CHAR_Control",
                             "ToastCanvas/Toast", "CanvasUI/InGame/GetInCar", "CanvasUI/InGame/GetOutCar"})
        EXPECT_NE(obj(name), nullptr) << name;
    EXPECT_NE(obj("Fps")->getComponent<Fps>(), nullptr);
    EXPECT_NE(obj("PauseBox")->getComponent<PauseGui>(), nullptr);
    struct Row { const char* path; const char* text; };
    const Row rows[] = {
        {"PauseBox/CanvasMenu/Pause/btResume/Text", "恢复"},
        {"PauseBox/CanvasMenu/Pause/btRetry/Text", "重试/复活"},
        {"PauseBox/CanvasMenu/Pause/btHome/Text", "车库"},
        {"PauseBox/CanvasMenu/Pause/TitlePause/TitleText", "暂停"},
        {"PauseBox/CanvasMenu/Pause/toggleControl/toggleLeft/Text", "左手模式"},
        {"LostBox/CanvasMenu/WinLost/Cp/Text", "关卡"},
        {"LostBox/CanvasMenu/WinLost/Time/Text", "时间"},
        {"LostBox/CanvasMenu/WinLost/ContentWin/btMenu/Text", "车库"},
        {"LostBox/CanvasMenu/WinLost/ContentWin/btRetry/Text", "重试"},
        {"LostBox/CanvasMenu/WinLost/ContentWin/btRetry/Text/Cp (1)", "关卡 1"},
        {"LostBox/CanvasMenu/WinLost/ContentLost/btRespawn/Text", "复活"},
        {"LostBox/CanvasMenu/WinLost/TitleWin/TitleText", "你赢了"},
        {"LostBox/CanvasMenu/WinLost/TitleLost/TitleText", "你输了"},
        {"CanvasUI/InGame/Garage/Fill/Cp (2)", "你确定吗？"},
        {"LoadingBox/CanvasMenu/Loading/BtGo/Text", "开始"},
        {"LoadingBox/CanvasMenu/Loading/BtAbort/Text", "取消"},
        {"LoadingBox/CanvasMenu/Loading/Best", "最佳纪录"},
        {"Fps/CanvasMenu/LowFps/btFaster/Text", "提高性能"},
    };
    for (const Row& r : rows) EXPECT_EQ(textAt(r.path), r.text) << r.path;
    EXPECT_FALSE(visible("LostBox/CanvasMenu/WinLost/LeaderboardTitle"));
}

TEST_F(ScreensSceneTest, OnlyOneDialogIsEverUpAndTheRunInterfaceOnlyWhenNone) {
    struct Step { const char* what; void (ManageDialog::*show)(bool); bool yes; const char* up; };
    // The steps build on each other: each dialog opens while the previous one is still up, so a
    // row passes only if opening also closes the other. The last row closes the low frame rate
    // dialog and expects none.
    const Step steps[] = {
        {"end screen", &ManageDialog::showLost, true, "LostBox/CanvasMenu"},
        {"pause over the end screen", &ManageDialog::showPause, true, "PauseBox/CanvasMenu"},
        {"loading", &ManageDialog::showLoadingMission, true, "LoadingBox/CanvasMenu"},
        {"low frame rate", &ManageDialog::showPauseLowFps, true, "Fps/CanvasMenu"},
        {"low frame rate closed", &ManageDialog::showPauseLowFps, false, nullptr},
    };
    const char* dialogs[] = {"LostBox/CanvasMenu", "PauseBox/CanvasMenu", "LoadingBox/CanvasMenu", "Fps/CanvasMenu"};
    for (const Step& s : steps) {
        // std::invoke rather than (dialog->*s.show): GCC 12's sanitizer checks the wrong pointer
        // when a member-function pointer is called on a member of the fixture.
        std::invoke(s.show, dialog, s.yes);
        // The null check comes first because building a std::string from a null pointer is
        // undefined, and the last step has no dialog.
        for (const char* d : dialogs) EXPECT_EQ(visible(d), s.up && std::string(d) == s.up) << s.what << ": " << d;
        // Canvas is up with whichever dialog is open, and CanvasUI, the run interface, is its
        // exact opposite.
        EXPECT_EQ(visible("Canvas"), s.up != nullptr) << s.what;
        EXPECT_EQ(visible("CanvasUI"), s.up == nullptr) << s.what;
    }
}

TEST_F(ScreensSceneTest, SpeedometerRoundsToWholeKilometresPerHour) {
    // The rows fit a factor of 4 from the input to the shown figure: 25.1 gives 100.4, shown as
    // 100, and 25.2 gives 100.8, shown as 101. Reversing at -14.75 shows 59 without a sign.
    const std::pair<float, const char*> rows[] = {{25, "100"}, {25.1f, "100"}, {25.2f, "101"}, {0, "0"}, {-14.75f, "59"}};
    for (auto [speed, shown] : rows) {
        std::string out;
        ManageDialog::formatSpeed(out, speed);
        EXPECT_EQ(out, std::string(shown) + "\n<size=24>km/h</size>") << speed;
    }
}

TEST_F(ScreensSceneTest, GetInOutButtonsApplyAChangeOrAReset) {
    // Status 1 offers getting in and status 2 getting out. The dialog remembers the last status
    // and touches the buttons only when it changes.
    dialog->GetInOutCarUI(1);
    EXPECT_TRUE(shown(dialog->GetInCar));
    EXPECT_FALSE(shown(dialog->GetOutCar));
    dialog->GetInCar->setActive(false); // someone else hid it: the same status does not re-apply
    dialog->GetInOutCarUI(1);
    EXPECT_FALSE(dialog->GetInCar->activeSelf());
    // Forgetting the remembered status is what lets the same value 1 take effect again.
    dialog->ResetStatusInterractCar();
    dialog->GetInOutCarUI(1);
    EXPECT_TRUE(dialog->GetInCar->activeSelf());
    dialog->GetInOutCarUI(2);
    EXPECT_FALSE(dialog->GetInCar->activeSelf());
    EXPECT_TRUE(dialog->GetOutCar->activeSelf());
    // A restart puts the driver on foot beside the car: the get-out button goes with the reset.
    dialog->ResetStatusInterractCar();
    EXPECT_FALSE(dialog->GetOutCar->activeSelf());
    EXPECT_FALSE(dialog->GetInCar->activeSelf());
}

TEST_F(ScreensSceneTest, PadSizesFollowTheScreenProfile) {
    struct Row { const char* device; float ratio, dpi; bool tablet, mini; float size, margin; };
    const Row rows[] = {
        {"Mini phone 640 px", 0.8f, 240, false, true, 163.2f, 16.0f},
        {"large tablet 320 dpi", 3.2f, 320, true, false, 452.68f, 99.90f},
        {"reference phone", 1.0f, 160, false, false, 198.0f, 32.0f},
    };
    auto* gui = Config::MyGUI.get();
    ASSERT_NE(gui, nullptr);
    for (const Row& r : rows) {
        // The screen profile lives in global Config fields, so each row writes all five; a tablet
        // flag left from the row before would select the wrong sizes.
        Config::WidthRatio = r.ratio;
        Config::screenDPI = r.dpi;
        Config::Tablette = r.tablet;
        Config::MiniTablette = false;
        Config::Mini = r.mini;
        gui->computeSizes();
        // The expected sizes are rounded to two decimals at most, hence a tolerance instead of an
        // exact comparison.
        EXPECT_NEAR(gui->size_Pad, r.size, 0.05f) << r.device;
        EXPECT_NEAR(gui->pad_32, r.margin, 0.05f) << r.device;
    }
}

TEST_F(ScreensSceneTest, LossShowsTheRespawnPanelFromTheSecondCheckpointOn) {
    struct Row { int cp; bool respawnPanel; };
    for (Row r : {Row{1, false}, Row{2, true}, Row{7, true}}) {
        runAt(r.cp);
        // This flag skips the 3 s wait before the loss screen. It is set again in each row because
        // showing the screen clears it.
        Config::LostDirectShow = true;
        lost->showLost(true, 0);
        frames(1);
        EXPECT_TRUE(visible("LostBox/CanvasMenu")) << r.cp;
        EXPECT_EQ(shown(lost->goLost), r.respawnPanel) << r.cp;
        // A loss at checkpoint 1 borrows the panel of the win screen, while the title checks below
        // still demand the lost title and no win reward. Reusing goWin therefore does not mean the
        // run was won.
        EXPECT_EQ(shown(lost->goWin), !r.respawnPanel) << r.cp << ": garage and retry before checkpoint 1";
        EXPECT_TRUE(shown(lost->goTitleLost));
        EXPECT_FALSE(shown(lost->goTitleWin));
        EXPECT_FALSE(shown(lost->goWinReward));
        EXPECT_EQ(text(lost->textRespawnCP), "关卡 " + std::to_string(r.cp));
        EXPECT_EQ(text(lost->textCP), std::to_string(r.cp) + "/13");
    }
    // No fetch yet: the counter says 0 of 0.
    EXPECT_EQ(text(lost->textLeaderboard), LostGui::leaderboardLine(0, 0, 22));
}

TEST_F(ScreensSceneTest, WinsCountAndUnlockByTheirNumber) {
    struct Row { int earlierWins; bool inOneGo; bool special, car; const char* next; int posted; };
    // The win being shown is number earlierWins + 1. Wins 1 and 3 unlock the car, wins 2 and 4 the
    // texture, and the fifth nothing. The next-reward line names the other kind until the fourth
    // win, where it goes empty. A win with respawns still counts and unlocks, but is not posted.
    const Row rows[] = {
        {0, true, true, true, "下一个奖励 : 纹理", 1},
        {1, true, true, false, "下一个奖励 : 车辆", 1},
        {3, true, true, false, "", 1},
        {4, true, false, false, "", 1},
        {2, false, true, true, "下一个奖励 : 纹理", 0}, // after respawns: counted, not posted
    };
    for (const Row& r : rows) {
        PrefKeys::finishedrun.set(r.earlierWins);
        // Reset in each row so that the check below sees the posts of this win alone.
        newFinished = 0;
        runAt(13, r.inOneGo, false, true);
        lost->showLost(true, 1);
        // 2.9 s and then 0.2 s more straddle the 3 s wait, so a delay that is too short fails here
        // and one that is too long fails at the assertion below.
        seconds(2.9f);
        EXPECT_FALSE(visible("LostBox/CanvasMenu")) << "the win waits 3 s";
        seconds(0.2f);
        ASSERT_TRUE(visible("LostBox/CanvasMenu"));
        EXPECT_EQ(PrefKeys::finishedrun.get(), r.earlierWins + 1);
        EXPECT_EQ(shown(lost->goSpecialReward), r.special) << r.earlierWins;
        EXPECT_EQ(shown(lost->goSpecialCar), r.special && r.car) << r.earlierWins;
        EXPECT_EQ(shown(lost->goSpecialTexture), r.special && !r.car) << r.earlierWins;
        EXPECT_EQ(text(lost->specialTextNext), r.next);
        EXPECT_EQ(newFinished, r.posted);
        EXPECT_EQ(shown(lost->goInOneGo), r.inOneGo);
        EXPECT_TRUE(shown(lost->goWin) && shown(lost->goTitleWin) && shown(lost->goWinReward));
        EXPECT_FALSE(shown(lost->goLost));
        EXPECT_TRUE(shown(lost->goLeaderboardHighScore));
        // The screen is closed before the next row, or its check that the win is still hidden
        // would find this one.
        lost->showLost(false, 0);
        seconds(1.5f); // the win's coins fly in the meantime
    }
}

TEST_F(ScreensSceneTest, RetryFromPauseOpensTheLossScreenAtOnceWithTimeRunning) {
    seconds(2.5f);
    runAt(4);
    auto* pause = dialog->pauseMenu.get();
    ASSERT_NE(pause, nullptr);
    pause->askForPause();
    EXPECT_EQ(Config::Step, Config::stepPause);
    EXPECT_EQ(sky::Time::timeScale(), 0);
    EXPECT_TRUE(visible("PauseBox/CanvasMenu"));
    frames(3);
    pause->onClick_Retry();
    // Pausing stopped the clock, and retry must start it again at once, before a single frame has
    // run.
    EXPECT_EQ(sky::Time::timeScale(), 1);
    frames(1);
    EXPECT_TRUE(visible("LostBox/CanvasMenu"));
    EXPECT_FALSE(visible("PauseBox/CanvasMenu"));
    EXPECT_TRUE(shown(lost->goLost));
    // The flag serves one showing only; left set, the next real loss would skip its wait.
    EXPECT_FALSE(Config::LostDirectShow);
}

TEST_F(ScreensSceneTest, PauseAnswersTheKeyboardAndTheMouse) {
    seconds(2.5f);
    // Resuming must return to whatever step the pause interrupted, so the test keeps that step
    // instead of naming one.
    const int before = Config::Step;
    tap(sky::Key::Escape);
    ASSERT_EQ(Config::Step, Config::stepPause) << "Escape is the back key";
    auto* pause = dialog->pauseMenu.get();
    // The screen opens with the focus frame on resume; arrows move it, Return presses what it holds.
    EXPECT_EQ(sky::UISystem::currentSelectedGameObject(), obj("PauseBox/CanvasMenu/Pause/btResume"));
    EXPECT_TRUE(visible("PauseBox/CanvasMenu/Pause/btResume/Focus"));
    EXPECT_FALSE(visible("PauseBox/CanvasMenu/Pause/btRetry/Focus"));
    tap(sky::Key::Down);
    EXPECT_FALSE(visible("PauseBox/CanvasMenu/Pause/btResume/Focus"));
    EXPECT_TRUE(visible("PauseBox/CanvasMenu/Pause/btRetry/Focus"));
    tap(sky::Key::Up);
    // The focus order is a ring: the first Up goes from retry to resume, the second wraps to the
    // slider. The Down that follows wraps back to resume, which is what Return then presses.
    tap(sky::Key::Up); // round to the slider, the last control
    EXPECT_TRUE(visible("PauseBox/CanvasMenu/Pause/toggleControl/sliderQuality/Focus"));
    tap(sky::Key::Down);
    tap(sky::Key::Return);
    EXPECT_EQ(Config::Step, before);
    EXPECT_EQ(sky::Time::timeScale(), 1);
    EXPECT_FALSE(visible("PauseBox/CanvasMenu"));
    // The mouse: pause again, then a click on the wheel mode and on resume.
    pause->askForPause();
    // The screen gets two frames to come up before a click is aimed at one of its controls.
    frames(2);
    clickAt("PauseBox/CanvasMenu/Pause/toggleControl/btWheel");
    EXPECT_EQ(Config::PadMode, 2);
    EXPECT_EQ(text(pause->textControl), "控制 : 车轮");
    clickAt("PauseBox/CanvasMenu/Pause/btResume");
    EXPECT_NE(Config::Step, Config::stepPause);
}

TEST_F(ScreensSceneTest, ANewSplitPopupReplacesTheOneStillUp) {
    seconds(2.5f);
    auto* ui = sky::GameObject::findObjectOfType<KrankUI>();
    ASSERT_NE(ui, nullptr);
    auto popups = [ui] {
        int n = 0;
        for (int i = 0; i < ui->transform().childCount(); ++i)
            if (ui->transform().child(i)->gameObject().name().rfind("CheckpointTime", 0) == 0) ++n;
        return n;
    };
    // Children already carrying the prefix are counted first, so the test measures what the two
    // calls add and not a total.
    const int before = popups();
    ui->ShowCheckpointTime(5.9f, -0.4f);
    // The first popup lasts 7 s and 30 frames leave it up, so the second call has something to
    // replace. Without the replacement the count would be before + 2.
    frames(30);
    ui->ShowCheckpointTime(12.8f, 0.3f);
    frames(1);
    EXPECT_EQ(popups(), before + 1) << "two checkpoints within 7 s show one split";
}

TEST_F(ScreensSceneTest, ThePauseScreensSoundSwitchMutesEverythingAndIsStored) {
    seconds(2.5f);
    auto* pause = dialog->pauseMenu.get();
    pause->askForPause();
    frames(2);
    // The switch reads the opposite way to the setting: on means muteAll is false and the stored
    // value is 0.
    EXPECT_TRUE(pause->optSound->isOn()) << "sound is on from an empty store";
    clickAt("PauseBox/CanvasMenu/Pause/toggleControl/toggleSound");
    EXPECT_TRUE(Config::muteAll);
    EXPECT_EQ(PrefKeys::muteall.get(), 1);
    clickAt("PauseBox/CanvasMenu/Pause/btResume");
    // Resuming may lift the pause on the audio listener only when sound is on; lifting it
    // regardless would undo the player's mute.
    EXPECT_TRUE(sky::AudioListener::pause) << "resuming keeps the sound off";
    pause->askForPause();
    frames(2);
    EXPECT_FALSE(pause->optSound->isOn()) << "the switch shows the stored choice";
    clickAt("PauseBox/CanvasMenu/Pause/toggleControl/toggleSound");
    clickAt("PauseBox/CanvasMenu/Pause/btResume");
    EXPECT_FALSE(Config::muteAll);
    EXPECT_EQ(PrefKeys::muteall.get(), 0);
    EXPECT_FALSE(sky::AudioListener::pause);
}

// Plays a real loss with the answer to whether a reward video is available replaced by a fixed
// one, and reports whether the button came up. ScreenLinks::game() is reached by reference and
// shared, so the helper saves the former callback and puts it back before returning.
class VideoOfferTest : public ScreensSceneTest {
protected:
    /// Whether the loss screen at checkpoint 5 shows its video-for-stars button.
    bool shownOnALoss(bool available) {
        auto& links = ScreenLinks::game();
        const auto saved = links.RewardedVideoAvailable;
        links.RewardedVideoAvailable = [available] { return available; };
        seconds(2.5f);
        runAt(5);
        Config::myMissionManager->LostMission();
        // Long enough for the 3 s wait of a real loss and half a second of the screen itself.
        seconds(3.5f);
        const bool shown = visible("LostBox/CanvasMenu/WinLost/ContentLost/btVideo");
        links.RewardedVideoAvailable = saved;
        return shown;
    }
};

TEST_F(VideoOfferTest, NoVideoForStarsWhereNoneCanBeShown) {
    EXPECT_FALSE(shownOnALoss(false)) << "a button that can do nothing is not shown";
}

TEST_F(VideoOfferTest, TheVideoForStarsIsOfferedWhereOneCanBeShown) { EXPECT_TRUE(shownOnALoss(true)); }

TEST_F(ScreensSceneTest, RespawnByTheMouseFromTheLossScreenThroughGo) {
    seconds(2.5f);
    runAt(3);
    // The loss goes through the mission manager and leaves LostDirectShow alone, so the ordinary 3
    // s wait applies.
    Config::myMissionManager->LostMission();
    seconds(2.9f);
    EXPECT_TRUE(textsShowing("复活").empty()) << "the loss screen waits 3 s";
    seconds(0.2f);
    // One "复活" on the screen, and it is the button's (the panel's other labels say more).
    const std::string button = "LostBox/CanvasMenu/WinLost/ContentLost/btRespawn";
    // Comparing the whole list proves both that the label shows and that no second object shows
    // the same text.
    EXPECT_EQ(textsShowing("复活"), std::vector<std::string>{button + "/Text"});
    seconds(0.5f); // the panel has slid in
    clickAt(button);
    // Respawning does not return straight to play: it opens the loading screen, and the run starts
    // again only after GO there.
    EXPECT_EQ(Config::Step, Config::stepLoadingMission);
    EXPECT_FALSE(visible("LostBox/CanvasMenu"));
    ASSERT_TRUE(visible("LoadingBox/CanvasMenu/Loading/BtGo"));
    clickAt("LoadingBox/CanvasMenu/Loading/BtGo");
    frames(1);
    EXPECT_FALSE(visible("LoadingBox/CanvasMenu"));
    seconds(2.5f); // the intro again
    EXPECT_EQ(Config::Step, Config::stepInGameButNotReady);
    // The run comes back at the checkpoint where it was lost, not at the first one.
    EXPECT_EQ(Config::MyKrank->CurrentCheck->CP, 3);
}

TEST_F(ScreensSceneTest, QualitySliderThirdsPickTheLevel) {
    auto* pause = dialog->pauseMenu.get();
    auto* slider = pause->sliderQuality.get();
    ASSERT_NE(slider, nullptr);
    struct Row { float value; int quality; const char* text; };
    // Both borders belong to the middle level: exactly 1/3 and exactly 2/3 give 0, while 0.33
    // falls just below to -1 and 0.67 just above to 1.
    const Row rows[] = {{0, -1, "画质 : 低"}, {0.33f, -1, "画质 : 低"}, {1.0f / 3, 0, "画质 : 中"},
                        {0.5f, 0, "画质 : 中"}, {2.0f / 3, 0, "画质 : 中"}, {0.67f, 1, "画质 : 高"}, {1, 1, "画质 : 高"}};
    for (const Row& r : rows) {
        slider->setValue(r.value, false);
        // The handler takes no argument and reads the slider itself, so the value has to be placed
        // first.
        pause->onClick_Quality();
        EXPECT_EQ(Config::Quality, r.quality) << r.value;
        EXPECT_EQ(PrefKeys::quality.get(), r.quality) << r.value;
        EXPECT_EQ(text(pause->textQuality), r.text) << r.value;
    }
}

TEST_F(ScreensSceneTest, LoadingScreenShowsTheBestRecordAndGoTheFrameAfter) {
    auto* loading = dialog->myLoadingGui.get();
    ASSERT_NE(loading, nullptr);
    loading->showLoadingMission(true);
    // With no record stored the time shows dashes and the checkpoint 0, so an empty store never
    // looks like a time of zero.
    EXPECT_EQ(text(loading->textBestTime), "--:--.<size=35>--</size>");
    EXPECT_EQ(text(loading->textBestCP), "0/13");
    EXPECT_GE(refreshed, 1) << "the counts are fetched when the screen opens";
    // GO stays hidden in the frame that opens the screen, with the loading sign in its place; one
    // frame later the two swap.
    EXPECT_FALSE(shown(loading->BtGo));
    EXPECT_TRUE(shown(loading->BtLoading));
    frames(1);
    EXPECT_TRUE(shown(loading->BtGo));
    EXPECT_FALSE(shown(loading->BtLoading));

    PrefKeys::bestcp.set(13);
    PrefKeys::cpTime(13).set(95.2f);
    // The choice is not a plain minimum. Against the stored 95.2, a value of 91 is better and is
    // shown, but 12 is passed over although it is lower.
    for (auto [gps, best] : {std::pair{91.0f, 91.0f}, std::pair{12.0f, 95.2f}}) {
        PrefKeys::gpsHighscore.set(gps);
        EXPECT_FLOAT_EQ(LoadingMissionGui::bestTimeShown(13), best) << gps;
    }
    finished = 12, players = 3456;
    loading->showLoadingMission(true);
    EXPECT_EQ(text(loading->textBestCP), "13/13");
    EXPECT_EQ(text(loading->textLeaderboard), LostGui::leaderboardLine(12, 3456, 20));
    // Thousands are set apart by a space, so 3456 players read as 3 456.
    EXPECT_NE(text(loading->textLeaderboard).find("3 456"), std::string::npos);
}

TEST_F(ScreensSceneTest, CounterLinesTakeTheCountsThatArriveWhileTheScreenIsUp) {
    auto* loading = dialog->myLoadingGui.get();
    finished = 1, players = 2; // the counts of an earlier fetch
    loading->showLoadingMission(true);
    // The screen opens with the counts already known instead of waiting for the new fetch.
    EXPECT_EQ(text(loading->textLeaderboard), LostGui::leaderboardLine(1, 2, 20));
    frames(3);
    // Nothing reopens the screen after this; it has to notice the new counts by itself within one
    // frame.
    finished = 40, players = 1200; // the fetch the screen asked for answers
    frames(1);
    EXPECT_EQ(text(loading->textLeaderboard), LostGui::leaderboardLine(40, 1200, 20));

    runAt(4);
    Config::LostDirectShow = true;
    lost->showLost(true, 0);
    frames(1);
    EXPECT_EQ(text(lost->textLeaderboard), LostGui::leaderboardLine(40, 1200, 22));
    finished = 41, players = 1203;
    frames(1);
    EXPECT_EQ(text(lost->textLeaderboard), LostGui::leaderboardLine(41, 1203, 22));
}

TEST_F(ScreensSceneTest, SecondToastKeepsItsFullFourSeconds) {
    auto* toast = Config::myToast.get();
    ASSERT_NE(toast, nullptr);
    EXPECT_FALSE(toast->gameObject().activeSelf());
    toast->showToast("one");
    seconds(2);
    // The first toast would end at 4 s. Shown at 2 s, the second must last until 6 s: it is still
    // up at 5.9 and gone at 6.1. A leftover timer of the first would hide it at 4.
    toast->showToast("two");
    seconds(3.9f);
    EXPECT_TRUE(toast->gameObject().activeSelf());
    EXPECT_EQ(text(toast->toastText), "two");
    seconds(0.2f);
    EXPECT_FALSE(toast->gameObject().activeSelf());
}

TEST_F(ScreensSceneTest, RewardVideoGrantsStarsWithAToast) {
    runAt(5);
    Config::LostDirectShow = true;
    lost->showLost(true, 0);
    frames(1);
    const int before = Config::STARS;
    // Called directly, as if a video had just ended. The grant of 3 must reach the live count, the
    // stored count and the label of the screen already open.
    lost->CallbackRewardFinish();
    EXPECT_EQ(Config::STARS, before + 3);
    EXPECT_EQ(PrefKeys::stars.get(), before + 3);
    EXPECT_EQ(text(lost->textNBRespawn), std::to_string(before + 3));
    EXPECT_EQ(text(Config::myToast->toastText), "你获得 <color=orange>3 复活 </color>!");
    EXPECT_TRUE(Config::myToast->gameObject().activeSelf());
}

TEST_F(ScreensSceneTest, WatchdogOpensItsDialogOnTheEleventhSlowSecondOfPlay) {
    Config::checkLowFps = true;
    // Starting from the middle level leaves room for the dialog's button to lower the quality to
    // -1.
    Config::Quality = 0;
    auto* fps = obj("Fps")->getComponent<Fps>();
    // Frames of 50 ms: every one-second window counts 20 frames, below the 25 needed.
    auto slowFrames = [&](int n, int step) {
        for (int i = 0; i < n && Config::Step != Config::stepPauseLowFps; ++i) {
            Config::Step = step;
            engine->runFrame(0.05f);
        }
    };
    // 100 frames of 50 ms are 5 s, several slow windows for each of these two steps.
    slowFrames(100, Config::stepPause);
    slowFrames(100, Config::stepFinFailed);
    EXPECT_EQ(fps->countLowFps, 0) << "not counted outside play";
    // One frame at a time, to stop right when the count reaches ten. The limit of 400 frames, or
    // 20 s, ends the loop if the count never gets there.
    for (int i = 0; i < 400 && fps->countLowFps < 10; ++i) slowFrames(1, Config::stepInGame);
    ASSERT_EQ(fps->countLowFps, 10);
    EXPECT_FALSE(visible("Fps/CanvasMenu")) << "ten slow seconds";
    // 21 frames make 1.05 s, enough to complete one more one-second window.
    slowFrames(21, Config::stepInGame);
    EXPECT_EQ(fps->countLowFps, 11);
    EXPECT_TRUE(visible("Fps/CanvasMenu")) << "the eleventh";
    EXPECT_EQ(Config::Step, Config::stepPauseLowFps);
    EXPECT_EQ(sky::Time::timeScale(), 0);
    // Opening the dialog turns the check off, and the stored key becomes 1 as the live flag
    // becomes false, so the two values do not read the same way.
    EXPECT_FALSE(Config::checkLowFps);
    EXPECT_EQ(PrefKeys::checklowfps.get(), 1);
    fps->onClick_FpsIncreasePerf();
    EXPECT_EQ(Config::Quality, -1);
    EXPECT_FALSE(visible("Fps/CanvasMenu"));
    EXPECT_EQ(Config::Step, Config::stepInGame) << "back to play: the clock runs while the car moves";
    EXPECT_EQ(sky::Time::timeScale(), 1);
}

TEST_F(ScreensSceneTest, AchievementFiresEachFireworkTwiceAndLeavesAfterTwelveSeconds) {
    dialog->showAchievement();
    seconds(2.9f);
    EXPECT_EQ(sky::GameObject::findObjectOfType<Achievement>(), nullptr) << "3 s after the call";
    seconds(0.2f);
    auto* a = sky::GameObject::findObjectOfType<Achievement>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(dialog->activeAchievement);
    // The object is about 0.1 s old when found, so this reaches about 1.1 s, after the first shot
    // of firework 0. Another 0.9 s brings it to 2 s, with each firework fired twice.
    seconds(1.0f);
    EXPECT_EQ(a->fired[0], 1);
    seconds(0.9f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a->fired[i], 2) << i;
    seconds(10.2f);
    // By now it is about 12.2 s old and gone, so the test searches the scene again and does not
    // touch the old pointer.
    EXPECT_EQ(sky::GameObject::findObjectOfType<Achievement>(), nullptr);
    EXPECT_FALSE(dialog->activeAchievement);
}

} // namespace
} // namespace screens::test
