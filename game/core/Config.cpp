/*
 * Assigns the static fields of Config their starting values one by one. Statics outlive scenes, so
 * without this one test would see what the previous one left behind.
 */
#include "game/core/Config.h"

// Keep in step with the initialisers in Config.h.
void Config::resetForTests() {
    COINS = 0;
    STARS = 0;

    muteAll = false;
    muteMusic = false;
    PadMode = 0;
    leftHand = false;
    Quality = 0;
    greenBlood = false;
    AdUnpersonalised = -1;
    PubProvider = 0;
    PubHz = 2;
    StatOnce = false;
    AudioTime = 0.0f;

    screenDPI = 1.0f;
    Tablette = false;
    MiniTablette = false;
    Mini = false;
    FictifWidth = 800.0f;
    FictifHeight = 480.0f;
    WidthRatio = 1.0f;
    HeightRatio = 1.0f;
    WidthRealRatio = 1.0f;
    HeightRealRatio = 480.0f;
    Pad = 1;

    // Step 0 is stepRotation, in which PlayerMove drops throttle and steering; a test that drives
    // has to set Step afterwards.
    Step = 0;
    LastStep = 0;
    MissionStep = 0;
    PlayerControl = PlayerControlEnum::Car;
    SCENE = SceneEnum::Game;
    isInitailzed = false;
    DEBUG = false;
    LostDirectShow = false;
    PauseBecauseInterstitial = false;
    SpeedAdjust = 4.0f;
    slowMotionSpeed = 0.2f;
    constLowFps = 25;
    checkLowFps = true;

    // This empties only the references, not the managers they point to. A manager that is still
    // alive can't be reached through Config until it is registered again.
    MyPlayer.reset();
    MyCharacter.reset();
    MyCharacterGO.reset();
    MyBlood.reset();
    AllControl.reset();
    MyManageDialog.reset();
    MyGUI.reset();
    MyKrank.reset();
    MyFinishedLD.reset();
    MyGarage.reset();
    MyControlSetting.reset();
    MyAudioClic.reset();
    myMissionManager.reset();
    myToast.reset();

    REWARDADS_ADMOB = false;
    CAR = 0;
    TIRE = 0;
    RENDERER = 0;
    nbMissionMenu = 0;
    nbMissionJouer = 0;
    BundleID = "org.skyrun.stunt";
    GameName = "Skyrun";
}
