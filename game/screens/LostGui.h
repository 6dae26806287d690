#pragma once
// The screen that closes every run, won or lost: after a short delay it shows the time, the
// checkpoints reached, the record badges, the in-one-go counter and the ways on (garage, restart,
// respawn at the checkpoint reached); a win also shows the reward its count unlocks and counts it.
// `losegamebtncon` shows the rewarded-video button from the fourth checkpoint on.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "game/screens/ScreenText.h"

#include <string>

namespace sky {
class AudioSource;
class Button;
class GameObject;
class Image;
class Text;
} // namespace sky

/// The in-one-go counter line of a screen, written again when the leaderboard's counts differ
/// from the ones it shows (a fetch started as the screen opened may answer while it is up).
struct LeaderboardCounter {
    int finished = -1, players = -1; // the counts the text shows (-1: nothing written yet)
    void show(sky::Text* text, int smallSize);
    void forget() { finished = players = -1; }
};

class LostGui : public sky::Component {
public:
    LostGui();

    sky::Ref<sky::Text> textTime, textCP, textRespawnCP, textNBRespawn, textNBRespawnWatch;
    sky::Ref<sky::Text> textLeaderboard, textLeaderboardMsg, specialTextNext;
    sky::Ref<sky::GameObject> goNewRecordTime, goNewRecordCP, goWin, goLost, goWinReward;
    sky::Ref<sky::GameObject> goTitleWin, goTitleLost, goInOneGo, goLeaderboardHighScore, goImageAdd;
    sky::Ref<sky::GameObject> goSpecialReward, goSpecialCar, goSpecialTexture, videoImg;
    sky::Ref<sky::AudioSource> audioWin, audioLost, audioCoins;
    std::string animCoins = "ui/LostCoin", animRespawnCoins = "ui/LostStar"; // templates
    sky::Ref<sky::Image> imgLeaderboardHighscore;
    sky::Ref<sky::Button> btLeaderboardHighscore, btLeaderboardShow, btAchivementShow, btRespawn;
    sky::Color colorGris = sky::Color::fromBytes(58, 58, 58, 210);
    sky::Color colorBlue = sky::Color::fromBytes(33, 126, 221, 210);
    int Type = 0; // 1 win, 0 loss
    TextDict dict;

    void start() override;
    void update() override;

    void showLost(bool yes, int type);
    void ShowLostDialog();
    void onClick_Home();
    void onClick_Retry();
    void onClick_UseRespawn() { RespawnCallBack(); }
    void RespawnCallBack();
    void CallbackRewardFinish();
    void onClick_Leaderboard();
    void onClick_Achivement();
    void onClick_HisgscoreBT();
    void ActiveHighscoreBT(bool yes);
    void ResetLDMsg() {}
    void AddCoins();
    void LaunchCoinAnim() { spawnUnderLostUI(animCoins); }
    void LaunchRespawnCoinAnim() { spawnUnderLostUI(animRespawnCoins); }

    /// The counter line of the end screen for the leaderboard's two counts.
    static std::string leaderboardLine(int finished, int players, int smallSize);

private:
    void spawnUnderLostUI(const std::string& templ);
    void click();
    LeaderboardCounter counter_;
};

class losegamebtncon : public sky::Component {
public:
    losegamebtncon();
    sky::Ref<sky::GameObject> videoBtn;
    sky::Ref<LostGui> lostGui;
    void onEnable() override { invoke("ini", 0.1f); }
    void ini();
    void vedio();
    void onclickrespawn() { ScreenText::show(videoBtn, false); }
};
