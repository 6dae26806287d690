#pragma once
// The run's heads-up display: clock, checkpoint counter, coins with their count-up, the nitro
// gauge, the respawn counter and the short-lived notices; it spawns the count-down and the
// checkpoint split popups. The run drives it; its only logic is its timers.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "game/screens/ScreenText.h"

#include <string>

namespace sky {
class AudioSource;
class GameObject;
class Image;
class Text;
} // namespace sky

class KrankUI : public sky::Component {
public:
    KrankUI();

    sky::Ref<sky::GameObject> uiItem1, uiItem2, uiItem3; // the three run panels
    sky::Ref<sky::Image> nosFill;
    sky::Ref<sky::Text> textTime, textCP, textCoins, textPenalityTime, goInOneGo;
    sky::Ref<sky::GameObject> goBonusNos, goCPNoNos, goChangeSpeed;
    // Templates: resource paths of the popups and of the flying coin.
    std::string goCountDown = "ui/CountDown";
    std::string goCheckpointTime = "ui/CheckpointTime";
    std::string goAddCoins = "ui/AddCoins";
    sky::Ref<sky::AudioSource> audioCoins;

    float lastCoins = 0;
    float lastCoinsCount = 0;
    int StepDrawCoins = 0; // 0 idle, 1 waiting, 2 counting
    float penalityCount = 0, bonusnosCount = 0, changeSpeedCount = 0; // s left
    TextDict dict;

    void awake() override;
    void update() override;

    void SetTime(float t);
    void SetCP(int cp);
    void SetCoins(float c);
    void SetCoinsEarn(float current, float earned);
    void AddCoins();
    void LaunchCoinAnim();
    void SetNosFill(float p);
    void SetCPNoNos(bool yes);
    void SetBonusNos();
    void ChangeSpeed();
    void SetPenality(const std::string& message, sky::Color colour);
    void SetInOneGo(int rs);
    void SetDisableMission();
    void SetEnableMission();
    void StartRace();
    void ShowCheckpointTime(float current, float delta);

    /// The popup made from `templ` under the display, translated; null for an unknown template.
    sky::GameObject* spawn(const std::string& templ);

private:
    std::string buf_;
    sky::Ref<sky::GameObject> split_; // the split popup still up, replaced by the next one
};
