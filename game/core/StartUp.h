#pragma once
// Every scene carries one. The first scene of a process uses it to set up the device, classify
// the screen, fit the 800 x 480 reference screen, load the saved options and economy and create
// the objects that live for the whole process; every scene then records its kind, spawns the
// player's car where asked and arms the frame-rate watchdog. All of it runs at creation, so it is
// ready before any component's first frame.
#include "engine/core/Component.h"
#include "game/core/Config.h"

class StartUp : public sky::Component {
public:
    Config::SceneEnum Scene = Config::SceneEnum::Game; // Garage in "Garage" and "Menu"
    bool initCAR = false;                                // spawn the player's car (Game scenes)

    /// Resources start-up creates: the click sound, the publisher services, the player's car
    /// (the prefix + the chosen car's index 0..9).
    static constexpr const char* kClicButton = "ClicButton";
    static constexpr const char* kThirdParty = "ThirdParty";
    static constexpr const char* kCarPrefix = "car/KrankCar";
    /// Where the player's car appears in a game scene.
    static constexpr float kCarSpawnX = -319.0f, kCarSpawnY = 41.0f, kCarSpawnZ = -985.0f;
    /// Density used when the desktop cannot tell the display's.
    static constexpr float kDesktopDpi = 149.0f;
    static constexpr int kTargetFrameRate = 45;
    /// The engine's graphics preset the game runs on (sky::QualitySettings), applied at once.
    static constexpr int kGraphicsPreset = 1;

    void awake() override;

    /// Loads Config::PubProvider from the store.
    void LoadPub();

    /// Classifies a screen of `width` x `height` pixels at `dpi` (0 = unknown) and fits the
    /// reference screen to it, writing the screen profile of Config. Start-up calls it once.
    static void ComputeScreenProfile(int width, int height, float dpi);
    /// The density start-up uses: the platform's, or kDesktopDpi on desktop when it is unknown.
    static float DeviceDpi();
    /// Loads the options and the economy from the store into Config.
    static void LoadSavedState();

private:
    void initOncePerProcess();
    void initScene();

    /// "checklowfps" as the first start-up of this process read it.
    static inline int lowFpsDialogsAtLaunch_ = 0;
};
