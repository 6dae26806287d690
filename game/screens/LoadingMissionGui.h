#pragma once
// The screen shown in the game scene while a run is reset for a retry or a respawn: the player's
// records (best time and checkpoint, the in-one-go badge, the world rank), coins and stars, the
// online in-one-go counter (written again when the counts fetched as it opened arrive), and the
// "GO" button, usable from the frame after the screen opened.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/screens/LostGui.h"

#include <string>

namespace sky {
class GameObject;
class Text;
} // namespace sky

class LoadingMissionGui : public sky::Component {
public:
    sky::Ref<sky::Text> textBestTime, textBestCP, textCoins, textRespawn, textLeaderboard;
    sky::Ref<sky::Text> txtInOneGO, txtWorldRank, txtTips, Loading;
    sky::Ref<sky::GameObject> BtGo, BtLoading;
    int TotalNumberCP = 13; // used when the scene has no run

    void awake() override { setEnabled(false); }
    void update() override;
    void showLoadingMission(bool yes);
    /// The best time the screen shows for the stored records (seconds), or a negative value
    /// when no checkpoint was ever reached.
    static float bestTimeShown(int bestcp);

private:
    LeaderboardCounter counter_;
    bool firstFrame_ = false; // the frame after opening swaps the placeholder for "GO"
};
