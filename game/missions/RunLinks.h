#pragma once
// What the run (mission manager, run, checkpoints, water, autopilot) asks of the components of
// other subsystems: the player's car, the on-foot character, the heads-up display, the game
// camera, the in-run screens and the command router. Each is a small interface; `RunLinks`
// finds the real component (through Config or by component type) and wraps it, and tests put
// stand-ins in its place. A link that finds nothing returns null and the caller skips the call.
#include "engine/math/Math.h"
#include "game/core/Config.h"

#include <string>

namespace sky {
class GameObject;
class Rigidbody;
} // namespace sky

/// The player's car as the run drives it.
class RunCar {
public:
    virtual ~RunCar() = default;
    virtual sky::GameObject* carObject() = 0;
    virtual void InputReset(bool turn) = 0;
    virtual void SetDefaultMaxspeed() = 0;
    virtual void SetCustomMaxspeed(float kmh) = 0;
    virtual void SetNosSpeed(bool on) = 0;
    virtual void ResetAndRepare() = 0;
    virtual void FailedWater() = 0;
    virtual bool wantToUseNos() const = 0;
    virtual bool isGrounded() const = 0;
    /// The vehicle controller's throttle input, -1..1.
    virtual float throttleInput() const = 0;
    /// Forward speed (m/s, negative when reversing).
    virtual float speed() const = 0;
    /// Where the driver appears beside the car (the interaction record's start collider).
    virtual sky::Vector3 characterSpawnPoint() = 0;
    // The driving commands, for the command router's stand-in.
    virtual void InputMotor(float force) = 0;
    virtual void InputSteer(float force) = 0;
    virtual void InputBreak(float force) = 0;
    virtual void InputNos(bool nos) = 0;
};

/// The on-foot character.
class RunCharacter {
public:
    virtual ~RunCharacter() = default;
    virtual void InputReset() = 0;
    /// The driver walks into the car by himself (the interaction system's ForceGetInCar).
    virtual void setForceGetInCar(bool on) = 0;
};

/// The heads-up display of the run.
class RunDisplay {
public:
    virtual ~RunDisplay() = default;
    virtual void SetTime(float t) = 0;
    virtual void SetCP(int cp) = 0;
    virtual void SetCoins(float coins) = 0;
    virtual void SetCoinsEarn(float current, float earned) = 0;
    virtual void AddCoins() = 0;
    virtual void SetNosFill(float fill) = 0;
    virtual void SetCPNoNos(bool on) = 0;
    virtual void SetBonusNos() = 0;
    virtual void ChangeSpeed() = 0;
    virtual void SetPenality(const std::string& message, sky::Color colour) = 0;
    virtual void SetInOneGo(int rs) = 0;
    virtual void SetDisableMission() = 0;
    virtual void SetEnableMission() = 0;
    virtual void StartRace() = 0;
    virtual void ShowCheckpointTime(float current, float delta) = 0;
    /// Cancels the display's own scheduled calls.
    virtual void cancelScheduled() = 0;
};

/// The game camera.
class RunCamera {
public:
    virtual ~RunCamera() = default;
    virtual void ChangeControlFocus(Config::PlayerControlEnum controller, bool init) = 0;
    virtual void SetWinningCam() = 0;
};

/// The in-run screens of the dialog manager.
class RunScreens {
public:
    virtual ~RunScreens() = default;
    /// End screen: type 1 a win, 0 a loss.
    virtual void showLost(bool show, int type) = 0;
    virtual void showLoadingMission(bool show) = 0;
    virtual void ResetStatusInterractCar() = 0;
    /// The in-run interface canvas `CanvasUI`.
    virtual void setCanvasUIActive(bool on) = 0;
};

/// PlayerMove's car commands, which an input method issues.
class RunCommands {
public:
    virtual ~RunCommands() = default;
    virtual void CAR_Forward(float force) = 0;
    virtual void CAR_Turn(float force) = 0;
    virtual void Breaks(bool nos) = 0;
    /// Control back to the car (the router's ChangePlayerControl command).
    virtual void ChangePlayerControl();
};

class RunLinks {
public:
    RunLinks() = delete;
    static RunCar* car();
    static RunCharacter* character();
    static RunDisplay* display();
    static RunCamera* camera();
    static RunScreens* screens();
    /// The command router of the scene; when the scene has none, a stand-in that applies the
    /// router's rules by game step to the car link.
    static RunCommands* commands();

    /// The player car's rigid body, or null.
    static sky::Rigidbody* carBody();

    /// Stand-ins for tests (null puts the real lookup back).
    static void overrideCar(RunCar* c);
    static void overrideCharacter(RunCharacter* c);
    static void overrideDisplay(RunDisplay* d);
    static void overrideCamera(RunCamera* c);
    static void overrideScreens(RunScreens* s);
    static void overrideCommands(RunCommands* c);
    static void clearOverrides();
};

/// The command router's rules for the car (game step gating, full throttle, the first input
/// starting play), applied straight to the car link. Serves scenes without a PlayerMove and
/// tests; PlayerMove itself is the one the game uses.
class RouterStandIn : public RunCommands {
public:
    void CAR_Forward(float force) override;
    void CAR_Turn(float force) override;
    void Breaks(bool nos) override;
    bool isUsingNos = false;
};
