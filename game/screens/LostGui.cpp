/*
 * Runs the end-of-run dialog for both outcomes. showLost stores the outcome and queues
 * ShowLostDialog, which later reads it together with the run's results to choose the panels. The
 * buttons then hand over to the mission manager for a retry or respawn, or load the garage.
 * Respawns granted by a reward go into the shared star count and the preferences. A second
 * component decides whether the video button is offered and forwards its press.
 */
#include "game/screens/LostGui.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/PrefKeys.h"
#include "game/core/Utils.h"
#include "game/missions/CheckpointKrank.h"
#include "game/missions/ManageMission.h"
#include "game/missions/MissionKrank.h"
#include "game/screens/ManageDialog.h"
#include "game/screens/ScreenLinks.h"
#include "game/screens/Toast.h"

namespace {
// Falls back to checkpoint 1 when there is no run or no current checkpoint, so callers always have
// a number to show or to restart from.
int currentCP() {
    auto* k = Config::MyKrank.get();
    auto* cp = k ? k->CurrentCheck.get() : nullptr;
    return cp ? cp->CP : 1;
}
} // namespace

LostGui::LostGui() {
    dict = {{"WATCH TO GET", "观看获取"}, {"New Highscore !", "新纪录！"}, {"Click here to submit score", "点击此处提交分数"},
            {"PARKING", "车库"},         {"ARE YOU SURE?", "你确定吗？"}, {"RETRY", "重试"},
            {"RESPAWN", "复活"},         {"NEW RECORD", "新纪录！"}};
    // Names for invoke and cancelInvoke; they must match the strings used there.
    bindMethod("ShowLostDialog", [this] { ShowLostDialog(); });
    bindMethod("AddCoins", [this] { AddCoins(); });
    bindMethod("LaunchCoinAnim", [this] { LaunchCoinAnim(); });
    bindMethod("LaunchRespawnCoinAnim", [this] { LaunchRespawnCoinAnim(); });
    bindMethod("ResetLDMsg", [this] { ResetLDMsg(); });
    bindMethod("CallbackRewardFinish", [this] { CallbackRewardFinish(); });
}

std::string LostGui::leaderboardLine(int finished, int players, int smallSize) {
    return "只有 <color=orange>" + Utils::FormatSpaceNumber(finished) + " / " + Utils::FormatSpaceNumber(players) +
           "</color> 玩家\n<size=" + std::to_string(smallSize) + ">完成了比赛，没有掉落!</size>";
}

void LeaderboardCounter::show(sky::Text* text, int smallSize) {
    auto& links = ScreenLinks::game();
    const int f = links.finished(), n = links.players();
    // Called each frame while the text is visible, so it formats only when a count has changed. A
    // null text returns before the counts are remembered, which leaves the next call free to write
    // them.
    if (!text || (f == finished && n == players)) return;
    finished = f;
    players = n;
    text->setText(LostGui::leaderboardLine(f, n, smallSize));
}

// Sets the fixed captions by object path, so the paths have to follow the scene hierarchy.
void LostGui::start() {
    if (auto* b = btLeaderboardShow.get()) b->gameObject().setActive(false);
    if (auto* g = goTitleLost.get()) ScreenText::set(g, "TitleText", "你输了");
    if (auto* g = goTitleWin.get()) ScreenText::set(g, "TitleText", "你赢了");
    auto* root = &gameObject();
    if (auto* t = root->transform().find("CanvasMenu/WinLost/LeaderboardTitle")) t->gameObject().setActive(false);
    ScreenText::set(root, "CanvasMenu/WinLost/Cp/Text", "关卡");
    ScreenText::set(root, "CanvasMenu/WinLost/Time/Text", "时间");
    ScreenText::set(root, "CanvasMenu/WinLost/ContentWin/btMenu/Text", "车库");
    ScreenText::set(root, "CanvasMenu/WinLost/ContentWin/btRetry/Text", "重试");
    // Only the "CP" part is replaced, so the rest of the caption survives: "CP 1" becomes "关卡 1".
    if (auto* t = ScreenText::at(root, "CanvasMenu/WinLost/ContentWin/btRetry/Text/Cp (1)"))
        t->setText(ScreenText::replaceAll(t->text(), "CP", "关卡"));
    for (auto* g : {goImageAdd.get(), goInOneGo.get(), goLeaderboardHighScore.get(), goLost.get(), goNewRecordCP.get(),
                    goNewRecordTime.get()})
        ScreenText::translate(g, dict, true);
}

void LostGui::showLost(bool yes, int type) {
    // Stored before anything is queued, because ShowLostDialog runs later and takes the outcome
    // from here: 1 is a win, any other value a loss.
    Type = type;
    if (!yes) {
        if (auto* d = Config::MyManageDialog.get()) d->showLost(false);
        return;
    }
    if (type == 1) {
        invoke("ShowLostDialog", 3);
        // One second after the dialog, since the coins are parented under its panel.
        invoke("AddCoins", 4);
        return;
    }
    if (auto* a = audioLost.get()) a->play();
    float delay = 3;
    // The flag works once: it removes the delay for this loss and is cleared, so the next loss
    // waits 3 s again.
    if (Config::LostDirectShow) delay = 0, Config::LostDirectShow = false;
    invoke("ShowLostDialog", delay);
}

// Win and loss share the same objects, so each branch sets both the panels it needs and those the
// other may have left on. Without a run it still works, using 13 checkpoints, time 0 and no record
// badges.
void LostGui::ShowLostDialog() {
    if (auto* d = Config::MyManageDialog.get()) d->showLost(true);
    ScreenText::show(goInOneGo, false);
    // Hidden for both outcomes; only one of the first four wins shows it again.
    ScreenText::show(goSpecialReward, false);
    auto* k = Config::MyKrank.get();
    const int cp = currentCP();
    const int total = k ? k->TotalNumberCP : 13;
    const std::string cpLine = std::to_string(cp) + "/" + std::to_string(total);
    if (Type == 1) {
        if (auto* a = audioWin.get()) a->play();
        if (k && k->InOneGO) {
            ScreenLinks::game().call(ScreenLinks::game().SetNewFinished);
            ScreenText::show(goInOneGo, true);
        }
        // Read before the increment, so the first win looks up entry 0 and the stored count
        // already includes this win.
        const int wins = PrefKeys::finishedrun.get();
        PrefKeys::finishedrun.set(wins + 1);
        ScreenText::show(goSpecialCar, false);
        ScreenText::show(goSpecialTexture, false);
        // Cleared first, because from the fifth win on nothing below writes it.
        ScreenText::set(specialTextNext.get(), "");
        // What this win unlocks in the garage, by the count of earlier wins.
        struct Reward {
            bool car;
            const char* next;
        };
        static const Reward kRewards[4] = {{true, "下一个奖励 : 纹理"}, {false, "下一个奖励 : 车辆"}, {true, "下一个奖励 : 纹理"}, {false, ""}};
        // Earlier wins 0 and 2 show the car, 1 and 3 the texture; after the fourth reward the
        // table is used up and the panel stays hidden. The next caption belongs to the following
        // entry, so reordering the table means changing both fields.
        if (wins >= 0 && wins < 4) {
            ScreenText::show(goSpecialReward, true);
            ScreenText::show(kRewards[wins].car ? goSpecialCar : goSpecialTexture, true);
            ScreenText::set(specialTextNext.get(), kRewards[wins].next);
        }
        ScreenText::show(goWin, true);
        ScreenText::show(goTitleWin, true);
        ScreenText::show(goWinReward, true);
        ScreenText::show(goLost, false);
        ScreenText::show(goTitleLost, false);
        if (auto* b = btRespawn.get()) b->interactable = true;
        ScreenText::set(textCP.get(), cpLine);
        ScreenText::show(goLeaderboardHighScore, k && k->bestTime);
    } else {
        // Still aiming at checkpoint 1, a respawn would be a plain restart: offer the finish panel.
        ScreenText::show(goLost, cp >= 2);
        ScreenText::show(goWin, cp < 2);
        ScreenText::show(goWinReward, false);
        if (auto* b = btRespawn.get()) b->interactable = true;
        ScreenText::show(goTitleWin, false);
        ScreenText::show(goTitleLost, true);
        ScreenText::set(textRespawnCP.get(), "关卡 " + std::to_string(cp));
        ScreenText::set(textNBRespawn.get(), std::to_string(Config::STARS));
        ScreenText::set(textNBRespawnWatch.get(), "x" + std::to_string(k ? k->WatchGetReswpawn : 0));
        ScreenText::set(textCP.get(), cpLine);
        ScreenText::show(goLeaderboardHighScore, false);
    }
    ScreenText::set(textTime.get(), Utils::FormatSeconds(k ? k->currentTime : 0, 35));
    ScreenText::show(goNewRecordCP, k && k->bestCp);
    ScreenText::show(goNewRecordTime, k && k->bestTime);
    // Forgetting first makes the counter write its line for this opening even if the counts are
    // unchanged.
    counter_.forget();
    counter_.show(textLeaderboard.get(), 22);
    // Comes last so that the win count raised above is saved too.
    PrefKeys::saveAll();
}

void LostGui::click() {
    if (auto* a = Config::MyAudioClic.get()) a->play();
}

void LostGui::onClick_Home() { ScreenLinks::game().load("Garage"); }

void LostGui::onClick_Retry() {
    ScreenLinks::game().call(ScreenLinks::game().Ad3Func);
    click();
    // Takes the hide path, which queues nothing, and sets the stored outcome back to 0.
    showLost(false, 0);
    // Retry goes back to checkpoint 1, unlike RespawnCallBack, which passes the current
    // checkpoint.
    if (auto* m = Config::myMissionManager.get()) m->RetryMission(1);
}

// Neither hides the dialog nor changes the star count itself.
void LostGui::RespawnCallBack() {
    click();
    if (auto* m = Config::myMissionManager.get()) m->RetryMission(currentCP());
}

void LostGui::CallbackRewardFinish() {
    if (auto* a = audioCoins.get()) a->play();
    invoke("LaunchRespawnCoinAnim", 0);
    invoke("LaunchRespawnCoinAnim", 0.6f);
    auto* k = Config::MyKrank.get();
    // Without a run the grant is 0, yet the sound, the coins and the toast still play.
    const int grant = k ? k->WatchGetReswpawn : 0;
    // The shared count is raised first because the save and the label both read it: 4 stars and a
    // grant of 2 store and show 6.
    Config::STARS += grant;
    PrefKeys::stars.save(Config::STARS);
    ScreenText::set(textNBRespawn.get(), std::to_string(Config::STARS));
    if (auto* t = Config::myToast.get()) t->showToast("你获得 <color=orange>" + std::to_string(grant) + " 复活 </color>!");
}

void LostGui::onClick_Leaderboard() {
    click();
    // Drops the reset that ActiveHighscoreBT queued, so it does not fire after the press.
    cancelInvoke("ResetLDMsg");
}

void LostGui::onClick_Achivement() {
    click();
    cancelInvoke("ResetLDMsg");
}

void LostGui::onClick_HisgscoreBT() {
    click();
    // Turning the button off queues no new reset; the cancel below removes one left from turning
    // it on.
    ActiveHighscoreBT(false);
    cancelInvoke("ResetLDMsg");
}

void LostGui::ActiveHighscoreBT(bool yes) {
    // Only activation queues the reset, 2 s later; colour and clickability follow the flag at
    // once.
    if (yes) invoke("ResetLDMsg", 2);
    ScreenText::show(goImageAdd, yes);
    if (auto* i = imgLeaderboardHighscore.get()) i->color = yes ? colorBlue : colorGris;
    if (auto* b = btLeaderboardHighscore.get()) b->interactable = yes;
}

void LostGui::AddCoins() {
    if (auto* a = audioCoins.get()) a->play();
    invoke("LaunchCoinAnim", 0);
    invoke("LaunchCoinAnim", 0.4f);
    invoke("LaunchCoinAnim", 0.8f);
}

// Does nothing without a dialog manager, its lost panel or the template, so queued coin launches
// may come at any time.
void LostGui::spawnUnderLostUI(const std::string& templ) {
    auto* d = Config::MyManageDialog.get();
    auto* parent = d ? d->LostUI.get() : nullptr;
    if (!parent || !sky::Resources::has(templ)) return;
    if (auto* g = sky::Resources::instantiate(templ)) {
        g->transform().setParent(&parent->transform(), false);
        ScreenText::translate(g, dict, true);
    }
}

void LostGui::update() {
    // Online counts can arrive after the dialog opened, so the line is checked again while it is
    // visible.
    if (auto* t = textLeaderboard.get(); t && t->gameObject().activeInHierarchy()) counter_.show(t, 22);
    auto* v = videoImg.get();
    if (!v) return;
    // The video offer starts at checkpoint 4; losegamebtncon::ini applies the same limit, so
    // change both together.
    const bool on = currentCP() > 3 && ScreenLinks::game().offersVideo();
    // Switches only on a difference, to avoid setting the same state every frame.
    if (v->activeSelf() != on) v->setActive(on);
}

// Bound by name so that ini can be run through invoke.
losegamebtncon::losegamebtncon() { bindMethod("ini", [this] { ini(); }); }

void losegamebtncon::ini() {
    if (auto* box = sky::GameObject::find("LostBox")) lostGui = box->getComponent<LostGui>();
    const int cp = currentCP();
    LOG_INFO("checkpoint " << cp);
    // Evaluated once per call, unlike LostGui::update, so ini has to run again after the
    // checkpoint changes.
    ScreenText::show(videoBtn, ScreenLinks::game().offersVideo() && cp > 3);
}

void losegamebtncon::vedio() {
    // The callback may come after this object is destroyed. It therefore captures a handle instead
    // of the raw pointer and respawns only if the handle still resolves.
    sky::Ref<losegamebtncon> self = this;
    auto& links = ScreenLinks::game();
    // The hook is optional; when it is unset the press has no effect.
    if (!links.CallVideoClick) return;
    links.CallVideoClick([self] {
        if (auto* s = self.get()) s->onclickrespawn();
    });
}
