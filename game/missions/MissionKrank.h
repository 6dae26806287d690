#pragma once
// The run of the game scene's one mission: resets the track and the car to a checkpoint, starts
// the run at the start line (barrier, count-down, clock), runs the clock and the nitro gauge,
// validates the checkpoints in order, pays their coins, keeps the best checkpoint and the best
// split times, counts respawns and hands the win to the mission manager.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/Config.h"

#include <string>
#include <vector>

namespace sky {
class AudioSource;
class GameObject;
} // namespace sky
class CheckpointKrank;
class GateAnimator;

class MissionKrank : public sky::Component {
public:
    std::vector<sky::Ref<CheckpointKrank>> allCheckpoint; // entry i is checkpoint i + 1
    std::vector<std::string> allAddCP;  // per checkpoint, resource path of its extra objects ("" none)
    int TotalNumberCP = 20;             // the scene sets 13
    float SpeedUseNos = 1.0f;           // gauge drained per second of use
    float SpeedRecoveryNos = 1.5f;      // gauge refilled per second on the ground
    int WatchGetReswpawn = 3;           // stars per completed reward video
    int PenalityRespawn = 3;            // s added by a respawn
    int BonusTimeTime = 5;              // s taken off by a time bonus
    sky::Ref<GateAnimator> animBarrier; // bool "Open"
    sky::Ref<sky::GameObject> colisionStart; // solid while the barrier is closed
    sky::Ref<sky::AudioSource> audioBonus, audioBackground;
    sky::Ref<CheckpointKrank> CurrentCheck, LastCheck;
    sky::Ref<sky::GameObject> goAdditionalCurrentCheck;
    float currentTime = 0;  // s; negative before the count-down ends
    float Nos = 1;          // nitro gauge 0..1
    bool isUsingNos = false;
    bool bestCp = false, bestTime = false;
    float timeEndCP = 0;
    bool InOneGO = true;
    int RS = 0;
    int CPSpawnCarPos = 1;
    bool ResetPreferences = false;
    Config::PlayerControlEnum startPlayerControl = Config::PlayerControlEnum::Character;

    static constexpr float kCountdownStart = -4.0f; // clock at the start line
    static constexpr float kBarrierDelay = 3.0f;
    static constexpr float kIntroLength = 2.0f;
    static constexpr float kCoinAnimDelay = 3.0f;
    static constexpr float kDefaultLimit = 210.0f;  // km/h; limits below it are announced

    void awake() override;
    void start() override;
    void update() override;

    void ResetRace(int spawnCP);
    void RetryStartRace();
    void StartRace();
    void GetCheckpoint(CheckpointKrank& check);
    void GetBonusTime();
    void GetBonusNos();
    void OpenBarrier();
    void CloseBarrier();
    void HideControl();
    void ShowControl();
    void AddCoins();

    /// Checkpoint `cp` (1-based) or null.
    CheckpointKrank* checkpoint(int cp) const;
    /// Music resource for the stored car-radio choice; "" keeps the scene's clip.
    static std::string musicResourceFor(int storedChoice);

private:
    void applySectionLimit(const CheckpointKrank& c);
    void createAdditional(int cp);
    void spawnCharacter();
    void playMusic();
};
