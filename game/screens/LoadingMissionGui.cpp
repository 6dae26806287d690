/*
 * Fills the records screen from the stored preferences when it opens and then stays enabled only
 * as long as it has something to refresh. Opening also pauses the audio listener and asks for
 * fresh online counts. The first update swaps the loading placeholder for the go button, and later
 * ones rewrite the counter line when the counts change. Closing resumes the audio and disables the
 * component.
 */
#include "game/screens/LoadingMissionGui.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/PrefKeys.h"
#include "game/core/Utils.h"
#include "game/missions/MissionKrank.h"
#include "game/screens/LostGui.h"
#include "game/screens/ManageDialog.h"
#include "game/screens/ScreenLinks.h"
#include "game/screens/ScreenText.h"

#include <algorithm>

float LoadingMissionGui::bestTimeShown(int bestcp) {
    if (bestcp >= 13) {
        // The smaller of the two stored times wins, but an online score below 30 is ignored: with
        // a local 100, an online 95 gives 95, while an online 20 leaves 100.
        float t = PrefKeys::cpTime(13).get();
        const float gps = PrefKeys::gpsHighscore.get();
        if (gps >= 30) t = std::min(gps, t);
        return t;
    }
    if (bestcp > 0) return PrefKeys::cpTime(bestcp).get();
    return -1;
}

void LoadingMissionGui::showLoadingMission(bool yes) {
    if (auto* d = Config::MyManageDialog.get()) d->showLoadingMission(yes);
    // Tied to the same flag as the dialog, so each opening needs a matching close or the sound
    // stays paused.
    sky::AudioListener::pause = yes;
    if (!yes) {
        setEnabled(false);
        return;
    }
    auto& links = ScreenLinks::game();
    links.call(links.RefreshFinished);
    const bool inOneGo = PrefKeys::finishedInOneGo.get() == 1;
    // Both badges are hidden first, because only the branch for a finished run turns them on
    // again.
    if (auto* t = txtInOneGO.get()) t->gameObject().setActive(false);
    if (auto* t = txtWorldRank.get()) t->gameObject().setActive(false);
    if (inOneGo)
        ScreenText::set(txtTips.get(), "<color=lime>恭喜 !</color> <color=white>你完成了这个关卡 <color=orange>没有掉落</color></color>");
    const int b = PrefKeys::bestcp.get();
    auto* k = Config::MyKrank.get();
    const std::string total = std::to_string(k ? k->TotalNumberCP : TotalNumberCP);
    if (b >= 13) {
        if (auto* t = txtInOneGO.get(); t && inOneGo) t->gameObject().setActive(true);
        if (const int rank = PrefKeys::gpsRank.get(); rank > 0)
            if (auto* t = txtWorldRank.get()) {
                t->setText("等级 #" + std::to_string(rank));
                t->gameObject().setActive(true);
            }
        ScreenText::set(textBestTime.get(), Utils::FormatSeconds(bestTimeShown(b), 35));
        ScreenText::set(textBestCP.get(), "13/" + total);
    } else if (b > 0) {
        ScreenText::set(textBestTime.get(), Utils::FormatSeconds(bestTimeShown(b), 35));
        ScreenText::set(textBestCP.get(), std::to_string(b) + "/" + total);
    } else {
        ScreenText::set(textBestTime.get(), "--:--.<size=35>--</size>");
        ScreenText::set(textBestCP.get(), "0/" + total);
    }
    ScreenText::set(textCoins.get(), Utils::FormatSpaceNumber(Config::COINS));
    ScreenText::set(textRespawn.get(), Utils::FormatSpaceNumber(Config::STARS));
    // The counter skips counts equal to those it remembers, so the memory is dropped before the
    // first write.
    counter_.forget();
    counter_.show(textLeaderboard.get(), 20);
    ScreenText::show(BtGo, false);
    ScreenText::show(BtLoading, true);
    firstFrame_ = true;
    setEnabled(true);
}

void LoadingMissionGui::update() {
    // Runs before the early return below, so the button appears even when there is no leaderboard
    // text.
    if (firstFrame_) {
        firstFrame_ = false;
        ScreenText::show(BtLoading, false);
        ScreenText::show(BtGo, true);
    }
    // The fetch asked for as the screen opened answers later: its counts replace the old ones.
    auto* t = textLeaderboard.get();
    if (!t || !t->gameObject().activeInHierarchy()) {
        // With the counter text missing or hidden there is nothing left to refresh, so updates
        // stop until the next opening.
        setEnabled(false);
        return;
    }
    counter_.show(t, 20);
}
