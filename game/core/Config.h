#pragma once
// The game's one shared state: economy, options, the screen profile, the game and run steps and
// weak references to the current scene's managers. Static fields only; they live for the whole
// process, so values survive scene loads while the references read empty once their scene ends.
#include "engine/core/Handle.h"

#include <cstdint>
#include <string>

namespace sky {
class GameObject;
class AudioSource;
} // namespace sky

// Managers of the other subsystems; each registers itself here when it is created.
class CarPhysics;
class Character;
class BloodController;
class ManageDialog;
class ManageGUI;
class MissionKrank;
class FinishedLD;
class GarageKrank;
class ControlSettings;
class ManageMission;
class Toast;

class Config {
public:
    Config() = delete;

    // ---- enumerations ----------------------------------------------------------------------
    /// What the player's input drives and the camera follows.
    enum class PlayerControlEnum : int32_t { Car = 0, Character = 1, Ragdoll = 2, None = 3 };
    /// Which kind of scene runs: the run ("FreeFlight") or the garage (and the menu).
    enum class SceneEnum : int32_t { Game = 0, Garage = 1 };
    /// Reward currencies; nothing switches on it.
    enum class MoneyEnum : int32_t { Coins = 0, Respawn = 1 };

    // ---- touch phase codes of the on-screen pads ----------------------------------------------
    static constexpr int touchNone = 0;
    static constexpr int touchDown = 1;
    static constexpr int touchMove = 2;
    static constexpr int touchUpIn = 3;
    static constexpr int touchUpOut = 4;
    static constexpr int touchUp = 5;

    // ---- game step codes (values of Step and LastStep) ------------------------------------------
    static constexpr int stepRotation = 0;          // no input; only as the return from a pause taken in 7
    static constexpr int stepInGame = 1;            // normal play: input, run clock, nitro, watchdog
    static constexpr int stepFin = 2;               // never entered; treated like 6
    static constexpr int stepPause = 3;             // pause screen up, time stopped
    static constexpr int stepSlowMotion = 4;        // never entered
    static constexpr int stepInGameButNotReady = 5; // controls shown, car held until the first drive input
    static constexpr int stepFinFailed = 6;         // run lost
    static constexpr int stepIntroCam = 7;          // controls hidden while the camera settles
    static constexpr int stepLoadingMission = 8;    // mission loading screen up
    static constexpr int stepWinMission = 9;        // run won
    static constexpr int stepRefuel = 10;           // never entered; treated like 8 and 9
    static constexpr int stepShowMissions = 11;     // never entered; the mission list item acts only here
    static constexpr int stepPauseLowFps = 33;      // low-frame-rate dialog up, time stopped

    // ---- run step codes (values of MissionStep) ------------------------------------------------
    static constexpr int mstepNone = 0;   // before the start line
    static constexpr int mstepInGame = 1; // the run counts
    static constexpr int mstepEnd = 2;    // after a win or a loss

    // ---- economy (writers save the matching preference at once) ------------------------------
    static inline int COINS = 0;
    static inline int STARS = 0;

    // ---- options ---------------------------------------------------------------------------
    static inline bool muteAll = false;   // the audio listener stays paused while set
    static inline bool muteMusic = false;
    static inline int PadMode = 0;        // 0 tilt, 1 buttons, 2 steering wheel
    static inline bool leftHand = false;  // mirrored pad layout
    static inline int Quality = 0;        // -1 low, 0 medium, 1 high
    static inline bool greenBlood = false;
    static inline int AdUnpersonalised = -1; // -1 not chosen, 0 personalised, 1 unpersonalised
    static inline int PubProvider = 0;
    static inline int PubHz = 2;
    static inline bool StatOnce = false;
    static inline float AudioTime = 0.0f; // s, menu and garage music position carried across scenes

    // ---- screen profile (start-up computes it once per process) -------------------------------
    static inline float screenDPI = 1.0f;
    static inline bool Tablette = false;     // long side above 5.5 in
    static inline bool MiniTablette = false; // long side 4.0 to 5.5 in
    static inline bool Mini = false;         // fewer than 700 pixels across
    static inline float FictifWidth = 800.0f;  // virtual reference screen after aspect fitting
    static inline float FictifHeight = 480.0f;
    static inline float WidthRatio = 1.0f;     // real pixels per virtual pixel; scales the controls
    static inline float HeightRatio = 1.0f;
    static inline float WidthRealRatio = 1.0f;
    static inline float HeightRealRatio = 480.0f;
    static inline int Pad = 1;
    static constexpr float TwoPi = 6.2831855f;

    // ---- game flow -------------------------------------------------------------------------
    static inline int Step = 0;
    static inline int LastStep = 0;    // where the pause screen returns to
    static inline int MissionStep = 0;
    static inline PlayerControlEnum PlayerControl = PlayerControlEnum::Car;
    static inline SceneEnum SCENE = SceneEnum::Game;
    static inline bool isInitailzed = false; // start-up's once-per-process work is done
    static inline bool DEBUG = false;
    static inline bool LostDirectShow = false;
    static inline bool PauseBecauseInterstitial = false;
    static inline float SpeedAdjust = 4.0f; // car speed value -> km/h shown
    static inline float slowMotionSpeed = 0.2f;
    static inline int constLowFps = 25;     // frames per second below which a second counts as slow
    static inline bool checkLowFps = true;  // the frame-rate watchdog is armed

    // ---- registered references (empty once the registering scene is gone) ---------------------
    static inline sky::Ref<CarPhysics> MyPlayer;
    static inline sky::Ref<Character> MyCharacter;
    static inline sky::Ref<sky::GameObject> MyCharacterGO;
    static inline sky::Ref<BloodController> MyBlood;
    static inline sky::Ref<sky::GameObject> AllControl;
    static inline sky::Ref<ManageDialog> MyManageDialog;
    static inline sky::Ref<ManageGUI> MyGUI;
    static inline sky::Ref<MissionKrank> MyKrank;
    static inline sky::Ref<FinishedLD> MyFinishedLD;
    static inline sky::Ref<GarageKrank> MyGarage;
    static inline sky::Ref<ControlSettings> MyControlSetting;
    static inline sky::Ref<sky::AudioSource> MyAudioClic;
    static inline sky::Ref<ManageMission> myMissionManager;
    static inline sky::Ref<Toast> myToast;

    // ---- kept for completeness; nothing reads them ---------------------------------------------
    static inline bool REWARDADS_ADMOB = false;
    static inline int CAR = 0;
    static inline int TIRE = 0;
    static inline int RENDERER = 0;
    static inline int nbMissionMenu = 0;
    static inline int nbMissionJouer = 0;
    static inline std::string BundleID = "org.skyrun.stunt";
    static inline std::string GameName = "Skyrun";

    /// Every field back to its value at class initialisation, as in a fresh process. Tests use
    /// it to start clean; the game never calls it.
    static void resetForTests();
};
