#pragma once
// Runs the player's controls in the game scene: picks the input method once (touch on phones,
// or with `forceTouch` or the mouse acting as a finger; keyboard and mouse elsewhere), drives it each frame while the on-screen
// controls are up, and sends the back key and the application pause to the screen that should
// answer them. Sits on the "ControlManager" object with PlayerMove and both input methods.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/controls/InputClavier.h"
#include "game/controls/InputTactil.h"
#include "game/controls/PlayerMove.h"

namespace sky {
class GameObject;
}

class ControlManager : public sky::Component {
public:
    /// Use the touch method with the mouse as a finger (as the desktop's `--touch` does
    /// through Input::setMouseAsTouch).
    static inline bool forceTouch = false;

    sky::Ref<InputClavier> inClavier;
    sky::Ref<InputTactil> inTactil;
    sky::Ref<PlayerMove> playerMove;
    sky::Ref<sky::GameObject> pauseMenu; // the "PauseBox" object with the pause screen
    ControlTargets* targets = nullptr;   // null: the game's

    void awake() override;
    void start() override;
    void update() override;
    void onApplicationPause(bool isPause) override;

    /// True when this platform plays with the touch method.
    static bool usesTouch();

private:
    ControlTargets& t() const;
    void onBackKey();
    void hideUnusedSteering();
    void hidePadPictures();
    bool controlsAway_ = false; // the on-screen controls were hidden since the last update
};
